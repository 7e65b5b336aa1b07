/*
 * Returns each of the model layer's fixed texts as a new QString made from a literal; callers fill
 * the %1, %2 and %3 placeholders with QString::arg, in the order of the arguments listed in the
 * header.
 */
#include "model/LumoStr.h"

namespace lumo::LumoStr {

QString RootName() {
    return QStringLiteral("Root");
}
QString UndefinedScale() {
    return QStringLiteral("<nedefinirana>");
}
QString NewScaleValue() {
    return QStringLiteral("nova vrednost");
}
QString UnknownAttributeValue() {
    // Two placeholders, each inside double quotes: the attribute name first, then the value name.
    return QStringLiteral("Neznana vrednost atributa \"%1\": \"%2\"");
}
QString NewAttributeName() {
    return QStringLiteral("Novi");
}
QString LargeTableQuestion() {
    // The two \r characters break the line before the closing question. %1 is the number of rules
    // and %2 the attribute name.
    return QStringLiteral(
        "S tem ukazom boste naredili tabelo, ki bo obsegala %1 pravil, kar je zelo veliko. "
        "Priporočamo, da prej preoblikujete drevo, tako da bo imel atribut \"%2\" manj "
        "naslednikov, oziroma bodo imeli le-ti manjše zaloge vrednosti.\r\rŽelite kljub temu "
        "narediti veliko tabelo?");
}
QString TooLargeTable() {
    return QStringLiteral("S tem ukazom bi naredili tabelo, ki bi obsegala %1 pravil, kar je "
                          "preveč. Preoblikujte drevo, tako da bo imel atribut \"%2\" manj "
                          "naslednikov, oziroma bodo imeli Le-ti manjše zaloge vrednosti.");
}
QString FunctionTooLarge() {
    return QStringLiteral("Funkcija atributa \"%1\" bi obsegala %2 pravil, kar je preveč.");
}

QString FunctRules() {
    return QStringLiteral("Pravil:");
}
QString FunctRuleCounts() {
    // The third placeholder is followed by a literal percent sign, so arguments 12, 40 and 30 give
    // " 12/40 (30%), ".
    return QStringLiteral(" %1/%2 (%3%), ");
}
QString FunctDetermined() {
    return QStringLiteral("določenost");
}
QString FunctDeterminedValue() {
    // A percent value, then a second value in square brackets.
    return QStringLiteral(" %1% [%2]");
}

QString StatusNotDetermined() {
    return QStringLiteral("Funkcija ni povsem določena: %1%");
}
QString StatusDescending() {
    return QStringLiteral(
        "Med funkcijskimi spremenljivkami je %1 padajočih; priporočljiv je obrat v naraščajoče");
}
QString StatusUnmappedValues() {
    return QStringLiteral("Funkcija ne preslika v vrednost(i): %1");
}
QString StatusInconsistent() {
    return QStringLiteral("Funkcija ima %1 nekonsistentnih pravil");
}
QString StatusNoInfluence() {
    return QStringLiteral("Atribut \"%1\" ne vpliva na funkcijsko vrednost");
}
QString StatusEqualValues() {
    // Three placeholders: the attribute name, then two value names in single quotes.
    return QStringLiteral(
        "Vrednosti atributa \"%1\" '%2' in '%3' enako vplivata na vrednost funkcije");
}

} // namespace lumo::LumoStr

/*
 * Splits the lines of a legacy interchange file into sections and their parameters. NextSection
 * reads a section's opening line and checks its name against the known list. It then collects the
 * rest of that line, and each following line that does not begin with a blank, into FParam.
 * Depending on the section and the line's tag, a line is kept as one parameter or split at blanks.
 * The accessors then read FParam by index, treating each parameter's first character as its tag.
 */
#include "formats/LifParser.h"

#include "base/Utils.h"

namespace lumo {

namespace {

// A name is accepted when a backslash followed by the name occurs somewhere in this string.
const QString kKnownSections = QStringLiteral("\\LUM\\DKB\\ATT\\DOM\\GRP\\FNC\\OPT\\VAL\\RPT");

// Sections whose opening line carries one parameter as a whole.
bool OpeningLineIsWhole(const QString& ASection) {
    return ASection == u"DKB" || ASection == u"ATT" || ASection == u"GRP" || ASection == u"OPT";
}

// Continuation lines that form one parameter as a whole.
bool LineIsWhole(const QString& ASection, const QString& ALine) {
    const QChar tag = ALine.isEmpty() ? QChar() : ALine.at(0);
    if (ASection == u"DKB" || ASection == u"ATT" || ASection == u"GRP")
        return tag == u'D';
    if (ASection == u"DOM")
        return tag == u'B' || tag == u'D' || tag == u'G' || tag == u'N';
    return false;
}

} // namespace

// Whole text becomes a single parameter even if it holds blanks. Otherwise the text is split at
// blanks and empty pieces are dropped, so "A1  B2" gives "A1" and "B2".
void TLifParser::AddParams(const QString& AText, bool AWhole) {
    if (AWhole) {
        FParam.append(AText);
        return;
    }
    for (const QString& piece : AText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        FParam.append(piece);
}

bool TLifParser::NextSection() {
    FParam.clear();
    if (EOL()) {
        FSection = QStringLiteral("EOF");
        return false;
    }
    const QString line = FList.at(FLine++);
    // The section name is the first five characters, trimmed. For " DKB  Xname" the name is "DKB"
    // and the rest is " Xname".
    const QString name = line.left(5).trimmed();
    if (name.isEmpty() || !kKnownSections.contains(QLatin1Char('\\') + name))
        throw ELifError(
            QStringLiteral("Error reading LIF around line %1: Unrecognized section \"%2\"")
                .arg(LineIndex())
                .arg(name));
    FSection = name;
    const QString rest = line.mid(5);
    if (OpeningLineIsWhole(FSection))
        FParam.append(QLatin1Char(' ') + rest);
    else
        AddParams(rest, false);
    // A line that begins with a blank opens the next section, so collecting stops there.
    while (!EOL() && !FList.at(FLine).startsWith(QLatin1Char(' '))) {
        const QString next = FList.at(FLine++);
        AddParams(next, LineIsWhole(FSection, next));
    }
    return true;
}

QString TLifParser::Param(int Idx) const {
    return Idx >= 0 && Idx < FParam.size() ? FParam.at(Idx) : QString();
}

QChar TLifParser::ID(int Idx) const {
    const QString p = Param(Idx);
    return p.isEmpty() ? QChar(0) : p.at(0);
}

QString TLifParser::AsString(int Idx) const {
    // Drops the tag, so "N12" gives "12".
    return Param(Idx).mid(1);
}

int TLifParser::AsInteger(int Idx) const {
    return TextToInt(AsString(Idx));
}

double TLifParser::AsFloat(int Idx) const {
    return TextToFloat(AsString(Idx));
}

} // namespace lumo

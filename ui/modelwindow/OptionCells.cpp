/*
 * Turns an attribute's option values into what the grids show and offer: value names, good and bad
 * colours, row hints and drop-down entries. A value is a string of codes that
 * TLumoAttribute::CharValue maps to scale indices; single-value cells read only its first code,
 * evaluation cells read every code. Drop-down entries are the scale's names followed by "*", so
 * entry i below the scale's count is value i and entry count is "*". EntryValue and ValueEntry
 * convert between entries and values, and FillValueMenu offers the same entries as a menu.
 */
#include "ui/modelwindow/OptionCells.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/dialogs/SettingsForm.h"

#include <QAction>
#include <QMenu>

namespace lumo::ui {

QColor ValueColor(const TLumoSettings& ASettings, const TLumoAttribute* AAtt, const QString& AVal) {
    const TLumoScale* scale = AAtt != nullptr ? AAtt->Scale() : nullptr;
    if (scale == nullptr || AVal.isEmpty())
        return {};
    // Only the first code is judged; a negative code or one past the scale's end gets no colour.
    const int v = TLumoAttribute::CharValue(AVal[0]);
    if (v < 0 || v >= scale->Count())
        return {};
    if (scale->IsBad(static_cast<double>(v)))
        return SettingsColor(ASettings.BadColor());
    if (scale->IsGood(static_cast<double>(v)))
        return SettingsColor(ASettings.GoodColor());
    return {};
}

QString SingleValueText(const TLumoAttribute* AAtt, int AOpt) {
    const TLumoDiscreteScale* scale = AAtt->DiscreteScale();
    const int v = AAtt->OptValue(AOpt);
    // Having no discrete scale and having a negative OptValue both show as "*".
    if (scale == nullptr || v < 0)
        return QStringLiteral("*");
    return scale->Names(v);
}

QString ValueSetText(const TLumoAttribute* AAtt, const QString& AVal) {
    if (AVal.isEmpty() || AVal == QLatin1String("*"))
        return QStringLiteral("*");
    const TLumoDiscreteScale* scale = AAtt->DiscreteScale();
    QStringList names;
    for (const QChar c : AVal) {
        const int v = TLumoAttribute::CharValue(c);
        // A member the scale does not have is shown by its code.
        names << (scale != nullptr && v >= 0 && v < scale->Count() ? scale->Names(v) : QString(c));
    }
    return names.join(QLatin1Char(';'));
}

QString ScaleValuesHint(const TLumoAttribute* AAtt) {
    QStringList names;
    if (const TLumoDiscreteScale* scale = AAtt->DiscreteScale())
        for (int i = 0; i < scale->Count(); ++i)
            names << scale->Names(i);
    return QStringLiteral("[") + names.join(QLatin1Char(',')) + QStringLiteral("]");
}

QString AttributeHint(const TLumoAttribute* AAtt) {
    QString text = AAtt->Description();
    if (text.isEmpty()) {
        text = AAtt->ParentPath();
        const QString root = QStringLiteral("\\Root\\");
        const qsizetype at = text.indexOf(root);
        if (at >= 0)
            text = text.mid(at + root.size());
    }
    return ScaleValuesHint(AAtt) + QLatin1Char(' ') + text;
}

QStringList ValueEntries(const TLumoAttribute* AAtt) {
    QStringList entries;
    if (const TLumoDiscreteScale* scale = AAtt->DiscreteScale())
        for (int i = 0; i < scale->Count(); ++i)
            entries << scale->Names(i);
    entries << QStringLiteral("*");
    return entries;
}

int EntryValue(const TLumoAttribute* AAtt, int AEntry) {
    const TLumoScale* scale = AAtt->Scale();
    const int count = scale != nullptr ? scale->Count() : 0;
    // The inverse of ValueEntry: with 4 values, entries 0 to 3 give values 0 to 3, and entry 4,
    // the "*", gives -1.
    return AEntry >= 0 && AEntry < count ? AEntry : -1;
}

int ValueEntry(const TLumoAttribute* AAtt, int AOpt) {
    const TLumoScale* scale = AAtt->Scale();
    const int count = scale != nullptr ? scale->Count() : 0;
    const int v = AAtt->OptValue(AOpt);
    // Any value outside the scale lands on the last entry, "*": with 4 values, -1 gives entry 4.
    return v >= 0 && v < count ? v : count;
}

void FillValueMenu(QMenu* AMenu, const TLumoAttribute* AAtt,
                   const std::function<void(int)>& AChoose) {
    const QStringList entries = ValueEntries(AAtt);
    for (int i = 0; i < entries.size(); ++i) {
        // The last entry is the "*" that ValueEntries appends.
        const bool any = i == entries.size() - 1;
        // Ampersands in a name are doubled so Qt shows them instead of taking them as mnemonics;
        // the number in front gives entry i the key i + 1.
        const QString caption =
            any ? QStringLiteral("&*")
                : QStringLiteral("&%1 &%2").arg(i + 1).arg(
                      QString(entries[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QAction* item = AMenu->addAction(caption);
        item->setData(i);
        QObject::connect(item, &QAction::triggered, AMenu, [AChoose, i] { AChoose(i); });
    }
}

} // namespace lumo::ui

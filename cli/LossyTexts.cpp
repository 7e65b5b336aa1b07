/*
 * Counts model texts that do not survive encoding to the 8-bit code page and decoding back, then
 * reports them in one warning. AddModel, AddOptions and AddOptionNames all add to the same count
 * and remember what the first counted text belongs to. Warn prints nothing when the count is 0.
 * WarnLossyTexts runs the steps for a whole model: its own texts, then all its options.
 */
#include "cli/LossyTexts.h"

#include "cli/CliSupport.h"

#include "base/Encoding.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"

#include <algorithm>

namespace lumo::cli {

void TLossyTexts::Check(int AKind, const QString& AText, const QString& AOwner) {
    // A text is skipped when its kind is outside the scope's flags or it is empty.
    if ((FScope.Kinds & AKind) == 0 || AText.isEmpty())
        return;
    // When an Output text is set, a text counts only if it occurs in that output as a substring.
    if (!FScope.Output.isEmpty() && !FScope.Output.contains(AText))
        return;
    // A text counts as lossy when encoding and decoding it does not give back the same string.
    if (Decode8Bit(Encode8Bit(AText)) == AText)
        return;
    // Only the first counted text sets FFirst, so the warning names where the first change occurs.
    if (FCount++ == 0)
        FFirst = AOwner;
}

void TLossyTexts::AddModel(const TLumoModel& AModel) {
    const QString model = QStringLiteral("the model's name or description");
    Check(tkModel, AModel.Name(), model);
    Check(tkModel, AModel.Description(), model);
    AModel.ForEachAttribute([&](TLumoAttribute* AAtt) {
        // With BasicOnly, attributes that are not basic or that have a link are skipped entirely,
        // together with their scale values.
        if (FScope.BasicOnly && (!AAtt->IsBasic() || AAtt->Link() != nullptr))
            return;
        const QString owner = QStringLiteral("attribute \"%1\"").arg(AttributePath(AAtt));
        Check(tkAttNames, AAtt->Name(), owner);
        Check(tkAttDescriptions, AAtt->Description(), owner);
        if (const TLumoDiscreteScale* scale = AAtt->DiscreteScale())
            for (int v = 0; v < scale->Count(); ++v) {
                Check(tkValueNames, scale->Names(v), owner);
                Check(tkValueDescriptions, scale->Descriptions(v), owner);
            }
    });
}

void TLossyTexts::AddOptions(const TLumoModel& AModel, int AFrom, int ATo) {
    // A negative ATo means the end, and both bounds are clamped to the options present. For
    // example, with 5 options, AFrom -2 and ATo 9 check options 0 to 4.
    const int to = ATo < 0 ? AModel.OptCount() : std::min(ATo, AModel.OptCount());
    for (int k = std::max(AFrom, 0); k < to; ++k) {
        const QString name = AModel.Options().Strings(k);
        Check(tkOptionNames, name, QStringLiteral("option \"%1\"").arg(name));
    }
}

void TLossyTexts::AddOptionNames(qint64 ACount, const QString& AFirst) {
    if ((FScope.Kinds & tkOptionNames) == 0 || ACount <= 0)
        return;
    // These names do not pass through Check. AFirst becomes FFirst only when nothing has been
    // counted before.
    if (FCount == 0)
        FFirst = QStringLiteral("option \"%1\"").arg(AFirst);
    FCount += ACount;
}

void TLossyTexts::Warn(const QString& AFileName) const {
    if (FCount == 0)
        return;
    const QString target = IsStdStream(AFileName) ? QStringLiteral("standard output") : AFileName;
    // Singular and plural are chosen by the count: 1 gives "1 text holds", while 3 gives "3 texts
    // hold".
    const QString texts =
        FCount == 1 ? QStringLiteral("1 text holds") : QStringLiteral("%1 texts hold").arg(FCount);
    PrintError(QStringLiteral("warning: %1: %2 characters that the 8-bit code page (Windows-1250) "
                              "cannot hold; they are written as \"?\" (the first in %3)")
                   .arg(target, texts, FFirst));
}

void WarnLossyTexts(const TLumoModel& AModel, const TLossyScope& AScope, const QString& AFileName) {
    TLossyTexts texts(AScope);
    texts.AddModel(AModel);
    texts.AddOptions(AModel, 0, AModel.OptCount());
    texts.Warn(AFileName);
}

} // namespace lumo::cli

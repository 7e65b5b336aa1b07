/*
 * Resolves command-line text to an attribute or an option index. An attribute is first sought by
 * exact name across the model. If none matches and the text holds "/", it is walked as a path of
 * names down from the root. An option is sought by exact name, then as "@N". Either lookup raises
 * ELumoError when nothing matches.
 */
#include "cli/CliModel.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"

namespace lumo::cli {

namespace {

// Depth-first search. Every input whose name matches ANames[AFrom] is tried in turn, so a dead end
// under one of two same-named siblings does not end the search.
TLumoAttribute* FindByPath(const TLumoAttribute* AParent, const QStringList& ANames, int AFrom) {
    for (int i = 0; i < AParent->InpCount(); ++i) {
        TLumoAttribute* input = AParent->Inputs(i);
        if (input->Name() != ANames[AFrom])
            continue;
        if (AFrom == ANames.size() - 1)
            return input;
        if (TLumoAttribute* found = FindByPath(input, ANames, AFrom + 1))
            return found;
    }
    return nullptr;
}

} // namespace

TLumoAttribute* FindAttribute(const TLumoModel& AModel, const QString& AText) {
    TLumoAttribute* found = nullptr;
    AModel.ForEachAttribute([&](TLumoAttribute* att) {
        if (!found && att->Name() == AText)
            found = att;
    });
    if (!found && AText.contains(QLatin1Char('/')))
        found = FindByPath(AModel.Root(), AText.split(QLatin1Char('/')), 0);
    if (!found)
        throw ELumoError(QStringLiteral("Unknown attribute \"%1\"").arg(AText));
    return found;
}

int FindOption(const TLumoModel& AModel, const QString& AText) {
    for (int i = 0; i < AModel.OptCount(); ++i)
        if (AModel.Options().Strings(i) == AText)
            return i;
    // Names are checked first, so an option actually named "@3" wins over position 3. With 5
    // options, "@3" gives index 2, while "@0" or "@6" fall through to the error.
    if (AText.startsWith(QLatin1Char('@'))) {
        bool ok = false;
        const int position = AText.mid(1).toInt(&ok);
        if (ok && position >= 1 && position <= AModel.OptCount())
            return position - 1;
    }
    throw ELumoError(QStringLiteral("Unknown option \"%1\"").arg(AText));
}

} // namespace lumo::cli

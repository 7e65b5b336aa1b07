#include "cli/CliModel.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"

namespace lumo::cli {

namespace {

TLumoAttribute* FindByPath(const TLumoAttribute* parent, const QStringList& names, int from) {
    for (int i = 0; i < parent->InpCount(); ++i) {
        TLumoAttribute* input = parent->Inputs(i);
        if (input->Name() != names[from])
            continue;
        if (from == names.size() - 1)
            return input;
        if (TLumoAttribute* found = FindByPath(input, names, from + 1))
            return found;
    }
    return nullptr;
}

} // namespace

TLumoAttribute* FindAttribute(const TLumoModel& model, const QString& text) {
    TLumoAttribute* found = nullptr;
    model.ForEachAttribute([&](TLumoAttribute* att) {
        if (!found && att->Name() == text)
            found = att;
    });
    if (!found && text.contains(QLatin1Char('/')))
        found = FindByPath(model.Root(), text.split(QLatin1Char('/')), 0);
    if (!found)
        throw ELumoError(QStringLiteral("Unknown attribute \"%1\"").arg(text));
    return found;
}

int FindOption(const TLumoModel& model, const QString& text) {
    for (int i = 0; i < model.OptCount(); ++i)
        if (model.Options().Strings(i) == text)
            return i;
    if (text.startsWith(QLatin1Char('@'))) {
        bool ok = false;
        const int position = text.mid(1).toInt(&ok);
        if (ok && position >= 1 && position <= model.OptCount())
            return position - 1;
    }
    throw ELumoError(QStringLiteral("Unknown option \"%1\"").arg(text));
}

} // namespace lumo::cli

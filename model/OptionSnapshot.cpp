/*
 * Captures a model's option names, selection and basic attributes' value lists, and can write them
 * back later. The value lists are reached through shared pointers, so consecutive snapshots can
 * share unchanged lists. Restore relies on the basic attributes being found in the same tree order
 * as at Take.
 */
#include "model/OptionSnapshot.h"

#include "model/LumoModel.h"

namespace lumo {

namespace {

std::vector<TLumoAttribute*> BasicAttributes(const TLumoModel& AModel) {
    std::vector<TLumoAttribute*> list;
    AModel.ForEachAttribute([&](TLumoAttribute* att) {
        if (att->IsBasic())
            list.push_back(att);
    });
    return list;
}

} // namespace

TOptionSnapshot TOptionSnapshot::Take(const TLumoModel& AModel, const TOptionSnapshot* APrevious) {
    TOptionSnapshot snapshot;
    snapshot.FNames = AModel.Options().Texts();
    snapshot.FSelected = AModel.SelectedText();
    const std::vector<TLumoAttribute*> basic = BasicAttributes(AModel);
    // Sharing pairs lists by index, so it is tried only when the basic attribute count matches.
    const bool share =
        APrevious != nullptr && APrevious->AttCount() == static_cast<int>(basic.size());
    snapshot.FValues.reserve(basic.size());
    for (size_t i = 0; i < basic.size(); ++i) {
        const TOptionValues& values = basic[i]->Options();
        if (share && *APrevious->FValues[i] == values)
            snapshot.FValues.push_back(APrevious->FValues[i]);
        else
            snapshot.FValues.push_back(std::make_shared<const TOptionValues>(values));
    }
    return snapshot;
}

void TOptionSnapshot::Restore(TLumoModel& AModel) const {
    const std::vector<TLumoAttribute*> basic = BasicAttributes(AModel);
    // The check comes before any change, so a mismatched tree leaves the model as it was.
    if (basic.size() != FValues.size())
        throw ELumoError(QStringLiteral("Variant ni mogoče obnoviti: drevo atributov se je "
                                        "spremenilo"));
    AModel.ClearOptions();
    for (const QString& name : FNames)
        AModel.AddOption(name);
    AModel.SetSelectedText(FSelected);
    for (size_t i = 0; i < basic.size(); ++i)
        basic[i]->Options() = *FValues[i];
    // Evaluation recomputes the values of non-basic attributes from the restored ones.
    AModel.Evaluation();
}

} // namespace lumo

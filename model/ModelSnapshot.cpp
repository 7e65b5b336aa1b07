#include "model/ModelSnapshot.h"

#include "model/LumoModel.h"
#include "model/LumoModelFile.h"

namespace lumo {

namespace {

// The attributes below the root in the order the native form writes them.
std::vector<TLumoAttribute*> Attributes(const TLumoModel& AModel) {
    std::vector<TLumoAttribute*> list;
    AModel.ForEachAttribute([&](TLumoAttribute* AAtt) {
        if (AAtt != AModel.Root())
            list.push_back(AAtt);
    });
    return list;
}

} // namespace

TModelSnapshot TModelSnapshot::Take(const TLumoModel& AModel, const TModelSnapshot* APrevious) {
    TModelSnapshot snapshot;
    // The form snapshots are taken in (see SaveAllToStringList).
    SaveStructureToStringList(AModel, snapshot.FStructure, xf8Bit);
    QStringList names = AModel.Options().Texts();
    if (APrevious != nullptr && APrevious->FNames && *APrevious->FNames == names)
        snapshot.FNames = APrevious->FNames;
    else
        snapshot.FNames = std::make_shared<const QStringList>(std::move(names));
    const std::vector<TLumoAttribute*> atts = Attributes(AModel);
    const bool share = APrevious != nullptr && APrevious->FValues.size() == atts.size();
    snapshot.FValues.reserve(atts.size());
    for (size_t i = 0; i < atts.size(); ++i) {
        const TOptionValues& values = atts[i]->Options();
        if (share && *APrevious->FValues[i] == values)
            snapshot.FValues.push_back(APrevious->FValues[i]);
        else
            snapshot.FValues.push_back(std::make_shared<const TOptionValues>(values));
    }
    return snapshot;
}

std::unique_ptr<TLumoModel> TModelSnapshot::Restore() const {
    auto model = std::make_unique<TLumoModel>();
    LoadAllFromStringList(*model, FStructure);
    // The options as the reader of the whole snapshot takes them: the names, and the values
    // into the attributes' cells as they were stored.
    if (FNames)
        for (const QString& name : *FNames)
            model->AddOption(name);
    const std::vector<TLumoAttribute*> atts = Attributes(*model);
    for (size_t i = 0; i < atts.size() && i < FValues.size(); ++i)
        atts[i]->Options() = *FValues[i];
    model->SetModified(false);
    return model;
}

} // namespace lumo

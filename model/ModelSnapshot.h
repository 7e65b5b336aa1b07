#pragma once
// A whole model as the undo history of the model window keeps it: compact also for models of
// millions of options.

#include "model/LumoAttribute.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace lumo {

class TLumoModel;

/// The model's tree, scales, functions and settings as the lines of its undo snapshot without
/// options, and its options apart: their names and every attribute's values exactly as stored.
/// Restored, it gives the model that reading the whole undo snapshot (SaveAllToStringList) would
/// give, without the lines of a million options ever being made. Copies are cheap: the options'
/// parts are shared, also with the snapshot taken before when they are unchanged.
class TModelSnapshot {
public:
    TModelSnapshot() = default;
    /// A snapshot of the lines alone, as of a model without options.
    explicit TModelSnapshot(QStringList AStructure) : FStructure(std::move(AStructure)) {}

    /// The model as it stands. Parts equal to those of APrevious are shared with it.
    static TModelSnapshot Take(const TLumoModel& AModel, const TModelSnapshot* APrevious = nullptr);
    /// A new model read from the snapshot, as LoadAllFromStringList reads the whole snapshot
    /// (raises as it does).
    std::unique_ptr<TLumoModel> Restore() const;

    /// The lines of the model without its options.
    const QStringList& Structure() const { return FStructure; }
    int OptCount() const { return FNames ? static_cast<int>(FNames->size()) : 0; }

private:
    QStringList FStructure;
    std::shared_ptr<const QStringList> FNames;
    // Per attribute below the root, in the order of the tree (pre-order).
    std::vector<std::shared_ptr<const TOptionValues>> FValues;
};

} // namespace lumo

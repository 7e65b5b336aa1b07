#pragma once
// The options of a model as they stand, kept apart from the model so that they can be put back:
// the model window's option undo keeps one per step.

#include "model/LumoAttribute.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace lumo {

class TLumoModel;

/// The option names, the selection and every basic attribute's values exactly as stored (an
/// undefined value stays undefined, sets and values beyond the ninth stay as they are, and
/// attributes of the same name are told apart by their place in the tree). Restored into the
/// model it was taken from, it gives back those options.
class TOptionSnapshot {
public:
    TOptionSnapshot() = default;

    /// The options of AModel now. Value lists that equal those of APrevious (a snapshot of the
    /// same tree) are shared with it instead of copied, so that a history of small changes holds
    /// the values about once.
    static TOptionSnapshot Take(const TLumoModel& AModel,
                                const TOptionSnapshot* APrevious = nullptr);

    int OptCount() const { return static_cast<int>(FNames.size()); }
    const QStringList& Names() const { return FNames; }
    /// Number of basic attributes whose values are held.
    int AttCount() const { return static_cast<int>(FValues.size()); }
    /// The values of the i-th basic attribute in tree order (shared between snapshots).
    const TOptionValues* Values(int i) const { return FValues[static_cast<size_t>(i)].get(); }

    /// Replaces AModel's options by the snapshot's and evaluates them (linked and aggregate
    /// attributes get their values from the evaluation). Raises ELumoError and changes nothing
    /// when the tree no longer has the basic attributes the snapshot was taken from.
    void Restore(TLumoModel& AModel) const;

private:
    QStringList FNames;
    QString FSelected;
    std::vector<std::shared_ptr<const TOptionValues>> FValues; // per basic attribute
};

} // namespace lumo

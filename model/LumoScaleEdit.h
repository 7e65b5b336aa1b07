#pragma once
// Editing one attribute's scale together with everything that names its values by index: the
// attribute's option values, its own function and its parent's function.

#include "model/LumoScale.h"

#include <QStringList>
#include <memory>

namespace lumo {

class TLumoAttribute;
class TLumoFunction;
class TLumoModel;

/// A scale being edited for one attribute. It works on a copy of the scale and on copies of the
/// two functions that depend on it (the attribute's own and its parent's); the attribute's
/// option values change in place. Every value operation keeps the three in step, so that each
/// option and each rule still means the same real-world value afterwards. Apply hands the copies
/// to the model; an edit that is never applied puts the option values back when it ends.
class TLumoScaleEdit {
public:
    /// Starts editing AAttribute's scale, or a new scale with the single value "nova vrednost"
    /// when it has none.
    explicit TLumoScaleEdit(TLumoAttribute* AAttribute);
    ~TLumoScaleEdit();
    TLumoScaleEdit(const TLumoScaleEdit&) = delete;
    TLumoScaleEdit& operator=(const TLumoScaleEdit&) = delete;

    TLumoAttribute* Attribute() const { return FAttribute; } // not owned
    /// The working copy. Names, descriptions and the interval flag may be set on it directly.
    TLumoDiscreteScale* Scale() const { return FScale.get(); }
    /// The attribute's scale when the edit began (none for a new one); not owned.
    const TLumoScale* OldScale() const { return FBkpScale; }
    /// The working copy of the attribute's function, or none.
    TLumoFunction* Funct() const { return FFunct.get(); }
    /// The working copy of the parent's function, or none.
    TLumoFunction* ParentFunct() const { return FParentFunct.get(); }
    /// False once Apply has handed the copies over; the operations below are for an active
    /// edit only.
    bool Active() const { return FScale != nullptr; }

    /// Inserts a value named AName at AIdx (0..Count): the thresholds adjust, option members and
    /// rule values from AIdx up move one place up, the parent gets undefined rules for the new
    /// value.
    void InsertValue(int AIdx, const QString& AName);
    /// Whether value AIdx may be deleted: it exists and more than two values are left.
    bool CanDeleteValue(int AIdx) const;
    /// Deletes value AIdx (when CanDeleteValue): it leaves every option value, rules whose value
    /// it bounded are no longer entered, the parent's rules for it are dropped. False when
    /// refused.
    bool DeleteValue(int AIdx);
    /// Exchanges values AIdx and AIdx - 1 (false when AIdx is first or outside); the option
    /// values and the rules of both functions follow the two values, the bad and good
    /// thresholds stay where they are.
    bool MoveValueUp(int AIdx);
    /// Exchanges values AIdx and AIdx + 1 (false when AIdx is last or outside).
    bool MoveValueDown(int AIdx);

    /// Sets the order; the thresholds go back to the new order's defaults and both functions'
    /// weights are due for recalculation.
    void SetOrder(TLumoOrder AOrder);
    /// Value AIdx and everything worse become bad (ordered scales only).
    void MarkBad(int AIdx);
    /// Value AIdx and everything better become good (ordered scales only).
    void MarkGood(int AIdx);
    /// Value AIdx becomes neither bad nor good; the groups shrink towards the ends.
    void MarkNeutral(int AIdx);

    /// Puts the edit into the model: the attribute takes the working scale, each function its
    /// working copy (brought up to date), and the scale becomes AModel's default scale for new
    /// attributes when AMakeDefault; a default that was the old scale is forgotten otherwise.
    /// The caller then records the change (TLumoModel::Modify).
    void Apply(TLumoModel& AModel, bool AMakeDefault);

private:
    /// Runs AStep (given the working scale) with the working scale in the attribute's place, so
    /// that the function copies, which read scales through their attributes, see the scale they
    /// are being fitted to.
    template <class Step> void WithWorkingScale(Step AStep);
    /// The attribute's input index in its parent, or -1.
    int ParentArg() const;

    TLumoAttribute* FAttribute;                  // not owned
    std::unique_ptr<TLumoDiscreteScale> FScale;  // the working copy; none after Apply
    const TLumoScale* FBkpScale;                 // not owned
    std::unique_ptr<TLumoFunction> FFunct;       // copy of the attribute's function
    std::unique_ptr<TLumoFunction> FParentFunct; // copy of the parent's function
    QStringList FBkpOptions;                     // the option values when the edit began
};

} // namespace lumo

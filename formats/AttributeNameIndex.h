#pragma once
// Attributes of a tree that grows only by appending inputs, found by name in tree pre-order: what
// a walk of the whole tree would find, in time that does not grow with the tree.

#include <QHash>
#include <QString>
#include <vector>

namespace lumo {

class TLumoAttribute;

/// Readers that build a tree attribute by attribute and look names up as they go (the sibling
/// tool's format names parents and option attributes by text) record each attribute here. The
/// tree may only grow by appending inputs while the index is used.
class TAttributeNameIndex {
public:
    /// Records AAtt, just appended as the last input of its parent (the model's root or an
    /// attribute recorded before).
    void Added(TLumoAttribute* AAtt);
    /// The first attribute named AName in pre-order, or none.
    TLumoAttribute* First(const QString& AName) const;
    /// The basic attribute named AName that comes AOccurrence-th (from 0) in pre-order among the
    /// basic attributes of that name, or none.
    TLumoAttribute* Basic(const QString& AName, int AOccurrence) const;

private:
    /// A comes before B in pre-order (neither may be the model's root).
    bool Precedes(const TLumoAttribute* A, const TLumoAttribute* B) const;

    // Place of each attribute among its parent's inputs: appending never moves an input.
    QHash<const TLumoAttribute*, int> FPlace;
    QHash<QString, TLumoAttribute*> FFirst;
    QHash<QString, std::vector<TLumoAttribute*>> FBasic; // in pre-order
};

} // namespace lumo

#pragma once
// The seven pictures of the attribute tree's nodes.

#include <QIcon>

namespace lumo {
class TLumoAttribute;
} // namespace lumo

namespace lumo::ui {

/// Kinds of tree nodes, by the attribute they show.
enum TNodeKind {
    nkBasicNoScale = 0,   ///< basic attribute without scale
    nkBasic = 1,          ///< basic attribute with scale
    nkAggregateEmpty = 2, ///< aggregate without function that can get one
    nkAggregateFull = 3,  ///< aggregate with a fully determined function
    nkAggregatePart = 4,  ///< aggregate with a function not fully determined
    nkAggregateNone = 5,  ///< aggregate without function that cannot get one
    nkLinked = 6,         ///< basic attribute linked to another
};
constexpr int NodeKindCount = 7;

/// The kind of an attribute's node: basic (with or without scale, or linked), or aggregate by
/// the state of its function.
int NodeKindOf(const TLumoAttribute* AAtt);

/// The picture of a node kind (drawn once, then kept).
const QIcon& NodePicture(int AKind);

} // namespace lumo::ui

#pragma once
// Analyses of a decision-rule table that leave it unchanged: consistency of the rules with the
// preference orders of the scales, influence of arguments and of value pairs, the status report,
// compaction into boxes of argument values ("complex" rules), the orders the entered rules
// actually follow and the symmetry of arguments.
//
// Everything works on a TRuleTable; TLumoFunction forwards its analysis operations here.

#include "model/RuleTable.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lumo::analysis {

/// Result of a comparison of two rules, with the meanings of crLT, crGT, crNE and crEQ.
enum class TRel { Less = 0, Greater = 1, Incomparable = 2, Equal = 3 };

/// The order that the entered rules follow in one argument.
enum class TTrend { Constant, Ascending, Descending, None };

/// Compares the arguments of rules i and j under the arguments' preference orders: Greater when
/// every differing argument of i is better, Less when every one is worse, Incomparable when an
/// unordered argument differs or the differences point both ways.
TRel CompareRule(const TRuleTable& T, int i, int j);
/// Incomparable when the rules differ in another argument than AArg, otherwise the raw comparison
/// of their values of AArg.
TRel CompareArgValue(const TRuleTable& T, int AArg, int i, int j);
/// Compares the intervals of rules i and j; Incomparable when one encloses the other strictly.
TRel CompareRuleValue(const TRuleTable& T, int i, int j);

// --- Consistency (an unordered function scale is always consistent) ---

/// The pairwise definition; true when either index is outside the table.
bool RuleIsConsistentWith(const TRuleTable& T, int i, int j);
/// Rule i (entered or not) against every entered rule; true outside the table.
bool RuleIsConsistent(const TRuleTable& T, int i);
/// Indices of the entered rules j != i, in table order, that rule i is not consistent with.
intarray RuleInconsistentWith(const TRuleTable& T, int i);
/// Every entered rule is consistent with every other; one sweep over the product order.
bool IsConsistent(const TRuleTable& T);
/// Number of entered rules that are not consistent with all entered rules; two sweeps.
int CountInconsistentRules(const TRuleTable& T);
/// For every rule (entered or not), whether it is consistent with all entered rules; two sweeps.
std::vector<bool> ConsistentRules(const TRuleTable& T);

// --- Influence ---

/// Some two rules that differ only in argument a have different intervals (all rules count).
bool ArgAffects(const TRuleTable& T, int a);
/// False iff some two rules that differ only in argument a, the one with the smaller value of a
/// holding v1 and the other v2, have different intervals. Hence true whenever v1 >= v2.
bool ArgValuePairEqual(const TRuleTable& T, int a, int v1, int v2);

// --- Status report ---

/// What the status report needs besides the table: names and the function's summary values.
struct TStatusNames {
    double Determined = 1.0;  ///< Mean determinedness of the rules (0..1).
    int DescendingScales = 0; ///< Descending scales among the function's and the inputs' scales.
    QStringList ValueNames;   ///< Names of the function scale's values.
    QStringList ArgNames;     ///< Names of the inputs.
    std::vector<QStringList> ArgValueNames; ///< Value names of each input's scale.
};

/// The lines of the function status report, in their fixed order.
QStringList FunctionStatusLines(const TRuleTable& T, const TStatusNames& ANames);

// --- Complex rules ---

/// Maximal boxes of argument values inside which every rule admits AClass, grown from the rules
/// that admit it (only the entered ones when AEnteredSeeds). Each entry is the lower corner
/// followed by the upper corner, one value code (48 + value) per argument.
QStringList ComplexRules(const TRuleTable& T, int AClass, bool AEnteredSeeds);

// --- Actual orders and symmetry ---

/// The order that the entered rules follow in argument a; Constant without entered rules.
TTrend ArgActualOrder(const TRuleTable& T, int a);
/// The entered rules are monotone under the argument orders they actually follow.
bool IsActuallyMonotone(const TRuleTable& T);
/// Rules mirrored in arguments i and j have equal intervals (false for different scale sizes).
bool ArgIsSymmetricWith(const TRuleTable& T, int i, int j);
bool ArgIsSymmetric(const TRuleTable& T, int i);
bool IsSymmetric(const TRuleTable& T);
/// Share of the other arguments that argument a is symmetric with; 1 with at most one argument.
double ArgSymmetricity(const TRuleTable& T, int a);

} // namespace lumo::analysis

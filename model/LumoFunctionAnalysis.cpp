// TLumoFunction's analyses that leave the table unchanged: consistency, influence of the
// arguments, the status report, compact rules, actual orders and symmetry. The computations work
// on the plain rule table (FunctionAnalysis.h); this file supplies the names and settings.

#include "model/LumoFunction.h"

#include "base/Lists.h"
#include "model/FunctionAnalysis.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"

namespace lumo {

// Each consistency query hands the plain rule table and the rule indices straight to the analysis
// layer; the rule indices go through no CheckArg here, unlike the argument queries below.
bool TLumoFunction::RuleIsConsistentWith(int i, int j) const {
    return analysis::RuleIsConsistentWith(RuleTable(), i, j);
}

bool TLumoFunction::RuleIsConsistent(int i) const {
    return analysis::RuleIsConsistent(RuleTable(), i);
}

bool TLumoFunction::IsConsistent() const {
    return analysis::IsConsistent(RuleTable());
}

intarray TLumoFunction::RuleInconsistentWith(int i) const {
    return analysis::RuleInconsistentWith(RuleTable(), i);
}

int TLumoFunction::CountInconsistentRules() const {
    return analysis::CountInconsistentRules(RuleTable());
}

std::vector<bool> TLumoFunction::ConsistentRules() const {
    return analysis::ConsistentRules(RuleTable());
}

// The argument index goes through CheckArg before the rule table is read by the analysis layer.
bool TLumoFunction::ArgAffects(int a) const {
    CheckArg(a);
    return analysis::ArgAffects(RuleTable(), a);
}

bool TLumoFunction::ArgValuePairEqual(int a, int v1, int v2) const {
    CheckArg(a);
    return analysis::ArgValuePairEqual(RuleTable(), a, v1, v2);
}

namespace {

// A discrete scale yields one name per value, in value order. Any other scale, or none, yields an
// empty list, because dynamic_cast of a null or non-discrete pointer gives null.
QStringList ValueNames(const TLumoScale* scale) {
    QStringList names;
    if (const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(scale))
        for (int v = 0; v < discrete->Count(); ++v)
            names << discrete->Names(v);
    return names;
}

} // namespace

void TLumoFunction::FunctionStatusReport(TStrList& ARpt) const {
    // The report is cleared first, so a function without an attribute leaves it empty.
    ARpt.Clear();
    if (FAttribute == nullptr)
        return;
    analysis::TStatusNames names;
    names.Determined = Determined();
    const TLumoScale* own = FunctionScale();
    // DescendingScales counts reversed scales over the function's own scale and every argument
    // scale. For example, a reversed own scale plus one reversed argument out of three gives 2.
    names.DescendingScales = own != nullptr && own->IsReverse() ? 1 : 0;
    names.ValueNames = ValueNames(own);
    for (int a = 0; a < ArgCount(); ++a) {
        const TLumoScale* scale = ArgScale(a);
        if (scale != nullptr && scale->IsReverse())
            ++names.DescendingScales;
        // An argument without a matching input of the attribute still gets an empty name, so
        // ArgNames and ArgValueNames stay aligned with the argument index.
        names.ArgNames << (FAttribute != nullptr && a < FAttribute->InpCount()
                               ? FAttribute->Inputs(a)->Name()
                               : QString());
        names.ArgValueNames.push_back(ValueNames(scale));
    }
    for (const QString& line : analysis::FunctionStatusLines(RuleTable(), names))
        ARpt.Add(line);
}

void TLumoFunction::ComplexRules(const TLumoFunction* AFunct, int AClass, TStrList& AList,
                                 const TLumoSettings* ASettings) {
    // The list is cleared first, so a missing function, a missing attribute or an attribute that
    // cannot create a function leaves it empty.
    AList.Clear();
    if (AFunct == nullptr || AFunct->Attribute() == nullptr ||
        !AFunct->Attribute()->CanCreateFunction())
        return;
    // Without settings, only the default false is used for entered seeds.
    const bool enteredSeeds = ASettings != nullptr && ASettings->FncEntered();
    for (const QString& box : analysis::ComplexRules(AFunct->RuleTable(), AClass, enteredSeeds))
        AList.Add(box);
}

TActualScaleOrder TLumoFunction::ArgActualOrder(int a) const {
    CheckArg(a);
    // Constant, Ascending and Descending map one to one. None, and any trend not listed, falls
    // through to asoNone.
    switch (analysis::ArgActualOrder(RuleTable(), a)) {
    case analysis::TTrend::Constant:
        return asoConstant;
    case analysis::TTrend::Ascending:
        return asoAscending;
    case analysis::TTrend::Descending:
        return asoDescending;
    case analysis::TTrend::None:
        break;
    }
    return asoNone;
}

bool TLumoFunction::IsActuallyMonotone() const {
    return analysis::IsActuallyMonotone(RuleTable());
}

bool TLumoFunction::ArgIsSymmetricWith(int i, int j) const {
    CheckArg(i);
    CheckArg(j);
    return analysis::ArgIsSymmetricWith(RuleTable(), i, j);
}

bool TLumoFunction::ArgIsSymmetric(int i) const {
    CheckArg(i);
    return analysis::ArgIsSymmetric(RuleTable(), i);
}

bool TLumoFunction::IsSymmetric() const {
    return analysis::IsSymmetric(RuleTable());
}

double TLumoFunction::ArgSymmetricity(int a) const {
    // The index is checked only when there are at least two arguments; with one or none, a is
    // passed on unchecked.
    if (ArgCount() > 1)
        CheckArg(a);
    return analysis::ArgSymmetricity(RuleTable(), a);
}

} // namespace lumo

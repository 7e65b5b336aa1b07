// The analysis operations of TLumoFunction: they describe the function's rule table as a
// TRuleTable and hand it to the analyses of FunctionAnalysis.h.

#include "model/LumoFunction.h"

#include "base/Lists.h"
#include "model/FunctionAnalysis.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"

namespace lumo {

namespace {

TDirection DirectionOf(const TLumoScale* AScale) {
    if (AScale == nullptr)
        return TDirection::Unordered;
    switch (AScale->Order()) {
    case ordAscending:
        return TDirection::Ascending;
    case ordDescending:
        return TDirection::Descending;
    default:
        return TDirection::Unordered;
    }
}

QStringList ValueNames(const TLumoScale* AScale) {
    QStringList names;
    if (const auto* scale = dynamic_cast<const TLumoDiscreteScale*>(AScale))
        for (int i = 0; i < scale->Count(); ++i)
            names << scale->Names(i);
    return names;
}

} // namespace

TRuleTable TLumoFunction::RuleTable() const {
    TRuleTable t;
    t.Sizes = FArgSizes;
    t.Strides = FStrides;
    for (int a = 0; a < ArgCount(); ++a) {
        const int dir = ArgDirection(a);
        t.ArgDirs.push_back(dir > 0   ? TDirection::Ascending
                            : dir < 0 ? TDirection::Descending
                                      : TDirection::Unordered);
    }
    t.ValueCount = ScaleCount();
    // Without a scale there is no order to be consistent with.
    t.ValueDir = DirectionOf(FunctionScale());
    t.Low = FLow;
    t.High = FHigh;
    t.Entered = FEntered;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Influence and status report

bool TLumoFunction::ArgAffects(int a) const {
    CheckArg(a);
    return analysis::ArgAffects(RuleTable(), a);
}

bool TLumoFunction::ArgValuePairEqual(int a, int v1, int v2) const {
    CheckArg(a);
    return analysis::ArgValuePairEqual(RuleTable(), a, v1, v2);
}

void TLumoFunction::FunctionStatusReport(TStrList& ARpt) const {
    ARpt.Clear();
    if (FAttribute == nullptr)
        return;
    analysis::TStatusNames names;
    names.Determined = Determined();
    names.DescendingScales = DirectionOf(FunctionScale()) == TDirection::Descending ? 1 : 0;
    names.ValueNames = ValueNames(FunctionScale());
    for (int a = 0; a < ArgCount(); ++a) {
        const TLumoScale* scale = ArgScale(a);
        if (scale != nullptr && scale->Order() == ordDescending)
            ++names.DescendingScales;
        names.ArgNames << (a < FAttribute->InpCount() ? FAttribute->Inputs(a)->Name() : QString());
        names.ArgValueNames.push_back(ValueNames(scale));
    }
    ARpt.AddStrings(analysis::FunctionStatusLines(RuleTable(), names));
}

// ---------------------------------------------------------------------------------------------
// Complex rules

void TLumoFunction::ComplexRules(const TLumoFunction* AFunct, int AClass, TStrList& AList,
                                 const TLumoSettings* ASettings) {
    AList.Clear();
    if (AFunct == nullptr || !CanSetAttribute(AFunct->Attribute()))
        return;
    const bool enteredOnly = ASettings != nullptr && ASettings->FncEntered();
    AList.AddStrings(analysis::ComplexRules(AFunct->RuleTable(), AClass, enteredOnly));
}

// ---------------------------------------------------------------------------------------------
// Actual orders and symmetry

TActualScaleOrder TLumoFunction::ArgActualOrder(int a) const {
    CheckArg(a);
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
    if (ArgCount() > 1)
        CheckArg(a);
    return analysis::ArgSymmetricity(RuleTable(), a);
}

} // namespace lumo

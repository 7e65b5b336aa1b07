/*
 * Evaluates a model's aggregate attributes from the values of its basic attributes, in three
 * forms: one value index per attribute, a value set, or a distribution of degrees over the scale.
 * The constructor takes the non-linked basic attributes as inputs, and their order fixes the
 * positions in every argument array. SetEvaluationType and the custom setters choose the
 * normalisation, norm and conorm. Built-in kinds are computed inline by kind; custom ones go
 * through stored callables. Each Evaluate clears the per-pass done and active sets, and the Visit
 * methods then recurse from the root, filling the caller's map in place.
 */
#include "engines/LumoEvaluator.h"

#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"

#include <algorithm>
#include <limits>

namespace lumo {

namespace {

// 0 for a null attribute or one without a scale, so loops over its values do nothing.
int ScaleCount(const TLumoAttribute* aAtt) {
    return aAtt != nullptr && aAtt->Scale() != nullptr ? aAtt->Scale()->Count() : 0;
}

/// Members of aSet within 0..aSize-1, ascending, without repetitions.
void ValidMembers(const intarray& aSet, int aSize, intarray& aOut) {
    // Cleared first, so one output array can be refilled per input; members outside 0..aSize-1 are
    // dropped.
    aOut.clear();
    for (int v : aSet)
        if (v >= 0 && v < aSize)
            aOut.push_back(v);
    std::sort(aOut.begin(), aOut.end());
    aOut.erase(std::unique(aOut.begin(), aOut.end()), aOut.end());
}

double Degree(const floatarray& aDistr, int aValue) {
    // A value past the end of the distribution counts as degree 0, so a short distribution acts as
    // if padded with zeros.
    return aValue < static_cast<int>(aDistr.size()) ? aDistr[static_cast<size_t>(aValue)] : 0.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and settings

TLumoEvaluator::TLumoEvaluator(TLumoModel* aModel) : fInputs(false), fOutputs(false) {
    // A null model throws before any member is read; an empty input or output list throws as well.
    if (aModel == nullptr)
        throw ELumoEvaluatorError(QStringLiteral("NULL LUMO model"));
    fModel = aModel;
    // The input order collected here is the order in which the Args conversions and CheckArgs map
    // positions to attributes.
    fModel->Root()->CollectNonLinkedBasic(fInputs);
    if (fInputs.Count() == 0)
        throw ELumoEvaluatorError(QStringLiteral("Model \"%1\" has no inputs").arg(fModel->Name()));
    fModel->Root()->CollectAggregate(fOutputs);
    if (fOutputs.Count() == 0)
        throw ELumoEvaluatorError(
            QStringLiteral("Model \"%1\" has no outputs").arg(fModel->Name()));
    // Defaults: set evaluation, a missing basic value means its whole scale, and no pruning of
    // values already present.
    SetEvaluationType(evalAsSet);
    fEmpty = emptyMeansAll;
    fPrune = false;
}

TLumoEvaluator::~TLumoEvaluator() = default;

void TLumoEvaluator::SetEvaluationType(TEvaluationType aType) {
    struct TOps {
        TOpKind Normalize, Norm, CoNorm;
    };
    // evalCustom falls back to these fuzzy defaults, so choosing it here drops any custom
    // callables set before.
    TOps ops{opNormNot, opMinimum, opMaximum};
    switch (aType) {
    case evalCustom:
    case evalAsFuzzy:
        ops = {opNormNot, opMinimum, opMaximum};
        break;
    case evalAsSet:
        ops = {opNormSet, opMinimum, opMaximum};
        break;
    case evalAsProb:
        ops = {opNormSum1, opProduct, opSum};
        break;
    case evalAsFuzzyNorm:
        ops = {opNormMax1, opMinimum, opMaximum};
        break;
    }
    // Kinds without their own normaliser map to NormalizeNot, and kinds that are no combiner map
    // to Maximum; the kind fields stored below select the inline paths, and the callables are used
    // only for opCustom.
    auto normalizer = [](TOpKind k) -> TEvalNormalize {
        switch (k) {
        case opNormSet:
            return &TLumoEvaluator::NormalizeSet;
        case opNormSum1:
            return &TLumoEvaluator::NormalizeSum1;
        case opNormMax1:
            return &TLumoEvaluator::NormalizeMax1;
        default:
            return &TLumoEvaluator::NormalizeNot;
        }
    };
    auto combiner = [](TOpKind k) -> TEvalCoNorm {
        switch (k) {
        case opProduct:
            return &TLumoEvaluator::Product;
        case opSum:
            return &TLumoEvaluator::Sum;
        case opMinimum:
            return &TLumoEvaluator::Minimum;
        default:
            return &TLumoEvaluator::Maximum;
        }
    };
    fNormalizeKind = ops.Normalize;
    fNormKind = ops.Norm;
    fCoNormKind = ops.CoNorm;
    fNormalize = normalizer(ops.Normalize);
    fNorm = combiner(ops.Norm);
    fCoNorm = combiner(ops.CoNorm);
    fEvaluationType = aType;
}

// An empty callable throws and leaves the settings unchanged; otherwise the kind becomes opCustom,
// so ApplyNormalize and VisitDistr call it, and the type reads evalCustom.
void TLumoEvaluator::SetNormalize(TEvalNormalize aNormalize) {
    if (!aNormalize)
        throw ELumoEvaluatorError(QStringLiteral("NULL Normalizator"));
    fNormalize = std::move(aNormalize);
    fNormalizeKind = opCustom;
    fEvaluationType = evalCustom;
}

void TLumoEvaluator::SetNorm(TEvalCoNorm aNorm) {
    if (!aNorm)
        throw ELumoEvaluatorError(QStringLiteral("NULL Norm"));
    fNorm = std::move(aNorm);
    fNormKind = opCustom;
    fEvaluationType = evalCustom;
}

void TLumoEvaluator::SetCoNorm(TEvalCoNorm aCoNorm) {
    if (!aCoNorm)
        throw ELumoEvaluatorError(QStringLiteral("NULL CoNorm"));
    fCoNorm = std::move(aCoNorm);
    fCoNormKind = opCustom;
    fEvaluationType = evalCustom;
}

// ---------------------------------------------------------------------------------------------
// Built-in operations

floatarray TLumoEvaluator::NormalizeNot(const floatarray& aValues) {
    return aValues;
}

// Positive degrees become 1 and all others 0: {0.3, 0, 0.7} gives {1, 0, 1}.
floatarray TLumoEvaluator::NormalizeSet(const floatarray& aValues) {
    floatarray r(aValues.size());
    for (size_t i = 0; i < aValues.size(); ++i)
        r[i] = aValues[i] > 0 ? 1.0 : 0.0;
    return r;
}

floatarray TLumoEvaluator::NormalizeSum1(const floatarray& aValues) {
    // A zero sum is returned unchanged, which avoids division by zero, and so is a sum already
    // equal to 1; {1, 3} gives {0.25, 0.75}.
    const double s = Sum(aValues);
    if (s == 0.0 || s == 1.0)
        return aValues;
    floatarray r(aValues);
    for (double& x : r)
        x /= s;
    return r;
}

floatarray TLumoEvaluator::NormalizeMax1(const floatarray& aValues) {
    // m starts at 0, so an array without a positive degree is returned unchanged; {0.5, 0.25}
    // gives {1, 0.5}.
    double m = 0.0;
    for (double x : aValues)
        if (x > m)
            m = x;
    if (m == 0.0 || m == 1.0)
        return aValues;
    floatarray r(aValues);
    for (double& x : r)
        x /= m;
    return r;
}

double TLumoEvaluator::Product(const floatarray& aValues) {
    double p = 1.0;
    for (double x : aValues)
        p *= x;
    return p;
}

double TLumoEvaluator::Sum(const floatarray& aValues) {
    double s = 0.0;
    for (double x : aValues)
        s += x;
    return s;
}

// An empty array gives +infinity here, and Maximum gives -infinity; Product of none is 1, Sum is
// 0.
double TLumoEvaluator::Minimum(const floatarray& aValues) {
    double m = std::numeric_limits<double>::infinity();
    for (double x : aValues)
        if (x < m)
            m = x;
    return m;
}

double TLumoEvaluator::Maximum(const floatarray& aValues) {
    double m = -std::numeric_limits<double>::infinity();
    for (double x : aValues)
        if (x > m)
            m = x;
    return m;
}

floatarray TLumoEvaluator::ApplyNormalize(const floatarray& aValues) const {
    // The built-in kinds are dispatched directly by kind; only opCustom goes through the stored
    // callable.
    switch (fNormalizeKind) {
    case opNormNot:
        return aValues;
    case opNormSet:
        return NormalizeSet(aValues);
    case opNormSum1:
        return NormalizeSum1(aValues);
    case opNormMax1:
        return NormalizeMax1(aValues);
    default:
        return fNormalize(aValues);
    }
}

// Combines two degrees without building an array for built-in kinds; a custom function gets them
// through the fPair buffer.
double TLumoEvaluator::ApplyPair(TOpKind aKind, const TEvalCoNorm& aFn, double a, double b) const {
    switch (aKind) {
    case opProduct:
        return a * b;
    case opSum:
        return a + b;
    case opMinimum: {
        double m = std::numeric_limits<double>::infinity();
        if (a < m)
            m = a;
        if (b < m)
            m = b;
        return m;
    }
    case opMaximum: {
        double m = -std::numeric_limits<double>::infinity();
        if (a > m)
            m = a;
        if (b > m)
            m = b;
        return m;
    }
    default:
        fPair.assign({a, b});
        return aFn(fPair);
    }
}

// ---------------------------------------------------------------------------------------------
// Conversions

intarray TLumoEvaluator::IntToSet(const TLumoAttribute* aAtt, int aInt) {
    // No bounds check: the value is wrapped as given, and an attribute without a scale gives the
    // empty set.
    if (aAtt == nullptr || aAtt->Scale() == nullptr)
        return {};
    return {aInt};
}

floatarray TLumoEvaluator::SetToDistr(const TLumoAttribute* aAtt, const intarray& aSet) {
    const int count = ScaleCount(aAtt);
    if (aAtt == nullptr || aAtt->Scale() == nullptr)
        return {};
    // One slot per scale value; members outside the scale are ignored, so on a 3-value scale {0,
    // 2, 5} gives {1, 0, 1}.
    floatarray r(static_cast<size_t>(count), 0.0);
    for (int v : aSet)
        if (v >= 0 && v < count)
            r[static_cast<size_t>(v)] = 1.0;
    return r;
}

floatarray TLumoEvaluator::IntToDistr(const TLumoAttribute* aAtt, int aInt) {
    return SetToDistr(aAtt, intarray{aInt});
}

std::unique_ptr<TLumoDataSet> TLumoEvaluator::DataIntToSet(const TLumoDataInt* aInt) {
    // A null map gives null rather than an empty map; the other Data conversions do the same.
    if (aInt == nullptr)
        return nullptr;
    auto r = std::make_unique<TLumoDataSet>();
    for (const auto& [att, v] : *aInt)
        (*r)[att] = intarray{v};
    return r;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::DataIntToDistr(const TLumoDataInt* aInt) {
    if (aInt == nullptr)
        return nullptr;
    auto r = std::make_unique<TLumoDataDistr>();
    for (const auto& [att, v] : *aInt)
        (*r)[att] = IntToDistr(att, v);
    return r;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::DataSetToDistr(const TLumoDataSet* aSet) {
    if (aSet == nullptr)
        return nullptr;
    auto r = std::make_unique<TLumoDataDistr>();
    for (const auto& [att, s] : *aSet)
        (*r)[att] = SetToDistr(att, s);
    return r;
}

std::unique_ptr<TLumoDataSet> TLumoEvaluator::ModelOptToDataSet(int aOpt) const {
    // An option outside the model's range throws; otherwise each attribute of the root's tree,
    // aggregates and linked ones included, gets its stored value set in pre-order.
    if (aOpt < 0 || aOpt >= fModel->OptCount())
        throw ELumoEvaluatorError(QStringLiteral("Option index %1 is out of bounds: [0, %2]")
                                      .arg(aOpt)
                                      .arg(fModel->OptCount() - 1));
    auto r = std::make_unique<TLumoDataSet>();
    std::function<void(const TLumoAttribute*)> walk = [&](const TLumoAttribute* att) {
        (*r)[att] = att->OptValueArray(aOpt);
        for (int i = 0; i < att->InpCount(); ++i)
            walk(att->Inputs(i));
    };
    walk(fModel->Root());
    return r;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::ModelOptToDataDistr(int aOpt) const {
    const std::unique_ptr<TLumoDataSet> sets = ModelOptToDataSet(aOpt);
    return DataSetToDistr(sets.get());
}

std::unique_ptr<TLumoDataInt> TLumoEvaluator::ArgsToDataInt(const intarray& aArgs) const {
    // Argument i goes to input i; surplus arguments are ignored, and inputs beyond the arguments
    // stay absent from the map.
    auto r = std::make_unique<TLumoDataInt>();
    const int n = std::min(InpCount(), static_cast<int>(aArgs.size()));
    for (int i = 0; i < n; ++i)
        (*r)[fInputs.Objects(i)] = aArgs[static_cast<size_t>(i)];
    return r;
}

std::unique_ptr<TLumoDataSet> TLumoEvaluator::ArgsToDataSet(const intarray& aArgs) const {
    auto r = std::make_unique<TLumoDataSet>();
    const int n = std::min(InpCount(), static_cast<int>(aArgs.size()));
    for (int i = 0; i < n; ++i)
        (*r)[fInputs.Objects(i)] = intarray{aArgs[static_cast<size_t>(i)]};
    return r;
}

std::unique_ptr<TLumoDataSet> TLumoEvaluator::ArgsToDataSet(const TEvalSetArray& aArgs) const {
    auto r = std::make_unique<TLumoDataSet>();
    const int n = std::min(InpCount(), static_cast<int>(aArgs.size()));
    for (int i = 0; i < n; ++i)
        (*r)[fInputs.Objects(i)] = aArgs[static_cast<size_t>(i)];
    return r;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::ArgsToDataDistr(const intarray& aArgs) const {
    auto r = std::make_unique<TLumoDataDistr>();
    const int n = std::min(InpCount(), static_cast<int>(aArgs.size()));
    for (int i = 0; i < n; ++i) {
        const TLumoAttribute* att = fInputs.Objects(i);
        // Inputs without a scale are left out of the map rather than given an empty distribution.
        if (att->Scale() != nullptr)
            (*r)[att] = IntToDistr(att, aArgs[static_cast<size_t>(i)]);
    }
    return r;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::ArgsToDataDistr(const TEvalSetArray& aArgs) const {
    auto r = std::make_unique<TLumoDataDistr>();
    const int n = std::min(InpCount(), static_cast<int>(aArgs.size()));
    for (int i = 0; i < n; ++i) {
        const TLumoAttribute* att = fInputs.Objects(i);
        if (att->Scale() != nullptr)
            (*r)[att] = SetToDistr(att, aArgs[static_cast<size_t>(i)]);
    }
    return r;
}

std::unique_ptr<TLumoDataDistr>
TLumoEvaluator::ArgsToDataDistr(const TEvalDistrArray& aArgs) const {
    auto r = std::make_unique<TLumoDataDistr>();
    const int n = std::min(InpCount(), static_cast<int>(aArgs.size()));
    for (int i = 0; i < n; ++i)
        (*r)[fInputs.Objects(i)] = aArgs[static_cast<size_t>(i)];
    return r;
}

// ---------------------------------------------------------------------------------------------
// Checks

bool TLumoEvaluator::CheckArg(const TLumoAttribute* aAtt, int aValue) {
    // A negative value passes, matching the -1 that VisitInt writes for an undefined result.
    if (aAtt == nullptr || aAtt->Scale() == nullptr || aValue < 0)
        return true;
    return aAtt->Scale()->InBounds(aValue);
}

bool TLumoEvaluator::CheckArg(const TLumoAttribute* aAtt, const intarray& aValues) {
    if (aAtt == nullptr || aAtt->Scale() == nullptr)
        return true;
    for (int v : aValues)
        if (!aAtt->Scale()->InBounds(v))
            return false;
    return true;
}

bool TLumoEvaluator::CheckArg(const TLumoAttribute* aAtt, const floatarray& aValues) {
    if (aAtt == nullptr || aAtt->Scale() == nullptr)
        return true;
    // Only positive degrees must lie on the scale, so trailing zeros beyond it are accepted.
    for (size_t i = 0; i < aValues.size(); ++i)
        if (aValues[i] > 0 && !aAtt->Scale()->InBounds(static_cast<int>(i)))
            return false;
    return true;
}

namespace {

template <class TArgs>
bool CheckArgsOf(const TLumoAttributeList& aInputs, const TArgs& aArgs, int& aPos) {
    // aPos stays -1 on success and on a length mismatch; otherwise it is the index of the first
    // input that fails.
    aPos = -1;
    if (static_cast<int>(aArgs.size()) != aInputs.Count())
        return false;
    for (int i = 0; i < aInputs.Count(); ++i)
        if (!TLumoEvaluator::CheckArg(aInputs.Objects(i), aArgs[static_cast<size_t>(i)])) {
            aPos = i;
            return false;
        }
    return true;
}

template <class TMap> bool CheckDataOf(const TMap& aData, const TLumoAttribute*& aAtt) {
    // aAtt is the first failing attribute in the map's iteration order, or null when all pass.
    aAtt = nullptr;
    for (const auto& [att, value] : aData)
        if (!TLumoEvaluator::CheckArg(att, value)) {
            aAtt = att;
            return false;
        }
    return true;
}

} // namespace

bool TLumoEvaluator::CheckArgs(const intarray& aArgs, int& aPos) const {
    return CheckArgsOf(fInputs, aArgs, aPos);
}
bool TLumoEvaluator::CheckArgs(const TEvalSetArray& aArgs, int& aPos) const {
    return CheckArgsOf(fInputs, aArgs, aPos);
}
bool TLumoEvaluator::CheckArgs(const TEvalDistrArray& aArgs, int& aPos) const {
    return CheckArgsOf(fInputs, aArgs, aPos);
}
bool TLumoEvaluator::CheckArgs(const intarray& aArgs) const {
    // These forms discard the failure position.
    int pos = 0;
    return CheckArgs(aArgs, pos);
}
bool TLumoEvaluator::CheckArgs(const TEvalSetArray& aArgs) const {
    int pos = 0;
    return CheckArgs(aArgs, pos);
}
bool TLumoEvaluator::CheckArgs(const TEvalDistrArray& aArgs) const {
    int pos = 0;
    return CheckArgs(aArgs, pos);
}

bool TLumoEvaluator::CheckData(const TLumoDataInt& aData, const TLumoAttribute*& aAtt) {
    return CheckDataOf(aData, aAtt);
}
bool TLumoEvaluator::CheckData(const TLumoDataSet& aData, const TLumoAttribute*& aAtt) {
    return CheckDataOf(aData, aAtt);
}
bool TLumoEvaluator::CheckData(const TLumoDataDistr& aData, const TLumoAttribute*& aAtt) {
    return CheckDataOf(aData, aAtt);
}
bool TLumoEvaluator::CheckData(const TLumoDataInt& aData) {
    const TLumoAttribute* att = nullptr;
    return CheckData(aData, att);
}
bool TLumoEvaluator::CheckData(const TLumoDataSet& aData) {
    const TLumoAttribute* att = nullptr;
    return CheckData(aData, att);
}
bool TLumoEvaluator::CheckData(const TLumoDataDistr& aData) {
    const TLumoAttribute* att = nullptr;
    return CheckData(aData, att);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

const TLumoAttribute* TLumoEvaluator::StartOf(const TLumoAttribute* aRoot) const {
    // A null root means the model's root.
    return aRoot != nullptr ? aRoot : fModel->Root();
}

bool TLumoEvaluator::Enter(const TLumoAttribute* aAtt) {
    // Computed once per pass; an attribute being computed is not re-entered through a link
    // cycle (the cycle's member then uses whatever the map holds).
    if (fDone.count(aAtt) != 0 || fActive.count(aAtt) != 0)
        return false;
    fActive.insert(aAtt);
    return true;
}

void TLumoEvaluator::Leave(const TLumoAttribute* aAtt) {
    fActive.erase(aAtt);
    fDone.insert(aAtt);
}

bool TLumoEvaluator::RuleStrides(const TLumoAttribute* aAtt, const TLumoFunction* aFunct,
                                 intarray& aStrides) {
    // The stride of argument j is the rule index of the tuple with 1 at j and 0 elsewhere, so a
    // tuple's index is the sum of value times stride. If the last argument varies fastest on sizes
    // 3 and 2, the strides are 2 and 1 and (2, 1) gives 5. Arguments with at most one value keep
    // stride 0, and a negative RuleIndex is clamped to 0. Fails with no function, an arity
    // mismatch or an empty table.
    const int n = aAtt->InpCount();
    if (aFunct == nullptr || aFunct->ArgCount() != n || aFunct->Count() == 0)
        return false;
    aStrides.assign(static_cast<size_t>(n), 0);
    intarray unit(static_cast<size_t>(n), 0);
    for (int j = 0; j < n; ++j) {
        if (aFunct->ArgSize(j) > 1) {
            unit[static_cast<size_t>(j)] = 1;
            aStrides[static_cast<size_t>(j)] = std::max(aFunct->RuleIndex(unit), 0);
            unit[static_cast<size_t>(j)] = 0;
        }
    }
    return true;
}

void TLumoEvaluator::Evaluate(TLumoDataInt& aData, const TLumoAttribute* aRoot) {
    // Each pass starts with empty visit sets, so attributes computed in an earlier pass are
    // computed again.
    fDone.clear();
    fActive.clear();
    VisitInt(aData, StartOf(aRoot));
}

void TLumoEvaluator::Evaluate(TLumoDataSet& aData, const TLumoAttribute* aRoot) {
    fDone.clear();
    fActive.clear();
    VisitSet(aData, StartOf(aRoot));
}

void TLumoEvaluator::Evaluate(TLumoDataDistr& aData, const TLumoAttribute* aRoot) {
    fDone.clear();
    fActive.clear();
    // The rule counter is reset only for distributions, the only pass that counts.
    fVisitedRules = 0;
    VisitDistr(aData, StartOf(aRoot));
}

void TLumoEvaluator::VisitInt(TLumoDataInt& aData, const TLumoAttribute* aAtt) {
    const TLumoAttribute* link = aAtt->Link();
    // A non-linked basic keeps what the caller gave, and a missing one stays missing.
    if (aAtt->IsBasic() && link == nullptr)
        return;
    if (fPrune && aData.count(aAtt) != 0)
        return;
    if (!Enter(aAtt))
        return;
    if (link != nullptr) {
        // The link is evaluated first and its value copied; a link that still has no value throws.
        VisitInt(aData, link);
        const auto it = aData.find(link);
        if (it == aData.end())
            throw ELumoEvaluatorError(
                QStringLiteral("No value of attribute \"%1\"").arg(link->Name()));
        aData[aAtt] = it->second;
        Leave(aAtt);
        return;
    }
    for (int i = 0; i < aAtt->InpCount(); ++i)
        VisitInt(aData, aAtt->Inputs(i));
    int value = -1;
    const TLumoFunction* f = aAtt->Funct();
    intarray strides;
    // Any missing or out-of-range input leaves the value at -1, and so does a rule whose interval
    // lo..hi has more than one value.
    if (aAtt->Scale() != nullptr && RuleStrides(aAtt, f, strides)) {
        int idx = 0;
        bool defined = true;
        for (int j = 0; j < aAtt->InpCount() && defined; ++j) {
            const auto it = aData.find(aAtt->Inputs(j));
            defined = it != aData.end() && it->second >= 0 && it->second < f->ArgSize(j);
            if (defined)
                idx += it->second * strides[static_cast<size_t>(j)];
        }
        if (defined) {
            const int lo = f->RuleValLow(idx);
            const int hi = f->RuleValHigh(idx);
            value = lo == hi ? lo : -1;
        }
    }
    aData[aAtt] = value;
    Leave(aAtt);
}

void TLumoEvaluator::VisitSet(TLumoDataSet& aData, const TLumoAttribute* aAtt) {
    const TLumoAttribute* link = aAtt->Link();
    const bool has = aData.count(aAtt) != 0;
    // An existing value is kept for a non-linked basic, and for every attribute when pruning; an
    // existing empty set stays empty.
    if (has && (fPrune || (aAtt->IsBasic() && link == nullptr)))
        return;
    if (!Enter(aAtt))
        return;
    intarray result;
    const int count = ScaleCount(aAtt);
    if (link != nullptr) {
        VisitSet(aData, link);
        const auto it = aData.find(link);
        if (it != aData.end())
            result = it->second;
    } else if (aAtt->IsBasic()) {
        // Only a basic missing from the map reaches here; it becomes 0..count-1 or, without
        // emptyMeansAll, the empty set.
        if (aAtt->Scale() != nullptr && fEmpty == emptyMeansAll)
            result = IntRange(0, count - 1);
    } else {
        for (int i = 0; i < aAtt->InpCount(); ++i)
            VisitSet(aData, aAtt->Inputs(i));
        const TLumoFunction* f = aAtt->Funct();
        intarray strides;
        if (aAtt->Scale() != nullptr && RuleStrides(aAtt, f, strides)) {
            const int n = aAtt->InpCount();
            std::vector<intarray> members(static_cast<size_t>(n));
            bool anyEmpty = false;
            // An input missing from the map or without a valid member makes the whole result
            // empty.
            for (int j = 0; j < n && !anyEmpty; ++j) {
                const auto it = aData.find(aAtt->Inputs(j));
                if (it != aData.end())
                    ValidMembers(it->second, f->ArgSize(j), members[static_cast<size_t>(j)]);
                anyEmpty = members[static_cast<size_t>(j)].empty();
            }
            if (!anyEmpty) {
                // Only the rules whose every argument is in its input's set: the product of
                // the sets, in table order. Stops once the union covers the whole scale.
                std::vector<std::uint8_t> in(static_cast<size_t>(count), 0);
                int covered = 0;
                intarray pos(static_cast<size_t>(n), 0);
                // Loop ends when every scale value is covered; on a 3-value scale, rules giving
                // [0,1] and [2,2] cover it after two tuples.
                while (covered < count) {
                    int idx = 0;
                    for (int j = 0; j < n; ++j)
                        idx += members[j][pos[j]] * strides[j];
                    const int hi = std::min(f->RuleValHigh(idx), count - 1);
                    for (int v = std::max(f->RuleValLow(idx), 0); v <= hi; ++v)
                        if (!in[v]) {
                            in[v] = 1;
                            ++covered;
                        }
                    int j = n - 1;
                    // Odometer step: the last input's position advances and carries leftwards; j
                    // below 0 means every combination was visited.
                    while (j >= 0 && ++pos[j] == static_cast<int>(members[j].size()))
                        pos[j--] = 0;
                    if (j < 0)
                        break;
                }
                // Collected from the flags, so the result is ascending without repeats whatever
                // the rule order.
                for (int v = 0; v < count; ++v)
                    if (in[v])
                        result.push_back(v);
            }
        }
    }
    aData[aAtt] = std::move(result);
    Leave(aAtt);
}

void TLumoEvaluator::VisitDistr(TLumoDataDistr& aData, const TLumoAttribute* aAtt) {
    const TLumoAttribute* link = aAtt->Link();
    const bool has = aData.count(aAtt) != 0;
    // Same keep rule as VisitSet: existing basic values always, any existing value when pruning.
    if (has && (fPrune || (aAtt->IsBasic() && link == nullptr)))
        return;
    if (!Enter(aAtt))
        return;
    floatarray result;
    const int count = ScaleCount(aAtt);
    if (link != nullptr) {
        VisitDistr(aData, link);
        const auto it = aData.find(link);
        if (it != aData.end())
            result = it->second;
    } else if (aAtt->IsBasic()) {
        // A missing basic gets ones, normalised: with the sum normalisation a 4-value scale gives
        // 0.25 each.
        if (aAtt->Scale() != nullptr && fEmpty == emptyMeansAll)
            result = ApplyNormalize(floatarray(static_cast<size_t>(count), 1.0));
    } else {
        for (int i = 0; i < aAtt->InpCount(); ++i)
            VisitDistr(aData, aAtt->Inputs(i));
        const TLumoFunction* f = aAtt->Funct();
        intarray strides;
        const int n = aAtt->InpCount();
        std::vector<floatarray> degrees(static_cast<size_t>(n));
        bool defined = aAtt->Scale() != nullptr && RuleStrides(aAtt, f, strides);
        // A missing input or an empty distribution leaves the result empty; the others are
        // normalised before use.
        for (int j = 0; j < n && defined; ++j) {
            const auto it = aData.find(aAtt->Inputs(j));
            defined = it != aData.end() && !it->second.empty();
            if (defined)
                degrees[static_cast<size_t>(j)] = ApplyNormalize(it->second);
        }
        if (defined) {
            result.assign(static_cast<size_t>(count), 0.0);
            // The argument values worth visiting: with the built-in norms a rule with an
            // argument of degree zero (minimum: not above zero) cannot be active, so only the
            // product of the remaining values is walked, in table order. A custom norm sees
            // every rule.
            std::vector<intarray> cand(static_cast<size_t>(n));
            bool anyEmpty = false;
            for (int j = 0; j < n; ++j) {
                intarray& c = cand[static_cast<size_t>(j)];
                const floatarray& d = degrees[static_cast<size_t>(j)];
                for (int v = 0; v < f->ArgSize(j); ++v) {
                    const double x = Degree(d, v);
                    // Product keeps every nonzero degree; the other built-in norms keep only
                    // positive ones; a custom norm keeps all values up to the argument size.
                    if (fNormKind == opCustom || (fNormKind == opProduct && x != 0.0) ||
                        (fNormKind != opProduct && x > 0.0))
                        c.push_back(v);
                }
                anyEmpty = anyEmpty || c.empty();
            }
            floatarray args(static_cast<size_t>(n));
            floatarray spread;
            intarray pos(static_cast<size_t>(n), 0);
            while (!anyEmpty) {
                int idx = 0;
                for (int j = 0; j < n; ++j) {
                    const int v = cand[j][pos[j]];
                    idx += v * strides[j];
                    args[j] = Degree(degrees[j], v);
                }
                // Counts the tuples visited across the whole pass, not per attribute.
                ++fVisitedRules;
                // Rule activation from the argument degrees: product and minimum inline, any other
                // norm through fNorm.
                double a = 0.0;
                if (fNormKind == opProduct) {
                    a = 1.0;
                    for (double x : args)
                        a *= x;
                } else if (fNormKind == opMinimum) {
                    a = Minimum(args);
                } else {
                    a = fNorm(args);
                }
                // Only a positive activation contributes; the rule's interval is clipped to the
                // scale.
                if (a > 0) {
                    const int lo = std::max(f->RuleValLow(idx), 0);
                    const int hi = std::min(f->RuleValHigh(idx), count - 1);
                    // A custom normalisation is applied to the interval's indicator, and each
                    // value takes its degree from the result.
                    if (fNormalizeKind == opCustom) {
                        spread.assign(static_cast<size_t>(count), 0.0);
                        for (int d = lo; d <= hi; ++d)
                            spread[d] = 1.0;
                        spread = fNormalize(spread);
                    }
                    // The built-in normalisations of an interval of ones: unchanged, except
                    // that the sum normalisation spreads it evenly.
                    const double even =
                        fNormalizeKind == opNormSum1 && hi > lo ? 1.0 / (hi - lo + 1) : 1.0;
                    for (int d = lo; d <= hi; ++d) {
                        const double s = fNormalizeKind == opCustom ? Degree(spread, d) : even;
                        // Each value accumulates conorm(previous, norm(a, s)); with probabilities,
                        // a = 0.5 and s = 0.5 add 0.25, and with fuzzy kinds min(a, 1) is maxed
                        // into it.
                        result[d] = ApplyPair(fCoNormKind, fCoNorm, result[d],
                                              ApplyPair(fNormKind, fNorm, a, s));
                    }
                }
                int j = n - 1;
                while (j >= 0 && ++pos[j] == static_cast<int>(cand[j].size()))
                    pos[j--] = 0;
                if (j < 0)
                    break;
            }
            // The accumulated distribution is normalised once more, as every aggregate's result
            // is.
            result = ApplyNormalize(result);
        }
    }
    aData[aAtt] = std::move(result);
    Leave(aAtt);
}

std::unique_ptr<TLumoDataInt> TLumoEvaluator::EvaluateAsInt(const intarray& aArgs,
                                                            const TLumoAttribute* aRoot) {
    // The returned map holds the converted inputs plus every attribute the pass computed.
    auto data = ArgsToDataInt(aArgs);
    Evaluate(*data, aRoot);
    return data;
}

std::unique_ptr<TLumoDataSet> TLumoEvaluator::EvaluateAsSet(const intarray& aArgs,
                                                            const TLumoAttribute* aRoot) {
    auto data = ArgsToDataSet(aArgs);
    Evaluate(*data, aRoot);
    return data;
}

std::unique_ptr<TLumoDataSet> TLumoEvaluator::EvaluateAsSet(const TEvalSetArray& aArgs,
                                                            const TLumoAttribute* aRoot) {
    auto data = ArgsToDataSet(aArgs);
    Evaluate(*data, aRoot);
    return data;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::EvaluateAsDistr(const intarray& aArgs,
                                                                const TLumoAttribute* aRoot) {
    auto data = ArgsToDataDistr(aArgs);
    Evaluate(*data, aRoot);
    return data;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::EvaluateAsDistr(const TEvalSetArray& aArgs,
                                                                const TLumoAttribute* aRoot) {
    auto data = ArgsToDataDistr(aArgs);
    Evaluate(*data, aRoot);
    return data;
}

std::unique_ptr<TLumoDataDistr> TLumoEvaluator::EvaluateAsDistr(const TEvalDistrArray& aArgs,
                                                                const TLumoAttribute* aRoot) {
    auto data = ArgsToDataDistr(aArgs);
    Evaluate(*data, aRoot);
    return data;
}

} // namespace lumo

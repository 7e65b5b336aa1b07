#pragma once
// The set and distribution evaluator: evaluates data handed to it (single values, value sets or
// distributions per attribute) bottom-up through a model's decision functions, with a pluggable
// normalisation, norm and co-norm.

#include "base/Utils.h"
#include "model/LumoAttribute.h"
#include "model/LumoObject.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumo {

class TLumoModel;
class TLumoFunction;

/// Every error that the evaluator raises itself.
class ELumoEvaluatorError : public ELumoError {
public:
    using ELumoError::ELumoError;
};

/// How distributions are combined; each type installs a normalisation, a norm and a co-norm.
enum TEvaluationType { evalCustom, evalAsSet, evalAsProb, evalAsFuzzy, evalAsFuzzyNorm };

/// What a basic attribute without an entry in a set or distribution map stands for.
enum TEmpty { emptyMeansNull, emptyMeansAll };

/// Normalises a distribution.
using TEvalNormalize = std::function<floatarray(const floatarray& aValues)>;
/// Combines degrees into one (norms and co-norms).
using TEvalCoNorm = std::function<double(const floatarray& aValues)>;

/// One value set per input.
using TEvalSetArray = std::vector<intarray>;
/// One distribution per input.
using TEvalDistrArray = std::vector<floatarray>;

/// Data maps, keyed by attribute identity: a single value (negative: none), a value set (empty:
/// none) or a distribution (one degree per scale value; empty: none) per attribute.
using TLumoDataInt = std::unordered_map<const TLumoAttribute*, int>;
using TLumoDataSet = std::unordered_map<const TLumoAttribute*, intarray>;
using TLumoDataDistr = std::unordered_map<const TLumoAttribute*, floatarray>;

/// Evaluates data maps over one model. Holds its input and output lists from creation on and
/// does not notice later changes of the tree; must not outlive the model.
class TLumoEvaluator : public TObject {
public:
    /// Raises ELumoEvaluatorError for a null model and for a model without basic (input) or
    /// aggregate (output) attributes.
    explicit TLumoEvaluator(TLumoModel* aModel);
    ~TLumoEvaluator() override;
    QString ClassName() const override { return QStringLiteral("TLumoEvaluator"); }

    // --- Settings ---

    TLumoModel* Model() const { return fModel; } // not owned
    TEvaluationType EvaluationType() const { return fEvaluationType; }
    /// Installs the type's normalisation, norm and co-norm.
    void SetEvaluationType(TEvaluationType aType);
    TEmpty Empty() const { return fEmpty; }
    void SetEmpty(TEmpty aEmpty) { fEmpty = aEmpty; }
    /// When set, attributes that have an entry keep it instead of being recomputed.
    bool Prune() const { return fPrune; }
    void SetPrune(bool aPrune) { fPrune = aPrune; }

    const TEvalNormalize& Normalize() const { return fNormalize; }
    const TEvalCoNorm& Norm() const { return fNorm; }
    const TEvalCoNorm& CoNorm() const { return fCoNorm; }
    /// Each replaces one operation and makes the type evalCustom; an empty function raises
    /// "NULL Normalizator", "NULL Norm" or "NULL CoNorm".
    void SetNormalize(TEvalNormalize aNormalize);
    void SetNorm(TEvalCoNorm aNorm);
    void SetCoNorm(TEvalCoNorm aCoNorm);

    /// The non-linked basic attributes in tree pre-order.
    const TLumoAttributeList& Inputs() const { return fInputs; }
    int InpCount() const { return fInputs.Count(); }
    /// The aggregate attributes in tree pre-order.
    const TLumoAttributeList& Outputs() const { return fOutputs; }
    int OutCount() const { return fOutputs.Count(); }

    // --- Built-in operations (exact comparisons, no tolerance) ---

    static floatarray NormalizeNot(const floatarray& aValues);
    /// Values above 0 become 1, all others 0.
    static floatarray NormalizeSet(const floatarray& aValues);
    /// Divides by the sum unless the sum is exactly 0 or 1.
    static floatarray NormalizeSum1(const floatarray& aValues);
    /// Divides by the largest value (at least 0) unless it is exactly 0 or 1.
    static floatarray NormalizeMax1(const floatarray& aValues);
    /// 1 for an empty array.
    static double Product(const floatarray& aValues);
    /// 0 for an empty array.
    static double Sum(const floatarray& aValues);
    /// Positive infinity for an empty array.
    static double Minimum(const floatarray& aValues);
    /// Negative infinity for an empty array.
    static double Maximum(const floatarray& aValues);

    // --- Conversions (none changes the model) ---

    /// {aInt} when the attribute has a scale, otherwise empty.
    static intarray IntToSet(const TLumoAttribute* aAtt, int aInt);
    /// One 0 per scale value with 1 at each member; empty without attribute or scale.
    static floatarray SetToDistr(const TLumoAttribute* aAtt, const intarray& aSet);
    static floatarray IntToDistr(const TLumoAttribute* aAtt, int aInt);
    /// New maps of another form (null in, null out).
    static std::unique_ptr<TLumoDataSet> DataIntToSet(const TLumoDataInt* aInt);
    static std::unique_ptr<TLumoDataDistr> DataIntToDistr(const TLumoDataInt* aInt);
    static std::unique_ptr<TLumoDataDistr> DataSetToDistr(const TLumoDataSet* aSet);
    /// Every attribute from the root down with its stored value set of option aOpt; raises
    /// "Option index %d is out of bounds: [0, %d]".
    std::unique_ptr<TLumoDataSet> ModelOptToDataSet(int aOpt) const;
    std::unique_ptr<TLumoDataDistr> ModelOptToDataDistr(int aOpt) const;
    /// Maps pairing input i with argument i.
    std::unique_ptr<TLumoDataInt> ArgsToDataInt(const intarray& aArgs) const;
    std::unique_ptr<TLumoDataSet> ArgsToDataSet(const intarray& aArgs) const;
    std::unique_ptr<TLumoDataSet> ArgsToDataSet(const TEvalSetArray& aArgs) const;
    /// Inputs without scale are left out.
    std::unique_ptr<TLumoDataDistr> ArgsToDataDistr(const intarray& aArgs) const;
    std::unique_ptr<TLumoDataDistr> ArgsToDataDistr(const TEvalSetArray& aArgs) const;
    std::unique_ptr<TLumoDataDistr> ArgsToDataDistr(const TEvalDistrArray& aArgs) const;

    // --- Checks (raise nothing) ---

    /// True for no attribute, no scale, a negative value or a value within the scale.
    static bool CheckArg(const TLumoAttribute* aAtt, int aValue);
    /// True for no attribute, no scale, an empty set or members all within the scale.
    static bool CheckArg(const TLumoAttribute* aAtt, const intarray& aValues);
    /// True for no attribute, no scale, an empty array or every positive entry within the scale.
    static bool CheckArg(const TLumoAttribute* aAtt, const floatarray& aValues);
    /// False for a wrong count (aPos -1); otherwise aPos is the first failing argument or -1.
    bool CheckArgs(const intarray& aArgs, int& aPos) const;
    bool CheckArgs(const TEvalSetArray& aArgs, int& aPos) const;
    bool CheckArgs(const TEvalDistrArray& aArgs, int& aPos) const;
    bool CheckArgs(const intarray& aArgs) const;
    bool CheckArgs(const TEvalSetArray& aArgs) const;
    bool CheckArgs(const TEvalDistrArray& aArgs) const;
    /// False with the failing attribute in aAtt on the first entry that fails (aAtt null when
    /// all pass).
    static bool CheckData(const TLumoDataInt& aData, const TLumoAttribute*& aAtt);
    static bool CheckData(const TLumoDataSet& aData, const TLumoAttribute*& aAtt);
    static bool CheckData(const TLumoDataDistr& aData, const TLumoAttribute*& aAtt);
    static bool CheckData(const TLumoDataInt& aData);
    static bool CheckData(const TLumoDataSet& aData);
    static bool CheckData(const TLumoDataDistr& aData);

    // --- Evaluation ---

    /// Evaluates the subtree of aRoot (the model's root when null) and stores the results in
    /// aData.
    void Evaluate(TLumoDataInt& aData, const TLumoAttribute* aRoot = nullptr);
    void Evaluate(TLumoDataSet& aData, const TLumoAttribute* aRoot = nullptr);
    void Evaluate(TLumoDataDistr& aData, const TLumoAttribute* aRoot = nullptr);
    std::unique_ptr<TLumoDataInt> EvaluateAsInt(const intarray& aArgs,
                                                const TLumoAttribute* aRoot = nullptr);
    std::unique_ptr<TLumoDataSet> EvaluateAsSet(const intarray& aArgs,
                                                const TLumoAttribute* aRoot = nullptr);
    std::unique_ptr<TLumoDataSet> EvaluateAsSet(const TEvalSetArray& aArgs,
                                                const TLumoAttribute* aRoot = nullptr);
    std::unique_ptr<TLumoDataDistr> EvaluateAsDistr(const intarray& aArgs,
                                                    const TLumoAttribute* aRoot = nullptr);
    std::unique_ptr<TLumoDataDistr> EvaluateAsDistr(const TEvalSetArray& aArgs,
                                                    const TLumoAttribute* aRoot = nullptr);
    std::unique_ptr<TLumoDataDistr> EvaluateAsDistr(const TEvalDistrArray& aArgs,
                                                    const TLumoAttribute* aRoot = nullptr);

    /// Number of rules whose activation was computed by the last distribution evaluation (rules
    /// with an argument of degree zero are skipped when the norm makes them inactive anyway).
    long long VisitedRules() const { return fVisitedRules; }

private:
    // Which built-in operation fills a slot, so that the inner loops need not call through
    // std::function; opCustom calls the stored function.
    enum TOpKind {
        opCustom,
        opNormNot,
        opNormSet,
        opNormSum1,
        opNormMax1,
        opProduct,
        opSum,
        opMinimum,
        opMaximum
    };

    void VisitInt(TLumoDataInt& aData, const TLumoAttribute* aAtt);
    void VisitSet(TLumoDataSet& aData, const TLumoAttribute* aAtt);
    void VisitDistr(TLumoDataDistr& aData, const TLumoAttribute* aAtt);
    bool Enter(const TLumoAttribute* aAtt);
    void Leave(const TLumoAttribute* aAtt);
    const TLumoAttribute* StartOf(const TLumoAttribute* aRoot) const;
    floatarray ApplyNormalize(const floatarray& aValues) const;
    double ApplyPair(TOpKind aKind, const TEvalCoNorm& aFn, double a, double b) const;
    /// Strides of the function's arguments (rule index = sum of value * stride), or false when
    /// the table does not fit the attribute's inputs.
    static bool RuleStrides(const TLumoAttribute* aAtt, const TLumoFunction* aFunct,
                            intarray& aStrides);

    TEvaluationType fEvaluationType = evalAsSet;
    TLumoModel* fModel = nullptr; // not owned
    TLumoAttributeList fInputs;   // not owning
    TLumoAttributeList fOutputs;  // not owning
    TEmpty fEmpty = emptyMeansAll;
    bool fPrune = false;
    TEvalNormalize fNormalize;
    TEvalCoNorm fNorm;
    TEvalCoNorm fCoNorm;
    TOpKind fNormalizeKind = opNormSet;
    TOpKind fNormKind = opMinimum;
    TOpKind fCoNormKind = opMaximum;
    // One evaluation pass: attributes computed so far and those being computed (a link cycle
    // does not re-enter them).
    std::unordered_set<const TLumoAttribute*> fDone;
    std::unordered_set<const TLumoAttribute*> fActive;
    long long fVisitedRules = 0;
    mutable floatarray fPair; // scratch for custom pair operations
};

} // namespace lumo

#pragma once
// Decision functions: the complete table of decision rules of one aggregate attribute, its
// maintenance after scale and tree changes, the derivation of non-entered rules and evaluation.
//
// In memory the table is a set of compact arrays (low value, high value, entered mark per rule).
// The argument values of a rule are not stored: the table always holds exactly one rule per
// combination of argument values, so a rule's arguments follow from its index and the argument
// scale sizes, and the rule of a combination is found by index arithmetic. The text form of a
// rule (RuleString) is the one character per number encoding used by the files.

#include "base/Utils.h"
#include "model/LumoObject.h"
#include "model/RuleTable.h"

#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace lumo {

class TLumoAttribute;
class TLumoScale;
class TLumoSettings;
class TStrList;

/// One rule's value: an interval of the function's scale and the entered mark.
struct TRuleValue {
    int Low = 0;
    int High = 0;
    bool Entered = false;
    bool operator==(const TRuleValue&) const = default;
};
using TRuleArray1 = std::vector<TRuleValue>;
using TRuleArray2 = std::vector<TRuleArray1>;

/// A set of value indices 0..255 as four machine words, for the inner loops of evaluation.
struct TValueBits {
    std::uint64_t W[4] = {0, 0, 0, 0};
    bool Contains(int v) const { return v >= 0 && v < 256 && ((W[v >> 6] >> (v & 63)) & 1U); }
    void Include(int v) {
        if (v >= 0 && v < 256)
            W[v >> 6] |= std::uint64_t{1} << (v & 63);
    }
    void IncludeRange(int l, int h) {
        for (int v = l < 0 ? 0 : l; v <= h && v < 256; ++v)
            W[v >> 6] |= std::uint64_t{1} << (v & 63);
    }
    /// Holds every index 0..c-1 (never for c above 256).
    bool Covers(int c) const {
        if (c > 256)
            return false;
        for (int w = 0; w < 4 && c > 0; ++w, c -= 64) {
            const std::uint64_t need = c >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << c) - 1;
            if ((W[w] & need) != need)
                return false;
        }
        return true;
    }
    bool Empty() const { return (W[0] | W[1] | W[2] | W[3]) == 0; }
    void CopyTo(TByteSet& set) const {
        for (int v = 0; v < 256; ++v)
            if (Contains(v))
                set.Include(v);
    }
};

/// Result of comparing two rules' arguments or values.
enum TRuleCompare { crLT = 0, crGT = 1, crNE = 2, crEQ = 3 };

/// The orders that the entered rules actually follow in one argument.
enum TActualScaleOrder { asoConstant, asoAscending, asoDescending, asoNone };

/// The aggregation function of one aggregate attribute.
class TLumoFunction : public TLumoObject {
public:
    TLumoFunction();
    ~TLumoFunction() override;
    QString ClassName() const override { return QStringLiteral("TLumoFunction"); }

    // --- Construction ---

    /// AAtr is present and can have a function.
    static bool CanSetAttribute(const TLumoAttribute* AAtr);
    /// Empties the table; when AAtr can have a function, remembers it and builds the full table
    /// (every rule undefined and not entered) with fresh weight arrays. Raises ELumoError when
    /// the table would exceed MaxRuleCount rules.
    void SetAttribute(TLumoAttribute* Value);
    TLumoAttribute* Attribute() const { return FAttribute; } // not owned
    /// Copies description, attribute reference, rules, weight arrays and the three flags.
    void AssignFunction(const TLumoFunction* AFnc);

    /// Largest table a function accepts.
    static constexpr int MaxRuleCount = 16 * 1024 * 1024;

    // --- Table ---

    int Count() const { return static_cast<int>(FLow.size()); }
    /// Number of arguments of the table (the attribute's number of inputs when it was built).
    int ArgCount() const { return static_cast<int>(FArgSizes.size()); }
    /// Size of argument AArg's scale as the table knows it.
    int ArgSize(int AArg) const;
    int EntCount() const;
    /// The Count of the function's own scale (0 without attribute or scale).
    int ScaleCount() const;
    const TLumoScale* FunctionScale() const;
    const TLumoScale* ArgScale(int AArg) const;

    int ArgVal(int AArg, int ARule) const;
    intarray ArgValues(int ARule) const;
    /// The rule with these argument values, -1 when there is none.
    int RuleIndex(const intarray& AArgs) const;
    int RuleValLow(int ARule) const;
    int RuleValHigh(int ARule) const;
    bool RuleEntered(int ARule) const;
    TRuleValue RuleValue(int ARule) const;
    void SetRuleValLow(int ARule, int V);
    void SetRuleValHigh(int ARule, int V);
    void SetRuleEntered(int ARule, bool V);
    /// Sets low and high to V.
    void SetRuleVal(int ARule, int V);
    /// Low, high and entered at once.
    void SetRuleValue(int ARule, const TRuleValue& V);
    /// The rule as text: argument value codes, low and high codes, "+" or "-".
    QString RuleString(int ARule) const;
    /// A view of the table for the analyses and weight computations; valid while the function
    /// and its scales stay unchanged.
    TRuleTable RuleTable() const;

    void ClearValue(int ARule);
    void ClearValues();
    void ClearNonEnteredValues();
    /// Number of rules whose interval contains AClass.
    int ClassCount(int AClass) const;

    bool UseWeights() const { return FUseWeights; }
    void SetUseWeights(bool v) { FUseWeights = v; }
    bool UseConsist() const { return FUseConsist; }
    void SetUseConsist(bool v) { FUseConsist = v; }
    int Rounding() const { return FRounding; }
    void SetRounding(int v) { FRounding = v; }
    double FunctK() const { return FFunctK; }
    double FunctN() const { return FFunctN; }
    /// 0 not computed, 1 computed, -1 failed.
    int KNState() const { return FKNState; }
    /// 0 not determined, 1 consistent, -1 inconsistent.
    int CstState() const { return FCstState; }
    bool RecalcWeights() const { return FRecalcWeights; }
    /// Something the weights depend on has changed (a rule, or the order of a scale).
    void AffectsWeights() { FRecalcWeights = true; }

    // Weight arrays (see LumoWeights.cpp).
    floatarray WeightFactors;
    floatarray ActualWeights;
    floatarray NormActualWeights;
    floatarray RequiredWeights;

    // --- Comparisons ---

    /// Compares the argument values of rules i and j under the inputs' preference orders.
    TRuleCompare CompareRule(int i, int j) const;
    /// crNE when the rules differ in another argument than AArg, otherwise the raw comparison of
    /// their values of AArg.
    TRuleCompare CompareArgValue(int AArg, int i, int j) const;
    /// Compares the value intervals of rules i and j.
    TRuleCompare CompareRuleValue(int i, int j) const;

    // --- Maintenance after scale and tree changes ---

    /// After a value was inserted at AVal into input AArg's scale.
    void InsertArgValue(int AArg, int AVal);
    /// After value AVal was deleted from input AArg's scale.
    void DeleteArgValue(int AArg, int AVal);
    /// After a value was inserted at AVal into the function's own scale.
    void InsertFunctionValue(int AVal);
    /// After value AVal was deleted from the function's own scale.
    void DeleteFunctionValue(int AVal);
    /// After inputs A1 and A2 (1-based) exchanged places. No UpdateFunction.
    void ExchangeArgs(int A1, int A2);
    /// After values AVal1 and AVal2 of input AArg's scale exchanged places: every rule keeps its
    /// value for the same real-world combination.
    void ExchangeArgValues(int AArg, int AVal1, int AVal2);
    /// After values AVal1 and AVal2 of the function's own scale exchanged places: every rule's
    /// interval names the same values. A rule whose interval the exchange would tear apart is no
    /// longer entered, so that it is derived anew.
    void ExchangeFunctionValues(int AVal1, int AVal2);
    void SetAllEntered(bool AEntered);
    /// Marks as entered every non-entered rule (AAll) or only the single-valued ones.
    void SetRulesEntered(bool AAll);
    /// After the function's own scale was reversed.
    void ReverseClass();
    /// After input AIdx's scale was reversed; an invalid AIdx is ignored.
    void ReverseAttr(int AIdx);
    /// AFirstFastest: the table is ordered with the first argument varying fastest (the legacy
    /// interchange order); false restores the standard order (last argument fastest).
    void SortRules(bool AFirstFastest);
    bool FirstFastest() const { return FFirstFastest; }
    /// Keeps consistency state, derived rules and weights up to date after a change of rules.
    void UpdateFunction(bool AFreeze);
    /// Derives every non-entered rule by monotonicity from the entered ones.
    void UpdateValues();

    // --- Evaluation ---

    /// Evaluates option values (one per argument, in the option value encoding) to an option
    /// value: the union of the intervals of all matching rules, "" when that is the whole scale
    /// or no rule matches.
    QString Evaluate(const TStrList& ArgVal) const;
    QString Evaluate(const QStringList& ArgVal) const;
    /// The core of Evaluate: args[0..n-1] are the argument values. Fills AResult with the union
    /// and returns true when it covers the whole scale (the value is undefined).
    bool EvaluateSet(const QStringView* args, int n, TByteSet& AResult) const;
    bool EvaluateSet(const QStringView* args, int n, TValueBits& AResult) const;
    /// When every argument is a single value within its scale: the index of the one matching
    /// rule, with its interval in ALow and AHigh. Otherwise -1.
    int EvaluateCrisp(const QStringView* args, int n, int& ALow, int& AHigh) const;

    // --- Summaries ---

    /// Mean determinedness of the rules: 1 fully determined, 0 entirely undefined. A function
    /// whose own scale has a single value counts as fully determined.
    double Determined() const;
    QString FunctClassDistr() const;
    QString FunctString() const;
    QString FunctStatus() const;

    // --- Consistency and other analyses (LumoFunctionAnalysis.cpp, over FunctionAnalysis.h) ---

    bool RuleIsConsistentWith(int i, int j) const;
    bool RuleIsConsistent(int i) const;
    bool IsConsistent() const;
    intarray RuleInconsistentWith(int i) const;
    int CountInconsistentRules() const;
    /// For every rule, whether RuleIsConsistent holds; linear in the table size, for views that
    /// mark the inconsistent rules of a large table.
    std::vector<bool> ConsistentRules() const;
    bool ArgAffects(int a) const;
    bool ArgValuePairEqual(int a, int v1, int v2) const;
    void FunctionStatusReport(TStrList& ARpt) const;
    static void ComplexRules(const TLumoFunction* AFunct, int AClass, TStrList& AList,
                             const TLumoSettings* ASettings);
    TActualScaleOrder ArgActualOrder(int a) const;
    bool IsActuallyMonotone() const;
    bool ArgIsSymmetricWith(int i, int j) const;
    bool ArgIsSymmetric(int i) const;
    bool IsSymmetric() const;
    double ArgSymmetricity(int a) const;

    // --- Weights (LumoWeights.cpp, over FunctionWeights.h) ---

    void CalcActualWeights(bool All);
    void CalcWeightKN(bool All);
    double Weighted(int ARule) const;
    double WeightedActual(int ARule) const;
    int WeightVal(int ARule) const;
    void UpdateWeightValBounded(bool FExistingBounds);
    void UpdateWeightVal();
    int LinCount(bool AAll, bool AStrict) const;
    double LinDistance(bool AAll) const;
    TRuleArray2 Projection2(const QString& AProj) const;
    TRuleArray1 Projection1(const QString& AProj) const;
    TRuleArray1 ProjSum(int AIdx, bool All) const;

    // --- Text form (FunctionText.cpp) ---

    /// Clears S and writes the decision-rule text of the function as the settings shape it
    /// (value form, all or entered rules, interval form). Does nothing without an attribute.
    void SaveToStringList(QStringList& S, const TLumoSettings& FSettings) const;
    /// The same text written whole to a file in the 8-bit code page, lines ended by CR LF.
    void SaveToFile(const QString& FN, const TLumoSettings& FSettings) const;
    /// The same text as the clipboard carries it: every line followed by CR LF.
    QString SaveToClipboardText(const TLumoSettings& FSettings) const;
    /// Sets rules from the lines of a decision-rule text; unusable lines are skipped. Loaded is
    /// the number of rules set, Changed how many of them changed. ASkipped, when given, receives
    /// the 0-based indices of the lines that looked like rule lines (a non-blank first column)
    /// but were skipped.
    void LoadFromStringList(const QStringList& S, const TLumoSettings& FSettings, int& Loaded,
                            int& Changed, intarray* ASkipped = nullptr);
    /// Reads a text file (UTF-8 or the 8-bit code page) and loads its lines.
    void LoadFromFile(const QString& FN, const TLumoSettings& FSettings, int& Loaded, int& Changed,
                      intarray* ASkipped = nullptr);
    /// Loads the lines of a clipboard text.
    void LoadFromClipboardText(const QString& AText, const TLumoSettings& FSettings, int& Loaded,
                               int& Changed);
    /// The compact one-line rule string; empty without an attribute.
    QString GetAsRuleString() const;
    /// Clears every rule, then sets the rules named in RStr; returns the number of unusable
    /// tokens, or -1 without an attribute.
    int SetAsRuleString(const QString& RStr);

protected:
    /// The preference direction of argument AArg: +1 ascending, -1 descending, 0 unordered.
    int ArgDirection(int AArg) const;
    void CheckRule(int ARule) const;
    void CheckArg(int AArg) const;

    // Weight state, written by the weight computations.
    double FFunctK = 0.0;
    double FFunctN = 0.0;
    int FKNState = 0;
    bool FUseWeights = false;
    bool FRecalcWeights = false;

private:
    friend class TRuleSweep;
    void ComputeStrides();
    /// Rebuilds the table for new argument sizes; AMap gives for each new rule the old rule whose
    /// value it keeps, or -1 for a new undefined rule.
    template <class MapFn> void Rebuild(const intarray& ANewSizes, MapFn AMap);
    void ResizeWeightArrays();

    TLumoAttribute* FAttribute = nullptr; // not owned
    intarray FArgSizes;
    intarray FStrides; // index distance of one step in each argument
    intarray FLow;
    intarray FHigh;
    std::vector<std::uint8_t> FEntered;
    bool FFirstFastest = false;
    bool FUseConsist = true;
    int FRounding = 0;
    int FCstState = 0;
};

} // namespace lumo

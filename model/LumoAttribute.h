#pragma once
// The attribute tree: attributes with their inputs, scale, function and the values of all
// options; option value encoding, bottom-up evaluation, linked attributes and the plus/minus-1
// analysis.
//
// Option values are texts of value codes (the character 48 + value index per member, ascending;
// "*" any value; "" undefined). In memory each attribute keeps one 32-bit cell per option: a
// value of at most one character is the character itself, longer values are kept once in a pool
// of the attribute. Every accessor speaks the text form.

#include "base/Utils.h"
#include "model/LumoObject.h"

#include <QHash>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lumo {

class TLumoAttribute;
class TLumoDiscreteScale;
class TLumoFunction;
class TLumoScale;
class TStrList;

using TLumoAttributeList = TLumoTypedList<TLumoAttribute>;

/// Function tables of up to this many rules are made without a question.
inline constexpr int SmallTableRules = 200;
/// Function tables of more rules than this are not made in the editor; between the two limits
/// the user is asked first. (TLumoFunction::MaxRuleCount bounds what fits in memory at all.)
inline constexpr int MaxTableRules = 1000;

/// How the rule table a new function would have compares with those limits.
enum TTableSize {
    tsNone,     ///< the attribute cannot have a function
    tsSmall,    ///< up to SmallTableRules rules
    tsLarge,    ///< up to MaxTableRules rules: ask first
    tsTooLarge, ///< more: refuse
};

/// A filter over attributes.
using TAttributeCondition = std::function<bool(const TLumoAttribute*)>;

/// The option values of one attribute, option k at entry k. Texts are kept compactly.
class TOptionValues {
public:
    int Count() const { return static_cast<int>(FCells.size()); }
    /// Entry idx, "" beyond the end.
    QString Get(int idx) const;
    /// Writes entry idx, padding with "" as needed.
    void Set(int idx, const QString& value);
    void Insert(int idx, const QString& value);
    void Delete(int idx);
    void Exchange(int i, int j);
    /// Pads with "" to at least n entries.
    void Pad(int n);
    void Clear();
    QStringList Texts() const;
    /// The same stored form: equal cells over equal pools (equal lists may also be stored
    /// differently, so unequal does not mean different texts).
    bool operator==(const TOptionValues& AOther) const {
        return FCells == AOther.FCells && FPool == AOther.FPool;
    }

    /// The raw cell of entry idx (0 beyond the end) and its text as a view; buf holds a one
    /// character value.
    std::uint32_t Cell(int idx) const {
        return idx >= 0 && idx < Count() ? FCells[static_cast<size_t>(idx)] : 0;
    }
    QStringView View(std::uint32_t cell, char16_t& buf) const;
    std::uint32_t CellOf(const QString& value);
    std::uint32_t CellOfChars(const char16_t* chars, int n);
    /// The cell of the value whose members are the bits of AMask (values 0..63).
    std::uint32_t CellOfMask(std::uint64_t AMask);
    void SetCell(int idx, std::uint32_t cell);
    /// Appends a cell as the last entry.
    void AppendCell(std::uint32_t cell) { FCells.push_back(cell); }

private:
    static constexpr std::uint32_t PoolBase = 0x10000;
    std::vector<std::uint32_t> FCells;
    std::vector<QString> FPool;
    QHash<QString, std::uint32_t> FPoolIndex;
    QHash<quint64, std::uint32_t> FMaskCells;
};

/// A node of the attribute tree.
class TLumoAttribute : public TLumoObject {
public:
    explicit TLumoAttribute(const QString& AName = QString(), const QString& ADesc = QString());
    ~TLumoAttribute() override;
    QString ClassName() const override { return QStringLiteral("TLumoAttribute"); }

    /// Frees the inputs with their subtrees, the function and the scale; empties the values.
    void Clear();

    // --- Structure ---

    int InpCount() const;
    TLumoAttribute* Inputs(int idx) const;
    TLumoAttribute* Parent() const { return FParent; } // not owned
    void SetParent(TLumoAttribute* AParent) { FParent = AParent; }
    TLumoAttribute* Link() const { return FLink; } // not owned
    void SetLink(TLumoAttribute* ALink) { FLink = ALink; }
    bool IsBasic() const { return InpCount() == 0; }
    bool IsAggregate() const { return !IsBasic(); }
    bool IsRoot() const { return FParent == nullptr; }
    int Level() const;
    TLumoAttribute* Right() const;
    QString ParentPath() const;
    QString TreeIndent() const;
    int InpIndex(const TLumoAttribute* AAtr) const;
    /// AAtr is an ancestor of this attribute.
    bool Affects(const TLumoAttribute* AAtr) const;
    /// This attribute is an ancestor of AAtr.
    bool Depends(const TLumoAttribute* AAtr) const;

    /// Appends AAtt (taking ownership) and becomes its parent; does nothing for none.
    void AddAttribute(TLumoAttribute* AAtt);
    void AddAttribute(std::unique_ptr<TLumoAttribute> AAtt) { AddAttribute(AAtt.release()); }
    /// Inserts AAtt (taking ownership) at Idx and becomes its parent.
    void InsertAttribute(int Idx, TLumoAttribute* AAtt);
    /// Frees the function and all inputs; the attribute becomes basic.
    void DeleteChildren();
    void DeleteChild(int Idx);
    void DeleteChild(TLumoAttribute* AAtt);
    /// Takes an input out without freeing it; the caller owns it. Its parent stays set.
    TLumoAttribute* RemoveChild(int Idx);
    TLumoAttribute* RemoveChild(TLumoAttribute* AAtt);
    /// Replaces input Idx by AAtt (taking ownership, becoming its parent); returns the old input,
    /// now owned by the caller.
    TLumoAttribute* ReplaceChild(int Idx, TLumoAttribute* AAtt);
    void MoveChildUp(int Idx);
    void MoveChildDown(int Idx);
    void MoveChildUp(TLumoAttribute* AAtt) { MoveChildUp(InpIndex(AAtt)); }
    void MoveChildDown(TLumoAttribute* AAtt) { MoveChildDown(InpIndex(AAtt)); }

    void CollectInputs(TLumoAttributeList& AList, const TAttributeCondition& ACond) const;
    void CollectBasic(TLumoAttributeList& AList) const;
    void CollectNonLinkedBasic(TLumoAttributeList& AList) const;
    void CollectAggregate(TLumoAttributeList& AList) const;

    // --- Scale and function ---

    TLumoScale* Scale() const { return FScale.get(); }
    /// The scale when it is discrete, otherwise none.
    TLumoDiscreteScale* DiscreteScale() const;
    /// Replaces the scale (the old one is freed).
    void SetScale(std::unique_ptr<TLumoScale> AScale);
    /// Hands the scale to the caller.
    std::unique_ptr<TLumoScale> TakeScale();
    TLumoFunction* Funct() const { return FFunction.get(); }
    /// Replaces the function (the old one is freed).
    void SetFunct(std::unique_ptr<TLumoFunction> AFunct);
    std::unique_ptr<TLumoFunction> TakeFunct();
    /// Replaces the function by a new one with the full rule table over the current inputs
    /// (TLumoFunction::SetAttribute) and returns it.
    TLumoFunction* CreateFunct();
    /// Detaches and frees the function.
    void FreeFunctions();

    bool AffectsFunction() const;
    bool CanCreateFunction() const;
    bool CanUseWeights() const;
    /// Number of rules a function would have, -1 when it cannot have one; saturates at INT_MAX.
    int FunctionSize() const;
    /// FunctionSize against SmallTableRules and MaxTableRules.
    TTableSize TableSize() const;

    /// Takes the scale away with what rests on it: the own function and option values, and the
    /// parent's function and option values (unless the parent is the model's root).
    void RemoveScale();
    /// Gives the attribute a copy of AScale (none: RemoveScale). A scale that is not Compatible
    /// with the old one also frees the tables made for the old one: the own function and the
    /// parent's function with the parent's values. Option members the new scale does not have
    /// are dropped (a value left empty is undefined). Nothing happens for the own scale.
    void ChangeScale(const TLumoScale* AScale);
    /// Reverses the scale (TLumoScale::Reverse) and remaps everything that names its values by
    /// index: the own option values, the own function's rule values and the parent function's
    /// argument. Every option and rule keeps its meaning. Nothing happens without a scale.
    void ReverseScale();

    // --- Option values ---

    /// Number of stored option values.
    int OptionCount() const { return FOptions.Count(); }
    const TOptionValues& Options() const { return FOptions; }
    TOptionValues& Options() { return FOptions; }
    QString OptVal(int AOpt) const { return FOptions.Get(AOpt); }
    /// Within the list replaces; beyond it a non-empty value pads, an empty one is ignored.
    void SetOptVal(int AOpt, const QString& AVal);
    int OptValue(int AOpt) const;
    int GetOptValue(int AOpt) const { return OptValue(AOpt); }
    void SetOptValue(int AOpt, int AVal);
    TByteSet OptValues(int AOpt) const;
    void SetOptValues(int AOpt, const TByteSet& AVal);
    intarray OptValueArray(int AOpt) const;
    void InsertOption(int Idx);
    void DeleteOption(int Idx);
    /// Forgets all option values.
    void ClearOptions();
    /// Pads to max(FIdx, TIdx) + 1 entries, then exchanges the two.
    void ExchangeOption(int FIdx, int TIdx);
    /// After a value was inserted at Idx into the scale.
    void InsertScaleValue(int Idx);
    /// After value Idx was deleted from the scale.
    void DeleteScaleValue(int Idx);
    /// After the scale was reversed: every member v becomes Count - 1 - v.
    void ReverseScaleValues();
    /// After scale values Idx1 and Idx2 exchanged places: exchanges the members.
    void ExchangeScaleValues(int Idx1, int Idx2);

    // --- Evaluation ---

    void EvalOpt(int AOpt);
    void EvalOpts(int AOpt);
    void Evaluate(int OptCount);
    /// Evaluate for the options AFrom..ATo - 1 only (the value list is padded to ATo entries).
    void EvaluateRange(int AFrom, int ATo);
    /// (value, attribute) pairs: this attribute, then every attribute that feeds it.
    void GetOptVector(int AOpt, TStrList& AList) const;
    static void SetOptVector(int AOpt, const TStrList& AList);
    /// The plus/minus-1 analysis of option AOpt (see LumoAttribute.cpp).
    void Sensitivity(int AOpt, TStrList& AVal, TStrList& ALow, TStrList& AHigh);

    // Value code helpers.
    static QChar ValueChar(int AVal) { return QChar(static_cast<char16_t>(48 + AVal)); }
    static int CharValue(QChar c) { return static_cast<int>(c.unicode()) - 48; }

private:
    /// EvalOpt for the options AFrom..ATo - 1.
    void EvalRange(int AFrom, int ATo);

    std::unique_ptr<TLumoAttributeList> FInputs; // owning; absent while basic
    TLumoAttribute* FParent = nullptr;           // not owned
    TLumoAttribute* FLink = nullptr;             // not owned
    std::unique_ptr<TLumoScale> FScale;
    std::unique_ptr<TLumoFunction> FFunction;
    TOptionValues FOptions;
    bool FEvaluating = false; // guards evaluation against link cycles
};

/// The names from the attribute's top-level attribute down to it, joined by "/" (the model's
/// root is left out): how lumo-cli names attributes.
QString AttributePath(const TLumoAttribute* AAtt);

} // namespace lumo

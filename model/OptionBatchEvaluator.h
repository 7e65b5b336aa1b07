#pragma once
// One thread's share of a batch evaluation: a copy of the model, the values of the table's cell
// texts, and the evaluation of options given as rows of value cells, by index where the values
// allow it and as the model evaluates its options otherwise.

#include "model/LumoModel.h"
#include "model/OptionBatchText.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lumo {

class TLumoAttribute;

namespace batch {

/// Evaluates options given as rows of cells, one cell per attribute of the model in pre-order
/// (its place), on its own copy of the model. The model's objects are made and freed on the
/// thread that makes and frees the evaluator; Value and Evaluate may run on another one.
class TOptionBatchEvaluator {
public:
    /// AColumns gives, per column of the table, the place of the attribute it names or -1;
    /// AStored whether the column's values are written into that attribute (a basic, not linked
    /// one). AOutputs are the places of the attributes written out, in order.
    TOptionBatchEvaluator(std::unique_ptr<TLumoModel> ACopy, const std::vector<int>& AColumns,
                          const std::vector<bool>& AStored, const std::vector<int>& AOutputs,
                          bool ATableUtf8);
    ~TOptionBatchEvaluator();

    /// Attributes of the model, the length of a row.
    size_t Places() const { return FAll.size(); }
    /// How many combinations of basic values Evaluate numbers (0 when it numbers none).
    size_t Combinations() const {
        return FCombined && !FOutputs.empty() ? FKnown.size() / FOutputs.size() : 0;
    }
    /// The copy's attributes written out, in order, and their places.
    const std::vector<TLumoAttribute*>& Outputs() const { return FOutputs; }
    int OutputPlace(size_t AOutput) const { return FOutputPlaces[AOutput]; }
    TTableText& Text() { return FText; }

    /// The place column AColumn writes its values to, or -1. Of several columns of one
    /// attribute only the last writes, as the last one's value (given or not) is what the import
    /// leaves.
    int Target(size_t AColumn) const { return FTargetOf[AColumn]; }
    /// Whether column AColumn names an attribute, so that its cells must give values.
    bool Reads(size_t AColumn) const { return FColumns[AColumn] != nullptr; }
    /// The value a cell text of column AColumn gives, as the import stores it; false when it
    /// gives none. AEnd is the end of the bytes the text lies in.
    [[gnu::always_inline]] bool Value(size_t AColumn, std::string_view AText, const char* AEnd,
                                      std::uint32_t& ACell) {
        bool valid = false;
        if (FCells[AColumn].Find(AText, AEnd, ACell, valid))
            return valid;
        return NewValue(AColumn, AText, AEnd, ACell);
    }

    /// The text of a value of the attribute at APlace, as the copy holds it, and back: a set of
    /// values is held under a number of the copy's own.
    QString ValueText(int APlace, std::uint32_t ACell) const;
    std::uint32_t CellOf(int APlace, const QString& AValue);

    /// The cell of any value ("*"), what an empty cell gives.
    static constexpr std::uint32_t AnyValue = u'*';
    /// Most rows one Evaluate takes.
    static constexpr int MaxRows = 2048;
    /// No combination of basic values: the row's values are not all single ones.
    static constexpr std::uint32_t NoCombination = 0xFFFFFFFFu;
    /// Evaluates ACount rows, at most MaxRows (their value-carrying places set, the others
    /// anything): writes each
    /// row's output values to AOutputs (ACount rows of Outputs().size() cells) and, when AKeys is
    /// given, the number of its combination of basic values or NoCombination. Rows of one
    /// combination have the same outputs. The outputs are the cells the option export writes
    /// (see TLumoOptData::ExportedCell).
    void Evaluate(std::uint32_t* ARows, int ACount, std::uint32_t* AOutputs, std::uint32_t* AKeys);

private:
    struct TIndexedFunction;

    bool NewValue(size_t AColumn, std::string_view AText, const char* AEnd, std::uint32_t& ACell);
    bool RestsOn(const TLumoAttribute* AAtt, std::vector<int>& APlaces) const;
    void MarkAnyValues(const std::uint32_t* ARows, int ACount, std::uint32_t* AOutputs) const;
    bool Combination(const std::uint32_t* ARow, std::uint32_t& AKey) const {
        AKey = 0;
        for (size_t b = 0; b < FBasics.size(); ++b) {
            const std::uint32_t v = ARow[FBasics[b]] - 48;
            if (v >= FBasicRadix[b])
                return false;
            AKey = AKey * FBasicRadix[b] + v;
        }
        return true;
    }
    bool EvaluateIndexed(std::uint32_t* ARow);
    std::uint32_t Find(const TIndexedFunction& AFunction, const std::uint32_t* ARow);
    void EvaluateGenerally(const std::vector<int>& ARows, std::uint32_t* ACells);

    std::unique_ptr<TLumoModel> FCopy;
    TTableText FText;
    TOptDataType FType;
    std::vector<TLumoAttribute*> FAll;     // the copy's attributes in pre-order: their places
    std::vector<TLumoAttribute*> FColumns; // per table column, the attribute it names
    std::vector<int> FTargetOf;            // per column, the place it writes, or -1
    std::vector<int> FBasics;              // the places of the value-carrying attributes
    std::vector<TCellValues> FCells;       // per column
    std::vector<TLumoAttribute*> FOutputs;
    std::vector<int> FOutputPlaces;
    // Per aggregate output that can be any value: its index and the value-carrying places its
    // result rests on (an empty result is any value when all of them are defined).
    std::vector<std::pair<size_t, std::vector<int>>> FMayBeAny;
    std::vector<TIndexedFunction> FFunctions; // inputs before the attributes they feed
    bool FIndexed = false;
    std::vector<std::uint32_t> FBasicRadix; // per value-carrying attribute, its scale's size
    bool FCombined = false;
    std::vector<std::uint32_t> FKnown; // per combination, its outputs (Unknown before found)
    std::vector<int> FGeneral;
};

} // namespace batch
} // namespace lumo

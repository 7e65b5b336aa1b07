#include "model/OptionBatchEvaluator.h"

#include "model/LumoAttribute.h"
#include "model/LumoScale.h"
#include "model/OptionTable.h"

#include <algorithm>

namespace lumo::batch {

namespace {

// Functions of more rules are evaluated the general way: their table would not pay.
constexpr qsizetype MaxIndexedRules = qsizetype(1) << 22;
// Combinations of basic values whose outputs are kept, one slot each.
constexpr qsizetype MaxCombinations = qsizetype(1) << 16;
constexpr std::uint32_t Unknown = 0xFFFFFFFFu;

} // namespace

/// An aggregate attribute evaluated by index: its value for single values of its inputs, looked
/// up by the inputs' value indices and found the first time by the attribute's own evaluation.
struct TOptionBatchEvaluator::TIndexedFunction {
    TLumoAttribute* Att = nullptr;
    int Place = 0;
    std::vector<int> InputPlaces;
    std::vector<std::uint32_t> Radix;   // the number of values of each input
    std::vector<std::uint32_t> Results; // by rule, Unknown until found
};

TOptionBatchEvaluator::TOptionBatchEvaluator(std::unique_ptr<TLumoModel> ACopy,
                                             const std::vector<int>& AColumns,
                                             const std::vector<bool>& AStored,
                                             const std::vector<int>& AOutputs, bool ATableUtf8)
    : FCopy(std::move(ACopy)), FText(ATableUtf8), FType(FCopy->Settings().OptDataType()) {
    FCopy->LinkAttributes();
    FCopy->ForEachAttribute([this](TLumoAttribute* att) { FAll.push_back(att); });
    auto placeOf = [this](const TLumoAttribute* AAtt) {
        return static_cast<int>(std::find(FAll.begin(), FAll.end(), AAtt) - FAll.begin());
    };
    for (size_t c = 0; c < AColumns.size(); ++c) {
        FColumns.push_back(AColumns[c] >= 0 ? FAll[static_cast<size_t>(AColumns[c])] : nullptr);
        FTargetOf.push_back(AColumns[c] >= 0 && AStored[c] ? AColumns[c] : -1);
    }
    for (size_t c = 0; c < FTargetOf.size(); ++c)
        for (size_t later = c + 1; later < FTargetOf.size() && FTargetOf[c] >= 0; ++later)
            if (FTargetOf[later] == FTargetOf[c])
                FTargetOf[c] = -1;
    for (TLumoAttribute* att : FAll)
        if (att->IsBasic() && att->Link() == nullptr)
            FBasics.push_back(placeOf(att));
    FCells.resize(AColumns.size());
    for (const int o : AOutputs) {
        FOutputs.push_back(FAll[static_cast<size_t>(o)]);
        FOutputPlaces.push_back(o);
        std::vector<int> places;
        if (FOutputs.back()->IsAggregate() && RestsOn(FOutputs.back(), places)) {
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            FMayBeAny.emplace_back(FOutputs.size() - 1, std::move(places));
        }
    }

    // Evaluation by index needs a tree without links and functions of a size worth a table;
    // otherwise every option goes the general way.
    bool indexed = true;
    for (TLumoAttribute* att : FAll)
        indexed = indexed && att->Link() == nullptr;
    for (auto it = FAll.rbegin(); indexed && it != FAll.rend(); ++it) {
        TLumoAttribute* att = *it;
        if (att->IsBasic())
            continue;
        TIndexedFunction f;
        f.Att = att;
        f.Place = placeOf(att);
        qsizetype rules = 1;
        for (int i = 0; i < att->InpCount(); ++i) {
            const TLumoScale* scale = att->Inputs(i)->Scale();
            const int radix = scale != nullptr ? scale->Count() : 0;
            f.InputPlaces.push_back(placeOf(att->Inputs(i)));
            f.Radix.push_back(static_cast<std::uint32_t>(radix));
            rules *= std::max(radix, 1);
        }
        indexed = rules <= MaxIndexedRules;
        f.Results.assign(static_cast<size_t>(rules), Unknown);
        FFunctions.push_back(std::move(f));
    }
    if (!indexed)
        FFunctions.clear();
    FIndexed = indexed;
    // When the basic values are few, an option's outputs are found once per combination.
    qsizetype combinations = 1;
    for (const int b : FBasics) {
        const TLumoScale* scale = FAll[static_cast<size_t>(b)]->Scale();
        const int radix = scale != nullptr ? scale->Count() : 0;
        FBasicRadix.push_back(static_cast<std::uint32_t>(std::max(radix, 1)));
        combinations *= std::max(radix, 1);
        indexed = indexed && radix > 0;
    }
    FCombined = indexed && combinations <= MaxCombinations;
    if (FCombined)
        FKnown.assign(static_cast<size_t>(combinations) * FOutputs.size(), Unknown);
}

TOptionBatchEvaluator::~TOptionBatchEvaluator() = default;

bool TOptionBatchEvaluator::RestsOn(const TLumoAttribute* AAtt, std::vector<int>& APlaces) const {
    // As the option export decides it: the values below the attribute, through links, and no
    // aggregate on the way without a function.
    if (AAtt->IsBasic()) {
        const TLumoAttribute* source = AAtt->Link() != nullptr ? AAtt->Link() : AAtt;
        if (source != AAtt && source->IsAggregate())
            return RestsOn(source, APlaces);
        APlaces.push_back(
            static_cast<int>(std::find(FAll.begin(), FAll.end(), source) - FAll.begin()));
        return true;
    }
    if (AAtt->Funct() == nullptr)
        return false;
    for (int i = 0; i < AAtt->InpCount(); ++i)
        if (!RestsOn(AAtt->Inputs(i), APlaces))
            return false;
    return true;
}

void TOptionBatchEvaluator::MarkAnyValues(const std::uint32_t* ARows, int ACount,
                                          std::uint32_t* AOutputs) const {
    const size_t places = FAll.size();
    const size_t outputs = FOutputs.size();
    for (const auto& [output, below] : FMayBeAny)
        for (int k = 0; k < ACount; ++k) {
            std::uint32_t& out = AOutputs[static_cast<size_t>(k) * outputs + output];
            if (out != 0)
                continue;
            const std::uint32_t* row = ARows + static_cast<size_t>(k) * places;
            if (std::all_of(below.begin(), below.end(),
                            [row](int APlace) { return row[APlace] != 0; }))
                out = AnyValue;
        }
}

bool TOptionBatchEvaluator::NewValue(size_t AColumn, std::string_view AText, const char* AEnd,
                                     std::uint32_t& ACell) {
    QString value;
    const bool valid =
        TLumoOptData::CellValue(FColumns[AColumn], FText.Decode(AText), FType, value);
    ACell = valid && FTargetOf[AColumn] >= 0
                ? FAll[static_cast<size_t>(FTargetOf[AColumn])]->Options().CellOf(value)
                : 0;
    FCells[AColumn].Add(AText, AEnd, ACell, valid);
    return valid;
}

QString TOptionBatchEvaluator::ValueText(int APlace, std::uint32_t ACell) const {
    char16_t one = 0;
    return FAll[static_cast<size_t>(APlace)]->Options().View(ACell, one).toString();
}

std::uint32_t TOptionBatchEvaluator::CellOf(int APlace, const QString& AValue) {
    return FAll[static_cast<size_t>(APlace)]->Options().CellOf(AValue);
}

void TOptionBatchEvaluator::Evaluate(std::uint32_t* ARows, int ACount, std::uint32_t* AOutputs,
                                     std::uint32_t* AKeys) {
    const size_t places = FAll.size();
    const size_t outputs = FOutputs.size();
    FGeneral.clear();
    for (int k = 0; k < ACount; ++k) {
        std::uint32_t* row = ARows + static_cast<size_t>(k) * places;
        std::uint32_t* out = AOutputs + static_cast<size_t>(k) * outputs;
        std::uint32_t key = NoCombination;
        if (FCombined && Combination(row, key)) {
            // A known combination needs no evaluation at all.
            std::uint32_t* known = FKnown.data() + static_cast<size_t>(key) * outputs;
            if (outputs == 0 || known[0] == Unknown) {
                if (!EvaluateIndexed(row)) {
                    FGeneral.push_back(k);
                    continue;
                }
                for (size_t o = 0; o < outputs; ++o)
                    known[o] = row[FOutputPlaces[o]];
            }
            std::copy(known, known + outputs, out);
        } else if (FIndexed && EvaluateIndexed(row)) {
            for (size_t o = 0; o < outputs; ++o)
                out[o] = row[FOutputPlaces[o]];
        } else {
            FGeneral.push_back(k);
            continue;
        }
        if (AKeys != nullptr)
            AKeys[k] = key;
    }
    if (!FGeneral.empty())
        EvaluateGenerally(FGeneral, ARows);
    for (const int k : FGeneral) {
        const std::uint32_t* row = ARows + static_cast<size_t>(k) * places;
        std::uint32_t* out = AOutputs + static_cast<size_t>(k) * outputs;
        for (size_t o = 0; o < outputs; ++o)
            out[o] = row[FOutputPlaces[o]];
        if (AKeys != nullptr)
            AKeys[k] = NoCombination;
    }
    MarkAnyValues(ARows, ACount, AOutputs);
}

bool TOptionBatchEvaluator::EvaluateIndexed(std::uint32_t* ARow) {
    // The aggregates from the single values below them; false when a value is not a single one
    // (a set, any value, undefined), which only the general evaluation takes.
    for (TIndexedFunction& f : FFunctions) {
        size_t rule = 0;
        for (size_t i = 0; i < f.InputPlaces.size(); ++i) {
            const std::uint32_t v = ARow[f.InputPlaces[i]] - 48;
            if (v >= f.Radix[i])
                return false;
            rule = rule * f.Radix[i] + v;
        }
        std::uint32_t& result = f.Results[rule];
        if (result == Unknown)
            result = Find(f, ARow);
        ARow[f.Place] = result;
    }
    return true;
}

std::uint32_t TOptionBatchEvaluator::Find(const TIndexedFunction& AFunction,
                                          const std::uint32_t* ARow) {
    // The attribute's own evaluation of one combination of its inputs' values, in a place past
    // every option of the copy's batches.
    constexpr int spare = MaxRows;
    for (const int input : AFunction.InputPlaces) {
        TOptionValues& values = FAll[static_cast<size_t>(input)]->Options();
        values.Pad(spare + 1);
        values.SetCell(spare, ARow[input]);
    }
    AFunction.Att->Options().Pad(spare + 1);
    AFunction.Att->EvalOpt(spare);
    return AFunction.Att->Options().Cell(spare);
}

void TOptionBatchEvaluator::EvaluateGenerally(const std::vector<int>& ARows,
                                              std::uint32_t* ACells) {
    // Options with other than single values, evaluated on the copy as the model evaluates its
    // options.
    const size_t places = FAll.size();
    const int g = static_cast<int>(ARows.size());
    for (const int b : FBasics) {
        TOptionValues& values = FAll[static_cast<size_t>(b)]->Options();
        values.Pad(g);
        for (int j = 0; j < g; ++j)
            values.SetCell(j, ACells[static_cast<size_t>(ARows[static_cast<size_t>(j)]) * places +
                                     static_cast<size_t>(b)]);
    }
    FCopy->Root()->EvaluateRange(0, g);
    for (size_t a = 0; a < places; ++a) {
        const TOptionValues& values = FAll[a]->Options();
        for (int j = 0; j < g; ++j)
            ACells[static_cast<size_t>(ARows[static_cast<size_t>(j)]) * places + a] =
                values.Cell(j);
    }
}

} // namespace lumo::batch

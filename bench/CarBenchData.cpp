/*
 * Builds the car benchmark model from the car table file and generates random option tables over
 * its six inputs. CarModel puts a "car" attribute with the four classes under the root and adds
 * one child per entry of Inputs(), in table column order. It then reads each comma-separated row,
 * turns its first six cells into a mixed-radix rule index and its seventh into a class index, and
 * enters that class as the rule's value. CarOptionTable draws all option values from a fixed-seed
 * generator before writing, so the three layouts of one size list the same options.
 */
#include "bench/CarBenchData.h"

#include "base/Errors.h"
#include "model/LumoMod.h"

#include <QFile>
#include <array>
#include <vector>

namespace lumo::bench {

namespace {

// One input: its attribute name and its value names. A value's position in Values is both its
// index on the scale and its digit in rule numbers.
struct TInput {
    const char* Name;
    std::vector<const char*> Values;
};

// The inputs in the table's column order, values in the order the rows run through them.
const std::array<TInput, 6>& Inputs() {
    // Built on the first call. CarModel relies on this order matching the table's columns and on
    // each Values order for rule numbering.
    static const std::array<TInput, 6> inputs{{
        {"buying", {"vhigh", "high", "med", "low"}},
        {"maint", {"vhigh", "high", "med", "low"}},
        {"doors", {"2", "3", "4", "5more"}},
        {"persons", {"2", "4", "more"}},
        {"lug_boot", {"small", "med", "big"}},
        {"safety", {"low", "med", "high"}},
    }};
    return inputs;
}

// Class names in scale order: a row's last cell is looked up here, so "unacc" is value 0 and
// "vgood" value 3.
const std::vector<const char*> Classes{"unacc", "acc", "good", "vgood"};

// Linear search by exact, case-sensitive byte comparison. It returns -1 when the name is absent,
// and every caller treats that as a file that is not the car table.
int IndexOf(const std::vector<const char*>& AValues, const QByteArray& AName) {
    for (size_t i = 0; i < AValues.size(); ++i)
        if (AName == AValues[i])
            return static_cast<int>(i);
    return -1;
}

// One scale value per name, in the given order, so scale value i is AValues[i].
std::unique_ptr<TLumoDiscreteScale> Scale(const std::vector<const char*>& AValues) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const char* v : AValues)
        scale->AddValue(QString::fromLatin1(v));
    return scale;
}

} // namespace

std::unique_ptr<TLumoModel> CarModel(const QString& ACarData) {
    QFile file(ACarData);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot read \"%1\"").arg(ACarData));
    auto model = std::make_unique<TLumoModel>();
    model->SetName(QStringLiteral("Car"));
    auto* car = new TLumoAttribute(QStringLiteral("car"));
    car->SetScale(Scale(Classes));
    model->Root()->AddAttribute(car);
    // Children are added in Inputs() order, so function argument a is table column a.
    for (const TInput& input : Inputs()) {
        auto* att = new TLumoAttribute(QString::fromLatin1(input.Name));
        att->SetScale(Scale(input.Values));
        car->AddAttribute(att);
    }
    // Created only after all six inputs exist, so its rule count covers all of them: 4*4*4*3*3*3 =
    // 1,728.
    TLumoFunction* funct = car->CreateFunct();
    // The table is not monotone in persons: its rules are taken as they are.
    funct->SetUseConsist(false);
    int rows = 0;
    while (!file.atEnd()) {
        // Blank lines, such as a trailing newline, are skipped and not counted.
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cells = line.split(',');
        // Six inputs plus the class; any other cell count rejects the file.
        if (cells.size() != 7)
            throw ELumoError(QStringLiteral("\"%1\" is not the car table").arg(ACarData));
        // Example: "low,low,5more,more,big,high" has digits 3,3,3,2,2,2. The loop builds
        // ((((3*4+3)*4+3)*3+2)*3+2)*3+2 = 1727, the last rule, while the all-first-values row
        // gives rule 0.
        int rule = 0;
        for (size_t a = 0; a < Inputs().size(); ++a) {
            const int v = IndexOf(Inputs()[a].Values, cells[static_cast<qsizetype>(a)]);
            if (v < 0)
                throw ELumoError(QStringLiteral("\"%1\" is not the car table").arg(ACarData));
            // The first input varies slowest in the rule table.
            rule = rule * static_cast<int>(Inputs()[a].Values.size()) + v;
        }
        const int c = IndexOf(Classes, cells[6]);
        if (c < 0)
            throw ELumoError(QStringLiteral("\"%1\" is not the car table").arg(ACarData));
        // Entered as an exact class (low = high = c). A repeated row writes the same rule again
        // but is still counted.
        funct->SetRuleValue(rule, TRuleValue{c, c, true});
        ++rows;
    }
    // The number of non-empty rows must equal the number of rules; otherwise the file is rejected.
    if (rows != funct->Count())
        throw ELumoError(QStringLiteral("\"%1\" is not the car table").arg(ACarData));
    model->SetModified(false);
    return model;
}

QByteArray CarOptionTable(int AOptions, TCarTableForm AForm) {
    const auto& inputs = Inputs();
    // A fixed linear congruential sequence: the same table on every machine.
    std::uint64_t seed = 21;
    // 64-bit linear congruential step. The high bits above 33 are taken modulo n, giving a value
    // in 0..n-1.
    auto next = [&seed](size_t n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<size_t>((seed >> 33) % n);
    };
    // All values are drawn before any output, option by option and input by input, so the table
    // depends only on AOptions and not on the layout.
    std::vector<std::array<std::uint8_t, 6>> values(static_cast<size_t>(AOptions));
    for (auto& option : values)
        for (size_t a = 0; a < inputs.size(); ++a)
            option[a] = static_cast<std::uint8_t>(next(inputs[a].Values.size()));

    QByteArray out;
    // Room for about 48 bytes per option plus the header.
    out.reserve(static_cast<qsizetype>(AOptions) * 48 + 256);
    // Only CSV uses commas, CR LF and quoted cells; both tab layouts use LF.
    const char* sep = AForm == ctfCsv ? "," : "\t";
    const char* end = AForm == ctfCsv ? "\r\n" : "\n";
    // Value and option names contain no double quotes, so the CSV cells are wrapped without
    // escaping.
    auto cell = [&](const QByteArray& AText) {
        if (AForm == ctfCsv)
            out += '"' + AText + '"';
        else
            out += AText;
    };
    if (AForm == ctfCols) {
        // One line of option names, then one line per attribute.
        for (int k = 0; k < AOptions; ++k) {
            // The leading tab leaves the top-left corner cell empty.
            out += '\t';
            out += 'o' + QByteArray::number(k + 1);
        }
        out += end;
        for (size_t a = 0; a < inputs.size(); ++a) {
            // The ". " level prefix goes before each attribute name, as in the row layouts.
            out += ". ";
            out += inputs[a].Name;
            for (int k = 0; k < AOptions; ++k) {
                out += '\t';
                out += inputs[a].Values[values[static_cast<size_t>(k)][a]];
            }
            out += end;
        }
        return out;
    }
    // Empty top-left cell, then a header line of prefixed attribute names.
    cell(QByteArray());
    for (const TInput& input : inputs) {
        out += sep;
        cell(QByteArray(". ") + input.Name);
    }
    out += end;
    // One line per option: its name "oK", then its six value names.
    for (int k = 0; k < AOptions; ++k) {
        cell('o' + QByteArray::number(k + 1));
        for (size_t a = 0; a < inputs.size(); ++a) {
            out += sep;
            cell(QByteArray(inputs[a].Values[values[static_cast<size_t>(k)][a]]));
        }
        out += end;
    }
    return out;
}

} // namespace lumo::bench

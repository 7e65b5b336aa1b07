// Decision functions built from the public classification tables (complete rule tables).
#include "model/LumoModel.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <random>

using namespace lumo;
using namespace lumo::test;

namespace {

// The name is resolved under LUMO_PUBLIC_DATA_DIR; a missing file gives an empty path, so the open
// in LoadTable fails and it returns false.
QString SharedData(const QString& name) {
    const QString path = QStringLiteral(LUMO_PUBLIC_DATA_DIR "/") + name;
    return QFile::exists(path) ? path : QString();
}

// y is the class attribute, f is its function, inputs are the argument attributes in column order,
// and rows are the parsed lines as value indices.
struct TableModel {
    TLumoModel m;
    TLumoAttribute* y = nullptr;
    TLumoFunction* f = nullptr;
    std::vector<TLumoAttribute*> inputs;
    std::vector<intarray> rows; // argument values and the class, per line
};

// The scale's values follow the order of the list, so a value's position in the list is its index
// in the scale.
TLumoAttribute* AddNamed(TLumoAttribute* parent, const QString& name, const QStringList& values) {
    auto* att = new TLumoAttribute(name);
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const QString& v : values)
        scale->AddValue(v);
    att->SetScale(std::move(scale));
    parent->AddAttribute(att);
    return att;
}

// Reads a comma-separated table whose columns take the given value lists (the last is the
// class), and enters every line as a rule of y's function.
bool LoadTable(TableModel& t, const QString& file, const std::vector<QStringList>& columns) {
    QFile in(SharedData(file));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The class attribute goes under the root and the inputs go under it in column order, so rule
    // arguments follow the table's columns.
    t.y = AddNamed(t.m.Root(), "class", columns.back());
    for (size_t c = 0; c + 1 < columns.size(); ++c)
        t.inputs.push_back(AddNamed(t.y, QStringLiteral("in%1").arg(c), columns[c]));
    t.f = AddFunct(t.y);
    while (!in.atEnd()) {
        // Lines are trimmed and split on commas; a line with the wrong number of cells, such as a
        // blank last line, is skipped.
        const QStringList cells = QString::fromUtf8(in.readLine()).trimmed().split(u',');
        if (cells.size() != static_cast<int>(columns.size()))
            continue;
        intarray row;
        for (size_t c = 0; c < columns.size(); ++c)
            row.push_back(static_cast<int>(columns[c].indexOf(cells[static_cast<int>(c)])));
        const int cls = row.back();
        // The rule is chosen by every index except the last, which is the class, and it is entered
        // with Low = High = class.
        const int r = t.f->RuleIndex(intarray(row.begin(), row.end() - 1));
        t.f->SetRuleValue(r, TRuleValue{cls, cls, true});
        t.rows.push_back(row);
    }
    // Succeeds only when the number of parsed lines equals the number of rules; for car.data that
    // is 4·4·4·3·3·3 = 1728.
    return static_cast<int>(t.rows.size()) == t.f->Count();
}

} // namespace

TEST(PublicTables, NurseryDerivationFromHalfTheRulesContainsTheTrueClass) {
    TableModel t;
    // Health is ordered so that the table is monotone in every input.
    if (!LoadTable(t, "nursery.data",
                   {{"usual", "pretentious", "great_pret"},
                    {"proper", "less_proper", "improper", "critical", "very_crit"},
                    {"complete", "completed", "incomplete", "foster"},
                    {"1", "2", "3", "more"},
                    {"convenient", "less_conv", "critical"},
                    {"convenient", "inconv"},
                    {"nonprob", "slightly_prob", "problematic"},
                    {"not_recom", "recommended", "priority"},
                    {"not_recom", "recommend", "very_recom", "priority", "spec_prior"}}))
        FAIL() << "nursery.data not found";
    // 3·5·4·4·3·2·3·3 = 12960 rules.
    ASSERT_EQ(t.f->Count(), 12960);
    EXPECT_TRUE(t.f->IsConsistent());
    // The true class of each rule is kept before half of the rules are un-entered.
    std::vector<int> truth(static_cast<size_t>(t.f->Count()));
    for (int r = 0; r < t.f->Count(); ++r)
        truth[static_cast<size_t>(r)] = t.f->RuleValLow(r);
    // The fixed seed drops the same rules, roughly half of them, on every run.
    std::mt19937 rng(3);
    for (int r = 0; r < t.f->Count(); ++r)
        if (rng() % 2 == 0)
            t.f->SetRuleEntered(r, false);
    // Recomputes the intervals of the non-entered rules from the entered ones.
    t.f->UpdateFunction(false);
    EXPECT_EQ(t.f->CstState(), 1);
    int narrowed = 0;
    for (int r = 0; r < t.f->Count(); ++r) {
        const TRuleValue v = t.f->RuleValue(r);
        // Every derived interval must still contain the rule's true class.
        ASSERT_LE(v.Low, truth[static_cast<size_t>(r)]) << r;
        ASSERT_GE(v.High, truth[static_cast<size_t>(r)]) << r;
        // With five classes (0..4), a width below 4 means the interval is narrower than the whole
        // scale.
        if (!v.Entered && v.High - v.Low < 4)
            ++narrowed;
    }
    EXPECT_GT(narrowed, t.f->Count() / 4) << "the entered rules bound most of the others";
}

TEST(PublicTables, CarOptionsEvaluateToTheirClass) {
    TableModel t;
    if (!LoadTable(t, "car.data",
                   {{"vhigh", "high", "med", "low"},
                    {"vhigh", "high", "med", "low"},
                    {"2", "3", "4", "5more"},
                    {"2", "4", "more"},
                    {"small", "med", "big"},
                    {"low", "med", "high"},
                    {"unacc", "acc", "good", "vgood"}}))
        FAIL() << "car.data not found";
    // Each table line becomes one option whose inputs take that line's value indices.
    for (size_t k = 0; k < t.rows.size(); ++k) {
        t.m.AddOption(QStringLiteral("o%1").arg(k));
        for (size_t a = 0; a < t.inputs.size(); ++a)
            t.inputs[a]->SetOptValue(static_cast<int>(k), t.rows[k][a]);
    }
    // One more option: any buying price, persons 4 or more, the rest fixed.
    const int extra = t.m.OptCount();
    t.m.AddOption("set");
    // maint med, doors 4, lug_boot med, safety high; the zeros for buying and persons are
    // overwritten below.
    const intarray fixed = {0, 2, 2, 0, 1, 2};
    for (size_t a = 0; a < t.inputs.size(); ++a)
        t.inputs[a]->SetOptValue(extra, fixed[a]);
    t.inputs[0]->SetOptVal(extra, "*");
    // Indices 1 and 2 are persons "4" and "more".
    t.inputs[3]->SetOptValues(extra, TByteSet{1, 2});
    t.m.Evaluation();
    for (size_t k = 0; k < t.rows.size(); ++k)
        ASSERT_EQ(t.y->OptValue(static_cast<int>(k)), t.rows[k].back()) << k;
    // The class set must be the union over 4 buying prices × 2 persons values = 8 rules.
    TByteSet expected;
    for (int buying = 0; buying < 4; ++buying)
        for (int persons = 1; persons < 3; ++persons)
            expected.Include(t.f->RuleValLow(t.f->RuleIndex({buying, 2, 2, persons, 1, 2})));
    EXPECT_EQ(t.y->OptValues(extra), expected);
}

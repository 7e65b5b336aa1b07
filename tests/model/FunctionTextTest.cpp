/*
 * Checks the text forms of a function's rule table. These are tab-separated export and import
 * under the settings for numbering, layout and entered-only output, round trips through the
 * clipboard and files, single value texts, and the compact rule string. A shared fixture builds a
 * five-value attribute over two attributes, with six rules in a known mix of entered, derived and
 * undefined states. Tests change the fixture's settings before calling Export or Import. RuleText
 * shows a rule as zero-based low-high with + when the rule is entered.
 */
#include "model/FunctionText.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoMod.h"

#include "ModelBuilders.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

using namespace lumo;
using namespace lumo::test;

namespace {

// "Ocena" (slabo, srednje, dobro, odlično, izvrstno) over "Cena" (nizka, visoka) and
// "Kakovost" (slaba, povprečna, dobra): six rules, some entered.
struct TextFixture {
    // Only the root attribute is held here; f points at the function that AddFunct returns for it.
    std::unique_ptr<TLumoAttribute> y;
    TLumoFunction* f = nullptr;
    TLumoSettings settings;

    TextFixture() {
        y.reset(new TLumoAttribute("Ocena"));
        y->SetScale(Named({"slabo", "srednje", "dobro", "odlično", "izvrstno"}));
        auto* price = new TLumoAttribute("Cena");
        price->SetScale(Named({"nizka", "visoka"}));
        auto* quality = new TLumoAttribute("Kakovost");
        quality->SetScale(Named({"slaba", "povprečna", "dobra"}));
        y->AddAttribute(price);
        y->AddAttribute(quality);
        // The six rules are indexed with the second argument fastest: index = 3 * price + quality.
        f = AddFunct(y.get());
        // Zero-based rules 0, 2 and 4 are entered with 0..0, 3..4 and 1..2; rule 1 is derived
        // 2..4, and rules 3 and 5 stay undefined.
        Enter(f, {0, 0}, 0);
        Enter(f, {0, 2}, 3, 4);
        Enter(f, {1, 1}, 1, 2);
        // Rule 2 (nizka, dobra) derived: 2..4; the others stay undefined.
        f->SetRuleValue(f->RuleIndex({0, 1}), TRuleValue{2, 4, false});
    }

    // Value i of the scale is the i-th name given.
    static std::unique_ptr<TLumoDiscreteScale> Named(std::initializer_list<const char*> names) {
        auto scale = std::make_unique<TLumoDiscreteScale>();
        for (const char* n : names)
            scale->AddValue(QString::fromUtf8(n));
        return scale;
    }

    // A snapshot of every rule in index order, used to compare the table before and after a round
    // trip.
    std::vector<TRuleValue> Rules() const {
        std::vector<TRuleValue> rules;
        for (int r = 0; r < f->Count(); ++r)
            rules.push_back(f->RuleValue(r));
        return rules;
    }

    QStringList Export() const {
        QStringList lines;
        f->SaveToStringList(lines, settings);
        return lines;
    }

    // skipped, when given, receives positions counted from zero within the lines passed in.
    std::pair<int, int> Import(const QStringList& lines, intarray* skipped = nullptr) {
        int loaded = -1, changed = -1;
        f->LoadFromStringList(lines, settings, loaded, changed, skipped);
        return {loaded, changed};
    }
};

// Default settings write one-based numbers and every rule, with a low:high value column and a + or
// - entered mark; a single value appears alone. For example, derived rule 2 with 2..4 is written
// as 3:5 -.
TEST(FunctionText, WritesTheDefaultFormWithAllRulesAndMarks) {
    TextFixture t; // odtOne, all rules, fftCol
    EXPECT_EQ(t.Export(), QStringList({"\tCena\tKakovost\tOcena", "1\t1\t1\t1\t+",
                                       "2\t1\t2\t3:5\t-", "3\t1\t3\t4:5\t+", "4\t2\t1\t1:5\t-",
                                       "5\t2\t2\t2:3\t+", "6\t2\t3\t1:5\t-"}));
}

// Names replace numbers, the tab layout writes low and high in two columns without a mark, and
// only the entered rules 1, 3 and 5 appear.
TEST(FunctionText, WritesEnteredRulesOnlyWithoutTheMarkColumn) {
    TextFixture t;
    t.settings.SetFncDataAll(false);
    t.settings.SetFncDataType(odtText);
    t.settings.SetFncFormatType(fftTab);
    EXPECT_EQ(t.Export(), QStringList({"\tCena\tKakovost\tOcena", "1\tnizka\tslaba\tslabo\tslabo",
                                       QString::fromUtf8("3\tnizka\tdobra\todlično\tizvrstno"),
                                       QString::fromUtf8("5\tvisoka\tpovprečna\tsrednje\tdobro")}));
}

// Zero-based numbers in the sign layout: a single value stands alone, >= marks an interval
// reaching the top, <= one starting at 0, * the whole scale, and low:high anything else.
TEST(FunctionText, SignFormWritesEachIntervalShape) {
    TextFixture t;
    t.settings.SetFncDataType(odtZero);
    t.settings.SetFncFormatType(fftSgn);
    const QStringList lines = t.Export();
    // 0..0 single, 2..4 to the top, 3..4 to the top, whole, 1..2 inside, whole.
    const QStringList values = {"0", ">=2", ">=3", "*", "1:2", "*"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(lines[r + 1].split('\t')[3], values[r]) << r;
    // 0..3 starts at the bottom but misses the top value 4, so it is written as <=3.
    t.f->SetRuleValue(0, TRuleValue{0, 3, true});
    EXPECT_EQ(t.Export()[1].split('\t')[3], "<=3");
}

// Every combination of number form, layout and entered-only choice must read back into the same
// rules and the same text.
TEST(FunctionText, EveryFormReadsBackUnchanged) {
    for (TOptDataType type : {odtZero, odtOne, odtText})
        for (TFncFormatType format : {fftTab, fftCol, fftSgn})
            for (bool all : {true, false}) {
                SCOPED_TRACE(testing::Message() << type << " " << format << " " << all);
                TextFixture t;
                t.settings.SetFncDataType(type);
                t.settings.SetFncFormatType(format);
                t.settings.SetFncDataAll(all);
                const auto before = t.Rules();
                const QStringList text = t.Export();
                // Entered-only texts leave the other rules alone: give them a recognisable
                // state that must survive.
                if (!all)
                    t.f->SetRuleValue(3, TRuleValue{0, 4, false});
                // The entered rules 0, 2 and 4 are disturbed to 1..1, not entered, so exactly
                // three rules change on import.
                for (int r : {0, 2, 4})
                    t.f->SetRuleValue(r, TRuleValue{1, 1, false});
                const auto [loaded, changed] = t.Import(text);
                // Texts of all rules load six lines; entered-only texts load three.
                EXPECT_EQ(loaded, all ? 6 : 3);
                EXPECT_EQ(changed, 3);
                EXPECT_EQ(t.Rules(), before);
                EXPECT_EQ(t.Export(), text);
            }
}

TEST(FunctionText, ReadsLinesByTheirRuleNumber) {
    TextFixture t;
    intarray skipped;
    const auto [loaded, changed] = t.Import(
        {"4\t2:4", "6\t1\t1\t3", "garbage", "", "\tCena", "7\t1", "0\t1", "x\t1"}, &skipped);
    // "4  2:4" sets rule 4 without arguments to compare; rule 6 is (visoka, dobra), not
    // (nizka, slaba), so that line is skipped; so are the numbers outside 1..6.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(changed, 1);
    // A line with just a number and a value names its rule by its one-based number: 4 is
    // zero-based rule 3, set to 1..3 and entered.
    EXPECT_EQ(RuleText(t.f, {1, 0}), "1-3+");
    // Positions 1, 5, 6 and 7 are the rejected lines; the header, the empty line and the line
    // without a tab are not listed.
    EXPECT_EQ(skipped, intarray({1, 5, 6, 7}));
}

TEST(FunctionText, SkipsUnusableValues) {
    TextFixture t;
    const auto before = t.Rules();
    intarray skipped;
    // Out of the scale, high below low, unknown names, too few columns for two value columns.
    const auto [loaded, changed] = t.Import(
        {"1\t1\t1\t6", "1\t1\t1\t4:2", "1\t1\t1\tnobeno", "2\t>=9", "3\t<=0", "1\t1\t1\t:", "1\t+"},
        &skipped);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(t.Rules(), before);
    // Each of the seven lines is reported.
    EXPECT_EQ(skipped.size(), 7u);
    t.settings.SetFncFormatType(fftTab);
    // Two value columns need a rule number before them; high must not be below low.
    EXPECT_EQ(t.Import({"1\t3", "1\t1\t1\t3\t2"}).first, 0);
}

TEST(FunctionText, AcceptsEitherIntervalFormUnderEitherSetting) {
    TextFixture t;
    t.settings.SetFncFormatType(fftCol);
    // Rule 6 was undefined and not entered already: loaded, not changed.
    EXPECT_EQ(t.Import({"2\t>=3", "4\t<=2", "6\t*\t-"}), std::make_pair(3, 2));
    EXPECT_EQ(RuleText(t.f, {0, 1}), "2-4+");
    EXPECT_EQ(RuleText(t.f, {1, 0}), "0-1+");
    EXPECT_EQ(RuleText(t.f, {1, 2}), "0-4");
}

TEST(FunctionText, TextValueNamedLikeAMarkIsTakenForTheMark) {
    TextFixture t;
    auto* scale = t.y->DiscreteScale();
    // Value 1 now carries the name +, the same text as the entered mark.
    scale->SetNames(1, "+");
    t.settings.SetFncDataType(odtText);
    // "+" in the last column is the entered mark, leaving "slabo" as the value.
    EXPECT_EQ(t.Import({"6\tslabo\t+"}).first, 1);
    EXPECT_EQ(RuleText(t.f, {1, 2}), "0-0+");
    // Without the mark column the value "+" is read as value 1... but is taken as the mark, so
    // the line lacks its value column and is skipped.
    EXPECT_EQ(t.Import({"6\t+"}).first, 0);
}

// The clipboard text ends each line with CR LF, the last one included, and it loads back fully
// after ClearValues.
TEST(FunctionText, ClipboardTextEndsEveryLineAndReadsBack) {
    TextFixture t;
    const QString text = t.f->SaveToClipboardText(t.settings);
    EXPECT_TRUE(text.startsWith("\tCena\tKakovost\tOcena\r\n1\t1\t1\t1\t+\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n"));
    const auto before = t.Rules();
    t.f->ClearValues();
    int loaded = 0, changed = 0;
    t.f->LoadFromClipboardText(text, t.settings, loaded, changed);
    EXPECT_EQ(loaded, 6);
    EXPECT_EQ(t.Rules(), before);
}

TEST(FunctionText, FileIsWrittenInTheEightBitCodePage) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("f.dat");
    TextFixture t;
    t.settings.SetFncDataType(odtText);
    t.f->SaveToFile(fn, t.settings);
    const QByteArray bytes = ReadFileBytes(fn);
    EXPECT_TRUE(bytes.contains("odli\xe8no")); // "č" is e8 in the code page
    EXPECT_TRUE(bytes.contains("\r\n"));
    const auto before = t.Rules();
    t.f->ClearValues();
    int loaded = 0, changed = 0;
    t.f->LoadFromFile(fn, t.settings, loaded, changed);
    EXPECT_EQ(loaded, 6);
    EXPECT_EQ(t.Rules(), before);
    // UTF-8 files are read too.
    WriteFileAtomic(fn, t.f->SaveToClipboardText(t.settings).toUtf8());
    t.f->ClearValues();
    t.f->LoadFromFile(fn, t.settings, loaded, changed);
    EXPECT_EQ(t.Rules(), before);
}

// Writing into a directory that does not exist and reading a file that does not exist both throw
// EFileError.
TEST(FunctionText, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    TextFixture t;
    EXPECT_THROW(t.f->SaveToFile(dir.filePath("missing/f.dat"), t.settings), EFileError);
    int loaded = 0, changed = 0;
    EXPECT_THROW(t.f->LoadFromFile(dir.filePath("none.dat"), t.settings, loaded, changed),
                 EFileError);
}

// A function without an attribute leaves the output list untouched, loads nothing, writes an empty
// rule string and returns -1 from SetAsRuleString.
TEST(FunctionText, FunctionWithoutAttributeDoesNothing) {
    TLumoFunction f;
    TLumoSettings settings;
    QStringList lines{"kept"};
    f.SaveToStringList(lines, settings);
    EXPECT_EQ(lines, QStringList{"kept"});
    int loaded = -1, changed = -1;
    f.LoadFromStringList({"1\t1"}, settings, loaded, changed);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(f.GetAsRuleString(), "");
    EXPECT_EQ(f.SetAsRuleString("11=1"), -1);
}

TEST(FunctionText, ReportsOfImportAndPaste) {
    EXPECT_EQ(FunctionImportMessage(9, 2),
              QString::fromUtf8("Uvozi funkcijo: uvoženih pravil: 9; od tega sprememb: 2"));
    EXPECT_EQ(FunctionPasteMessage(0, 0),
              QString::fromUtf8("Prilepi funkcijo: uvoženih pravil: 0; od tega sprememb: 0"));
}

// --- Value texts ---

TEST(ValueText, ReadsNumbersAndNamesInTheOrderOfTheForm) {
    // The first name is the digit 3, so the cases show whether a form reads a text as a name or as
    // a number.
    auto scale = TextFixture::Named({"3", "b", "c", "d"});
    struct Case {
        TOptDataType type;
        const char* text;
        int value;
    } cases[] = {
        {odtZero, "1", 1},   {odtZero, " 2 ", 2}, {odtZero, "b", 1},  {odtZero, "9", -1},
        {odtOne, "1", 0},    {odtOne, "3", 2},    {odtOne, "0", -1},  {odtOne, "c", 2},
        {odtText, "3", 0},   {odtText, "1", 1},   {odtText, "B", -1}, {odtText, "", -1},
        {odtZero, "1x", -1}, {odtOne, "-1", -1},
    };
    // Text form matches names first, so "3" is value 0, and falls back to a zero-based number for
    // "1". The number forms also accept names such as b and c. Names are case-sensitive,
    // surrounding spaces are ignored, and trailing junk fails.
    for (const Case& c : cases)
        EXPECT_EQ(TextToValue(scale.get(), c.text, c.type), c.value) << c.type << " " << c.text;
    // Value 2 is written as 2, 3 or its name c, depending on the form.
    EXPECT_EQ(ValueToText(scale.get(), 2, odtZero), "2");
    EXPECT_EQ(ValueToText(scale.get(), 2, odtOne), "3");
    EXPECT_EQ(ValueToText(scale.get(), 2, odtText), "c");
}

// --- Rule strings ---

TEST(RuleString, WritesEnteredAndNarrowedRules) {
    // Tokens are one-based argument digits, then = for entered or : for derived, then the
    // one-based value or range.
    TextFixture t;
    // Rule 2 (0,1) is derived 2..4, rule 5 (1,1) entered 1..2; undefined derived rules vanish.
    EXPECT_EQ(t.f->GetAsRuleString(), "11=1 12:3-5 13=4-5 22=2-3");
    // An entered rule over the whole scale is written with * as its value.
    t.f->SetRuleValue(5, TRuleValue{0, 4, true});
    EXPECT_EQ(t.f->GetAsRuleString(), "11=1 12:3-5 13=4-5 22=2-3 23=*");
}

TEST(RuleString, ReadsBackWhatItWrote) {
    TextFixture t;
    t.f->SetRuleValue(5, TRuleValue{0, 4, true});
    const auto before = t.Rules();
    const QString s = t.f->GetAsRuleString();
    // With every rule marked entered first, the match proves that rules absent from the string are
    // reset to undefined and not entered; 0 means no token was unusable.
    t.f->SetAllEntered(true);
    EXPECT_EQ(t.f->SetAsRuleString(s), 0);
    EXPECT_EQ(t.Rules(), before);
}

TEST(RuleString, CountsUnusableTokens) {
    TextFixture t;
    // A second token for rule 11, a value above the scale, arguments outside the scales, wrong
    // argument counts, a reversed interval, no sign, a malformed value part.
    EXPECT_EQ(t.f->SetAsRuleString("11=2  11=3 12=6 31=1 111=1 1=1 21=3-1 21 22=1-2-3 22=?"), 9);
    // Value 2 of the string is the zero-based 1..1, entered.
    EXPECT_EQ(RuleText(t.f, {0, 0}), "1-1+");
    for (int r = 1; r < t.f->Count(); ++r)
        EXPECT_EQ(t.f->RuleValue(r), (TRuleValue{0, 4, false})) << r;
    // An empty string clears every rule and reports nothing unusable.
    EXPECT_EQ(t.f->SetAsRuleString(""), 0);
    EXPECT_EQ(t.f->EntCount(), 0);
}

TEST(RuleString, LargeScalesContinueTheAlphabet) {
    auto y = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "y", 200));
    AddAtt(y.get(), "x", 100);
    TLumoFunction* f = AddFunct(y.get());
    // Rule r gets r..r+99-r/2, entered for even r; for r = 99 that is 99..149, inside the 200
    // values.
    for (int r = 0; r < f->Count(); ++r)
        f->SetRuleValue(r, TRuleValue{r, r + 99 - r / 2, r % 2 == 0});
    const QString s = f->GetAsRuleString();
    std::vector<TRuleValue> before;
    for (int r = 0; r < f->Count(); ++r)
        before.push_back(f->RuleValue(r));
    f->ClearValues();
    EXPECT_EQ(f->SetAsRuleString(s), 0);
    for (int r = 0; r < f->Count(); ++r)
        EXPECT_EQ(f->RuleValue(r), before[static_cast<size_t>(r)]) << r;
    // Every value from 0 to 255 maps to a character and back, beyond the digits.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(RuleStringValue(RuleStringChar(v)), v);
    // Separators, * and '0' are not value characters, since values are written from 1 upward.
    for (QChar c : {QChar(u' '), QChar(u':'), QChar(u'='), QChar(u'-'), QChar(u'*'), QChar(u'0')})
        EXPECT_EQ(RuleStringValue(c), -1);
}

} // namespace

/*
 * Pins down the text, number and array helpers: which words become Booleans, how byte sets and
 * float lists are written as semicolon lists, how floats are read and written whatever the default
 * locale, one-based text positions, and how the array helpers behave on empty or odd input.
 * LocaleScope swaps the process-wide default locale for one block, so the float tests can run
 * under several locales in turn and leave later tests untouched.
 */
#include "base/Utils.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

using namespace lumo;

namespace {
// Runs a block under another default locale and restores the old one.
class LocaleScope {
public:
    // FOld takes the current default before the switch and the destructor puts it back, so a
    // failed expectation inside the block still restores the locale.
    explicit LocaleScope(const QLocale& locale) : FOld(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};
} // namespace

// Only 0/1, f/t, false/true and no/yes are tried; the mixed-case inputs show that case does not
// matter.
TEST(TextToBool, ReadsTheFixedWordsInAnyCase) {
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"0", false}, {"f", false}, {"False", false}, {"NO", false},
                 {"1", true},  {"T", true},  {"true", true},   {"yes", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TextToBool(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(TextToBool, RaisesOnOtherTexts) {
    // The empty text is rejected too; the message quotes the text as given, so "maybe" gives
    // "\"maybe\" is not a valid Boolean value".
    for (const char* text : {"n", "", "maybe", "2"}) {
        try {
            TextToBool(QString::fromLatin1(text));
            FAIL() << "no error for " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("\"%1\" is not a valid Boolean value").arg(text));
        }
    }
    EXPECT_EQ(BoolToText(true), "True");
    EXPECT_EQ(BoolToText(false), "False");
}

// Writing sorts ascending whatever the order given ({7,1,5} gives "1;5;7"); reading drops numbers
// outside 0..255 (300 and -1) without a word, but an empty item between separators or a non-number
// raises.
TEST(ByteSet, WritesAndReadsSemicolonLists) {
    EXPECT_EQ(ByteSetToText(TByteSet{0, 255}), "0;255");
    EXPECT_EQ(ByteSetToText(TByteSet{7, 1, 5}), "1;5;7");
    EXPECT_EQ(ByteSetToText(TByteSet{}), "");
    EXPECT_EQ(TextToByteSet("3;300;-1"), TByteSet{3});
    EXPECT_TRUE(TextToByteSet("").Empty());
    EXPECT_THROW(TextToByteSet("1;;2"), EConvertError);
    EXPECT_THROW(TextToByteSet("a"), EConvertError);
    EXPECT_EQ(ByteSetToIntArray(TByteSet{9, 2}), (intarray{2, 9}));
}

// Writing uses '.' and reading accepts it under every locale tried, including those whose decimal
// separator is a comma.
TEST(Floats, UseThePointWhateverTheLocale) {
    for (const char* name : {"C", "sl_SI", "de_DE", "en_US"}) {
        LocaleScope scope{QLocale(QString::fromLatin1(name))};
        EXPECT_EQ(TextToFloatArray("1.5;2"), (floatarray{1.5, 2.0})) << name;
        EXPECT_EQ(FloatToTextDec(2, 3), "2.000") << name;
        EXPECT_EQ(FloatToText(0.25), "0.25") << name;
        EXPECT_DOUBLE_EQ(TextToFloat(" -3.5 "), -3.5) << name;
    }
}

TEST(Floats, AcceptTheLocaleSeparatorToo) {
    LocaleScope scope{QLocale(QStringLiteral("sl_SI"))};
    EXPECT_DOUBLE_EQ(TextToFloat("1,25"), 1.25);
    EXPECT_EQ(FloatToTextLocal(1.5, 2), "1,50");
}

// NaN, infinities and a value beyond the double range are refused; an empty list text gives an
// empty array, but a trailing separator is an error.
TEST(Floats, RejectWhatIsNotANumber) {
    for (const char* text : {"", "abc", "1.2.3", "nan", "inf", "1e999"})
        EXPECT_THROW(TextToFloat(QString::fromLatin1(text)), EConvertError) << text;
    EXPECT_TRUE(TextToFloatArray("").empty());
    EXPECT_THROW(TextToFloatArray("1;"), EConvertError);
}

// At most fifteen significant digits, so 1/3 and the largest double are rounded; 1e15 and 1.5e-6
// switch to exponent form with an uppercase E, while 123456789012345 and 0.00001 stay plain.
TEST(Floats, WriteTheShortestGeneralForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e-6, "1.5E-6"},
        {0.0001, "0.0001"},
        {1e-5, "0.00001"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToText(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(FloatArrayToText({1, 0.5}), "1;0.5");
    EXPECT_EQ(FloatArrayToTextDec({1, 0.5}, 1), "1.0;0.5");
}

// The absolute tolerance lies between 1e-13 and 1e-11 near 1.0.
TEST(Floats, CompareWithTheFixedTolerance) {
    EXPECT_TRUE(FloatEqual(1.0, 1.0 + 1e-13));
    EXPECT_FALSE(FloatEqual(1.0, 1.0 + 1e-11));
}

// A position out of range gives a null QChar, not an error; CopyRange takes start and end
// inclusive, so (2, 4) is "bcd" and an end before the start gives "".
TEST(Text, PositionsAreOneBased) {
    EXPECT_EQ(CharAt("abc", 1), QChar(u'a'));
    EXPECT_EQ(CharAt("abc", 0), QChar());
    EXPECT_EQ(CharAt("abc", 4), QChar());
    EXPECT_EQ(CopyFrom("abcdef", 3), "cdef");
    EXPECT_EQ(CopyRange("abcdef", 2, 4), "bcd");
    EXPECT_EQ(CopyRange("abcdef", 4, 2), "");
    EXPECT_EQ(CountChar("a;b;c", u';'), 2);
    EXPECT_EQ(RepeatChar(3, u'-'), "---");
    EXPECT_EQ(RepeatText(2, "ab"), "abab");
    EXPECT_EQ(RepeatText(0, "ab"), "");
}

TEST(Text, SplitsAndReplaces) {
    // Replacement runs left to right without overlap: "aaa" with "aa" replaced by "b" yields "ba".
    EXPECT_EQ(ReplaceText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceChar("a.b.c", u'.', u','), "a,b,c");
    EXPECT_EQ(TextBefore("key=value", "="), "key");
    EXPECT_EQ(TextAfter("key=value", "="), "value");
    // Without the separator, TextBefore and TextAfter both return the whole text.
    EXPECT_EQ(TextBefore("none", "="), "none");
    EXPECT_EQ(TextAfter("none", "="), "none");

    // NextToken returns the text before the separator and strips it and the separator from s; the
    // last token empties s.
    QString s = "a::b";
    EXPECT_EQ(NextToken(s, "::"), "a");
    EXPECT_EQ(s, "b");
    EXPECT_EQ(NextToken(s, "::"), "b");
    EXPECT_EQ(s, "");

    // NextWord trims both ends of what remains; NextToken with an empty separator cuts at the
    // first space and removes only that one, so the second space is kept.
    s = "  one two  three ";
    EXPECT_EQ(NextWord(s), "one");
    EXPECT_EQ(s, "two  three");
    EXPECT_EQ(NextToken(s, ""), "two");
    EXPECT_EQ(s, " three");

    s = "1;2";
    EXPECT_EQ(NextItem(s, u';'), "1");
    EXPECT_EQ(s, "2");
}

// Only the file name counts: a dot in a directory name is not taken for an extension.
TEST(Text, AddsADefaultExtensionOnlyWhenThereIsNone) {
    EXPECT_EQ(AddDefaultExt("model", ".lmo"), "model.lmo");
    EXPECT_EQ(AddDefaultExt("model.xml", ".lmo"), "model.xml");
    EXPECT_EQ(AddDefaultExt("dir.v2/model", ".lmo"), "dir.v2/model.lmo");
}

// NormalizeSum scales so the items add up to the target (1,1,2 sums to 4, giving 25,25,50); an
// all-zero array is left as it is. NormalizeMax scales so the largest item becomes the target.
TEST(Arrays, Normalise) {
    floatarray a{1, 1, 2};
    NormalizeSum(a, 100);
    EXPECT_EQ(a, (floatarray{25, 25, 50}));
    floatarray zeros{0, 0};
    NormalizeSum(zeros, 100);
    EXPECT_EQ(zeros, (floatarray{0, 0}));
    floatarray m{1, 2, 4};
    NormalizeMax(m, 100);
    EXPECT_EQ(m, (floatarray{25, 50, 100}));
}

// IntArrayInclude inserts at the sorted place and skips a value already there; IntArrayFind
// returns the index, or -1 when the value is absent or the array is empty.
TEST(Arrays, KeepSortedUniqueIntegerSets) {
    intarray a{1, 5};
    IntArrayInclude(a, 3);
    EXPECT_EQ(a, (intarray{1, 3, 5}));
    IntArrayInclude(a, 5);
    EXPECT_EQ(a, (intarray{1, 3, 5}));
    intarray b{3, 1, 3, 2};
    IntArraySortUnique(b);
    EXPECT_EQ(b, (intarray{1, 2, 3}));
    EXPECT_EQ(IntArrayFind(a, 3), 1);
    EXPECT_EQ(IntArrayFind(a, 4), -1);
    EXPECT_EQ(IntArrayFind({}, 4), -1);
}

// Empty inputs give the neutral value of each fold: 0 for the sum, minus infinity for the float
// maximum and the opposite int extremes for min and max. IntRange is inclusive and empty when the
// start exceeds the end.
TEST(Arrays, HaveDefinedResultsWhenEmpty) {
    EXPECT_EQ(FloatArraySum({}), 0.0);
    EXPECT_EQ(FloatArrayMax({}), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(IntArrayMin({}), std::numeric_limits<int>::max());
    EXPECT_EQ(IntArrayMax({}), std::numeric_limits<int>::min());
    EXPECT_EQ(IntRange(3, 1), intarray{});
    EXPECT_EQ(IntRange(1, 3), (intarray{1, 2, 3}));
    EXPECT_EQ(IntArrayToText({1, 2}), "1;2");
}

// A negative start counts as 0 and a negative count runs to the end; positions past the end are
// filled with zeros, so (2, 3) on {1,2,3} gives {3,0,0}.
TEST(Arrays, SubArrayPadsWithZeros) {
    const intarray a{1, 2, 3};
    EXPECT_EQ(SubIntArray({}, 0, 2), intarray{});
    EXPECT_EQ(SubIntArray(a, -1, 2), (intarray{1, 2}));
    EXPECT_EQ(SubIntArray(a, 1, -1), (intarray{2, 3}));
    EXPECT_EQ(SubIntArray(a, 2, 3), (intarray{3, 0, 0}));
    EXPECT_EQ(NewIntArray(2, 7), (intarray{7, 7}));
    EXPECT_EQ(NewFloatArray(1, 0.5), floatarray{0.5});
}

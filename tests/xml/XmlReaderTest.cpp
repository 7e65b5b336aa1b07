/*
 * Exercises the tree reader. LoadFromStringList runs a TXmlParser over the lines, builds the
 * TXmlItem tree, and returns the header form it found; on malformed input it throws EXmlError with
 * a message naming a line. Doc, Load and LoadError build a document after the UTF-8 header, load
 * it into a fresh item, or keep only the error message. The tests pin down how the dialect treats
 * texts, blanks, attributes, headers and entity references, and that saving, reloading and saving
 * again gives the same lines. They also check that very deep or very long input is read. The last
 * test drives the parser's NextTag and ParseTag directly.
 */
#include "xml/XmlError.h"
#include "xml/XmlItem.h"
#include "xml/XmlParser.h"

#include "XmlTestSupport.h"

#include <memory>

namespace lumo {
namespace {

using XmlReader = ::testing::Test;
using test::MessageOf;

// A document of the given lines after the UTF-8 header.
QStringList Doc(std::initializer_list<const char*> ALines) {
    QStringList lines{XmlHeaderUtf8};
    for (const char* line : ALines)
        lines.append(QString::fromUtf8(line));
    return lines;
}

// The expected form defaults to xfUtf8, and the form LoadFromStringList returns is dropped here.
std::unique_ptr<TXmlItem> Load(const QStringList& ALines, TXmlForm AExpected = xfUtf8) {
    auto item = std::make_unique<TXmlItem>();
    item->LoadFromStringList(ALines, AExpected);
    return item;
}

QString LoadError(const QStringList& ALines, TXmlForm AExpected = xfUtf8) {
    // The loaded item is discarded; only the message of the thrown EXmlError is kept.
    return MessageOf<EXmlError>([&] { Load(ALines, AExpected); });
}

// Entities are decoded in both texts and attribute values, and a self-closed tag gives an empty
// child. The root gets no text because only line breaks and indentation lie between its children.
TEST_F(XmlReader, ReadsElementsAttributesAndTexts) {
    const auto root = Load(Doc({
        "<LUMO a=\"1\" b=\"x y\">",
        "  <NAME>Avto &amp; co.</NAME>",
        "  <EMPTY/>",
        "  <NESTED><INNER k=\"&lt;v&gt;\">t</INNER></NESTED>",
        "</LUMO>",
    }));
    EXPECT_EQ(root->Name(), QStringLiteral("LUMO"));
    ASSERT_EQ(root->AttributeCount(), 2);
    EXPECT_EQ(root->AttributeAsString(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(root->AttributeAsString(QStringLiteral("b")), QStringLiteral("x y"));
    ASSERT_EQ(root->ItemCount(), 3);
    EXPECT_EQ(root->ItemAsString(QStringLiteral("NAME")), QStringLiteral("Avto & co."));
    EXPECT_TRUE(root->ItemByName(QStringLiteral("EMPTY"))->IsEmpty());
    const TXmlItem* inner = root->Item(2)->Item(0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Name(), QStringLiteral("INNER"));
    EXPECT_EQ(inner->AttributeAsString(QStringLiteral("k")), QStringLiteral("<v>"));
    EXPECT_EQ(inner->Text(), QStringLiteral("t"));
    EXPECT_EQ(root->Text(), QString());
}

// Builds a tree with every character that needs an entity, blanks at the edges, an empty
// attribute, characters outside the basic plane, mixed content and three levels of nesting. It
// then saves, reloads and saves again. Both saves must give identical lines, and every value must
// come back unchanged, including the literal &#38; and &AMP; in U.
TEST_F(XmlReader, RoundTripKeepsEveryTextAndEveryEntity) {
    const QString every = QStringLiteral("&<>'\"\r\n \t");
    TXmlItem root(QStringLiteral("R"));
    root.AddAttribute(QStringLiteral("all"), every);
    root.AddAttribute(QStringLiteral("edges"), QStringLiteral("  x  "));
    root.AddAttribute(QStringLiteral("empty"), QString());
    root.AddTextItem(QStringLiteral("T"), QStringLiteral("  lead and trail\t "));
    root.AddTextItem(QStringLiteral("E"), every);
    root.AddTextItem(QStringLiteral("U"), QStringLiteral("Čšž € ÄÍ 😀 &#38; &AMP;"));
    // The nameless text added first stays a child of M, while the text set after the children
    // comes back as M's own Text, so M reads back with two children.
    TXmlItem* mixed = root.NewItem(QStringLiteral("M"));
    mixed->AddTextItem(QString(), QStringLiteral(" before "));
    mixed->NewItem(QStringLiteral("X"));
    mixed->SetText(QStringLiteral("\t after \t"));
    root.NewItem(QStringLiteral("Deep"))
        ->NewItem(QStringLiteral("Deeper"))
        ->AddTextItem(QStringLiteral("Deepest"), every);

    QStringList first;
    root.SaveToStringList(first, xfUtf8);
    const auto read = Load(first);
    QStringList second;
    read->SaveToStringList(second, xfUtf8);
    EXPECT_EQ(second, first);

    EXPECT_EQ(read->AttributeAsString(QStringLiteral("all")), every);
    EXPECT_EQ(read->AttributeAsString(QStringLiteral("edges")), QStringLiteral("  x  "));
    EXPECT_NE(read->AttributeByName(QStringLiteral("empty")), nullptr);
    EXPECT_EQ(read->ItemAsString(QStringLiteral("T")), QStringLiteral("  lead and trail\t "));
    EXPECT_EQ(read->ItemAsString(QStringLiteral("E")), every);
    EXPECT_EQ(read->ItemAsString(QStringLiteral("U")), QStringLiteral("Čšž € ÄÍ 😀 &#38; &AMP;"));
    const TXmlItem* m = read->ItemByName(QStringLiteral("M"));
    ASSERT_EQ(m->ItemCount(), 2);
    EXPECT_EQ(m->Item(0)->Name(), QString());
    EXPECT_EQ(m->Item(0)->Text(), QStringLiteral(" before "));
    EXPECT_EQ(m->Text(), QStringLiteral("\t after \t"));
    // Item(4) is Deep, after T, E, U and M, and its grandchild Deepest carries the full text.
    EXPECT_EQ(read->Item(4)->Item(0)->Item(0)->Text(), every);
}

// Each line of a text is trimmed and the lines are joined by one blank. So one, two, the empty
// line and three give "one" + " " + "two" + " " + "" + " " + "three" = "one two  three".
TEST_F(XmlReader, PlainLineBreakInsideATextBecomesOneBlank) {
    const auto root = Load(Doc({"<A>one", "   two  ", "", "three</A>"}));
    // The empty line adds its separator blank too.
    EXPECT_EQ(root->Text(), QStringLiteral("one two  three"));
}

// On one line the blank before <B/> becomes a nameless text child. The blank after the last child
// becomes A's own Text.
TEST_F(XmlReader, BlanksBetweenTagsOnOneLineAreCharacterData) {
    const auto root = Load(Doc({"<A> <B/> </A>"}));
    ASSERT_EQ(root->ItemCount(), 2);
    EXPECT_EQ(root->Item(0)->Name(), QString());
    EXPECT_EQ(root->Item(0)->Text(), QStringLiteral(" "));
    EXPECT_EQ(root->Item(1)->Name(), QStringLiteral("B"));
    EXPECT_EQ(root->Text(), QStringLiteral(" "));
}

// Blanks that only surround tags across line breaks are dropped, so A keeps one child and no text.
TEST_F(XmlReader, IndentationBetweenLinesIsNotData) {
    const auto root = Load(Doc({"<A>", "   <B/>", "   ", "</A>"}));
    ASSERT_EQ(root->ItemCount(), 1);
    EXPECT_EQ(root->Text(), QString());
}

// Each row lists the name|value pairs read from one tag. A value is cut at a blank unless it is
// double-quoted, and a name without = gets an empty value. A quote right after a closing quote
// does not start a new attribute, so a="1"b="2" gives one attribute. The last row shows that a
// lone name keeps an entity such as &lf; undecoded.
TEST_F(XmlReader, AttributeValuesAreCutAsTheDialectSays) {
    struct {
        const char* Attributes;
        QStringList Pairs; // name|value
    } cases[] = {
        {"q=\"two words\"", {QStringLiteral("q|two words")}},
        {"n=x m=y", {QStringLiteral("n|x"), QStringLiteral("m|y")}},
        {"last=\"a=b\"", {QStringLiteral("last|a=b")}},
        {"t=\"x\ty\"", {QStringLiteral("t|x\ty")}},
        {"alone", {QStringLiteral("alone|")}},
        {"a=\"1\"b=\"2\"", {QStringLiteral("a|1b=2")}},
        // Single quotes are ordinary characters: the blank ends the value.
        {"s='a b'", {QStringLiteral("s|'a"), QStringLiteral("b'|")}},
        // Blanks around the equals sign split the pair, so the name gets no value; the quotes go
        // from a lone name too, so that it reads the same once written.
        {"e = \"v\"", {QStringLiteral("e |"), QStringLiteral("v|")}},
        {"x=\"1\" y&lf;\"", {QStringLiteral("x|1"), QStringLiteral("y&lf;|")}},
    };
    // The attribute text is put into a self-closed A tag on the line after the header.
    for (const auto& c : cases) {
        const auto root = Load(QStringList{
            XmlHeaderUtf8, QStringLiteral("<A %1/>").arg(QString::fromUtf8(c.Attributes))});
        QStringList pairs;
        for (int i = 0; i < root->AttributeCount(); ++i)
            pairs << root->Attribute(i)->Name() + QStringLiteral("|") + root->Attribute(i)->Text();
        EXPECT_EQ(pairs, c.Pairs) << c.Attributes;
        // Every case is a self-closed tag, so the root has no content.
        EXPECT_TRUE(root->IsEmpty());
    }
}

TEST_F(XmlReader, GreaterThanInsideAnAttributeValueEndsTheTag) {
    // Writers always encode it; a raw one cuts the tag short and the rest becomes text.
    EXPECT_EQ(LoadError(Doc({"<A v=\"1>2\"/>"})),
              QStringLiteral("Error reading XML around line 3: Missing tag \"</A>\""));
}

// Lookups match letter case exactly, so b finds its own child. A missing name gives null from
// ItemByName and an empty string from ItemAsString.
TEST_F(XmlReader, ByNameLookupsReturnTheFirstOfEqualNames) {
    const auto root = Load(Doc({"<A n=\"1\" n=\"2\"><B>1</B><b>x</b><B>2</B></A>"}));
    EXPECT_EQ(root->AttributeAsString(QStringLiteral("n")), QStringLiteral("1"));
    EXPECT_EQ(root->ItemAsString(QStringLiteral("B")), QStringLiteral("1"));
    EXPECT_EQ(root->ItemAsString(QStringLiteral("b")), QStringLiteral("x"));
    EXPECT_EQ(root->ItemByName(QStringLiteral("C")), nullptr);
    EXPECT_EQ(root->ItemAsString(QStringLiteral("C")), QString());
}

// A header followed only by blanks reports the form but leaves the item's name and text as they
// were.
TEST_F(XmlReader, HeaderAloneIsAnEmptyDocument) {
    auto item = std::make_unique<TXmlItem>(QStringLiteral("kept"), QStringLiteral("text"));
    EXPECT_EQ(item->LoadFromStringList(QStringList{XmlHeaderUtf8, QStringLiteral("   ")}), xfUtf8);
    EXPECT_EQ(item->Name(), QStringLiteral("kept"));
    EXPECT_EQ(item->Text(), QStringLiteral("text"));
}

// The root tag may follow the header on the same line.
TEST_F(XmlReader, HeaderMayShareItsLineWithTheRoot) {
    const auto root = Load(QStringList{XmlHeaderUtf8 + QStringLiteral("<A>x</A>")});
    EXPECT_EQ(root->Text(), QStringLiteral("x"));
}

// The form is already known right after a TXmlParser is constructed on the lines, and equals what
// a full load returns.
TEST_F(XmlReader, EachReadReportsTheFormItsHeaderShowed) {
    const struct {
        const char* What;
        QStringList Lines;
        TXmlForm Expected;
        TXmlForm Found;
    } cases[] = {
        {"current header", {XmlHeaderUtf8, "<A/>"}, xfUtf8, xfUtf8},
        // The older header is taken wherever a header is expected.
        {"older header", {XmlHeaderPlain, "<A/>"}, xfUtf8, xf8Bit},
        {"older header expected", {XmlHeaderPlain, "<A/>"}, xf8Bit, xf8Bit},
        {"no header", {"<A/>"}, xfNoHeader, xfNoHeader},
    };
    for (const auto& c : cases) {
        TXmlItem item;
        EXPECT_EQ(item.LoadFromStringList(c.Lines, c.Expected), c.Found) << c.What;
        EXPECT_EQ(item.Name(), QStringLiteral("A")) << c.What;
        TXmlParser parser(c.Lines, c.Expected);
        EXPECT_EQ(parser.Form(), c.Found) << c.What;
    }
}

// With xfNoHeader the first line is read as content, so a header line opens an element named ?xml
// that is never closed.
TEST_F(XmlReader, WithoutAnExpectedHeaderNoneIsRead) {
    const auto root = Load(QStringList{QStringLiteral("<A>x</A>")}, xfNoHeader);
    EXPECT_EQ(root->Text(), QStringLiteral("x"));
    // A header line present is then taken for the root element.
    EXPECT_EQ(LoadError(Doc({"<A/>"}), xfNoHeader),
              QStringLiteral("Error reading XML around line 3: Missing tag \"</?xml>\""));
}

// Expecting xf8Bit accepts only the older header, so the current one fails after one line is
// taken.
TEST_F(XmlReader, ExpectingTheOlderHeaderRejectsTheCurrentOne) {
    EXPECT_EQ(
        LoadError(Doc({"<A/>"}), xf8Bit),
        QStringLiteral("Error reading XML around line 2: Missing or unrecognized XML header"));
}

// A named document together with the exact message its load must throw.
struct TErrorCase {
    const char* What;
    QStringList Lines;
    const char* Message;
};

// Each message carries the number of lines taken when the error was found, plus one.
TEST_F(XmlReader, MalformedDocumentsFailWithMessageAndLine) {
    const TErrorCase cases[] = {
        {"empty input", {}, "Error reading XML around line 1: Missing or unrecognized XML header"},
        {"blank lines only",
         {QStringLiteral(""), QStringLiteral("  ")},
         "Error reading XML around line 3: Missing or unrecognized XML header"},
        {"header in single quotes",
         {QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>"), QStringLiteral("<A/>")},
         "Error reading XML around line 2: Missing or unrecognized XML header"},
        {"header in other letter case",
         {QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), QStringLiteral("<A/>")},
         "Error reading XML around line 2: Missing or unrecognized XML header"},
        {"root without header",
         {QStringLiteral("<A/>")},
         "Error reading XML around line 2: Missing or unrecognized XML header"},
        {"text before the header",
         {QStringLiteral("x"), XmlHeaderUtf8},
         "Error reading XML around line 3: A tag expected instead of text \"x \""},
        {"text before the root", Doc({"hello <A/>"}),
         "Error reading XML around line 3: A tag expected instead of text \"hello \""},
        {"unterminated tag", Doc({"<A", "b=\"1\""}),
         "Error reading XML around line 4: Unterminated tag \"<A b=\"1\"\""},
        {"end tag as root", Doc({"</A>"}),
         "Error reading XML around line 3: Expecting an opening tag instead of \"</A>\""},
        {"wrong end tag", Doc({"<A>", "<B>x</C>", "</A>"}),
         "Error reading XML around line 4: Expecting terminating tag \"</B>\" instead of "
         "\"</C>\""},
        {"end tag in other letter case", Doc({"<A>x</a>"}),
         "Error reading XML around line 3: Expecting terminating tag \"</A>\" instead of "
         "\"</a>\""},
        {"missing end tag", Doc({"<A>", "<B/>"}),
         "Error reading XML around line 4: Missing tag \"</A>\""},
        {"missing end tag after text", Doc({"<A>", "<B>text"}),
         "Error reading XML around line 4: Missing tag \"</B>\""},
        // A nameless element could not be told from character data once written.
        {"nameless root", Doc({"<>"}), "Error reading XML around line 3: Missing tag name"},
        {"nameless child", Doc({"<A>", "< x=\"1\"/>", "</A>"}),
         "Error reading XML around line 4: Missing tag name"},
    };
    for (const TErrorCase& c : cases)
        EXPECT_EQ(LoadError(c.Lines), QString::fromUtf8(c.Message)) << c.What;
}

// Items are attached while reading, so after the throw root holds A with B and the still-open C,
// which already has D.
TEST_F(XmlReader, FailedLoadKeepsThePartReadSoFar) {
    TXmlItem root;
    EXPECT_THROW(root.LoadFromStringList(Doc({"<A>", "<B>b</B>", "<C>", "<D/>"})), EXmlError);
    EXPECT_EQ(root.Name(), QStringLiteral("A"));
    ASSERT_EQ(root.ItemCount(), 2);
    EXPECT_EQ(root.Item(0)->Text(), QStringLiteral("b"));
    EXPECT_EQ(root.Item(1)->Name(), QStringLiteral("C"));
    EXPECT_EQ(root.Item(1)->Item(0)->Name(), QStringLiteral("D"));
}

// Once the root closes, the junk line after it raises no error.
TEST_F(XmlReader, AnythingAfterTheRootIsNotRead) {
    const auto root = Load(Doc({"<A/>", "junk </B> <<<"}));
    EXPECT_EQ(root->Name(), QStringLiteral("A"));
}

// Comments, CDATA sections, processing instructions and document types are not part of the
// dialect: they are taken for element tags, which then lack their end tags.
TEST_F(XmlReader, ConstructsOutsideTheDialectAreTakenForElements) {
    // Each construct opens an element named after the text behind <, such as !--, ?pi or !DOCTYPE,
    // which the next end tag or the end of input then fails to close.
    const TErrorCase cases[] = {
        {"comment", Doc({"<A>", "<!-- note -->", "</A>"}),
         "Error reading XML around line 5: Expecting terminating tag \"</!-->\" instead of "
         "\"</A>\""},
        {"CDATA section", Doc({"<A><![CDATA[x]]></A>"}),
         "Error reading XML around line 3: Expecting terminating tag \"</![CDATA[x]]>\" instead "
         "of \"</A>\""},
        {"processing instruction", Doc({"<A><?pi data?></A>"}),
         "Error reading XML around line 3: Expecting terminating tag \"</?pi>\" instead of "
         "\"</A>\""},
        {"document type", Doc({"<!DOCTYPE A>", "<A/>"}),
         "Error reading XML around line 4: Missing tag \"</!DOCTYPE>\""},
    };
    for (const TErrorCase& c : cases)
        EXPECT_EQ(LoadError(c.Lines), QString::fromUtf8(c.Message)) << c.What;

    // A comment written as an empty tag is read as an empty element.
    const auto root = Load(Doc({"<A><!-- c --/>x</A>"}));
    // The /> ending <!-- c --/> makes the tag empty, so it becomes a child named !--, and x
    // remains A's own text.
    ASSERT_EQ(root->ItemCount(), 1);
    EXPECT_EQ(root->Item(0)->Name(), QStringLiteral("!--"));
    EXPECT_EQ(root->Text(), QStringLiteral("x"));
}

// Lower-case named references are decoded once: &amp;lt; gives &lt;. Numeric, upper-case and
// unknown references pass through as written, in texts and attribute values alike.
TEST_F(XmlReader, NumericAndUpperCaseReferencesStayInTheText) {
    const auto root = Load(Doc({"<A v=\"&#38;&AMP;\">&amp;lt; &#38; &AMP; &unknown;</A>"}));
    EXPECT_EQ(root->Text(), QStringLiteral("&lt; &#38; &AMP; &unknown;"));
    EXPECT_EQ(root->AttributeAsString(QStringLiteral("v")), QStringLiteral("&#38;&AMP;"));
}

// Puts ADepth lines of <N> around one <L>leaf</L> line, adding the matching </N> lines only when
// AClosed is set.
QStringList Nested(int ADepth, bool AClosed) {
    QStringList lines{XmlHeaderUtf8};
    for (int i = 0; i < ADepth; ++i)
        lines.append(QStringLiteral("<N>"));
    lines.append(QStringLiteral("<L>leaf</L>"));
    for (int i = 0; AClosed && i < ADepth; ++i)
        lines.append(QStringLiteral("</N>"));
    return lines;
}

// Walks down the single-child N items, counting levels, to show every level was built under its
// parent.
TEST_F(XmlReader, DeepNestingReadsAndFreesWithoutRecursion) {
    const int depth = 200000;
    auto root = Load(Nested(depth, true));
    const TXmlItem* item = root.get();
    int levels = 0;
    while (item->ItemCount() == 1 && item->Name() == QStringLiteral("N")) {
        item = item->Item(0);
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(item->Text(), QStringLiteral("leaf"));
    root.reset();

    // Unterminated, the same depth fails at the innermost open element; the part read so far
    // is freed with the item.
    EXPECT_EQ(
        LoadError(Nested(depth, false)),
        QStringLiteral("Error reading XML around line %1: Missing tag \"</N>\"").arg(depth + 3));
}

// Each N is written on its own line, indented two blanks per level. So written[i] is the i-th N
// with 2*(i-1) blanks, the leaf has 2*depth blanks, and the last line is the outer </N> with none.
// The line count must equal the input's.
TEST_F(XmlReader, DeepNestingWritesBackLineForLine) {
    // Indentation makes the output grow with the square of the depth, so this depth is modest.
    const int depth = 2000;
    const QStringList lines = Nested(depth, true);
    const auto root = Load(lines);
    QStringList written;
    root->SaveToStringList(written, xfUtf8);
    ASSERT_EQ(written.size(), lines.size());
    for (int i = 1; i <= depth; ++i)
        ASSERT_EQ(written[i], QString(2 * (i - 1), QChar(' ')) + QStringLiteral("<N>"));
    EXPECT_EQ(written[depth + 1], QString(2 * depth, QChar(' ')) + QStringLiteral("<L>leaf</L>"));
    EXPECT_EQ(written.last(), QStringLiteral("</N>"));
}

// All 100000 children sit on a single line after the header; the last one's v attribute reads back
// as 99999.
TEST_F(XmlReader, OneLongLineOfManyElementsReads) {
    QString line = QStringLiteral("<A>");
    const int count = 100000;
    for (int i = 0; i < count; ++i)
        line += QStringLiteral("<B v=\"%1\">t</B>").arg(i);
    line += QStringLiteral("</A>");
    const auto root = Load(QStringList{XmlHeaderUtf8, line});
    ASSERT_EQ(root->ItemCount(), count);
    EXPECT_EQ(root->Item(count - 1)->AttributeAsInt(QStringLiteral("v")), count - 1);
}

// ParseTag fills TagName, EmptyTag, EndTag and TagAttributes, keeping each attribute as an
// undecoded name=value string, and Line gives the tag's line. NextTag returns an empty string once
// the lines run out, after which EOL is true.
TEST_F(XmlReader, ParserSplitsTagsIntoNameAttributesAndMarks) {
    const QStringList lines{QStringLiteral("<A x=\"1\" y=\"&lt;\"/>"), QStringLiteral("</B>")};
    TXmlParser parser(lines, xfNoHeader);
    parser.ParseTag(parser.NextTag());
    EXPECT_EQ(parser.TagName(), QStringLiteral("A"));
    EXPECT_TRUE(parser.EmptyTag());
    EXPECT_FALSE(parser.EndTag());
    EXPECT_EQ(parser.TagAttributes(),
              (QStringList{QStringLiteral("x=1"), QStringLiteral("y=&lt;")}));
    EXPECT_EQ(parser.Line(), 1);
    parser.ParseTag(parser.NextTag());
    EXPECT_EQ(parser.TagName(), QStringLiteral("B"));
    EXPECT_TRUE(parser.EndTag());
    EXPECT_FALSE(parser.EOL());
    EXPECT_EQ(parser.NextTag(), QString());
    EXPECT_TRUE(parser.EOL());
    parser.ParseTag(QStringLiteral("<C>"));
    EXPECT_EQ(parser.TagName(), QString());
}

} // namespace
} // namespace lumo

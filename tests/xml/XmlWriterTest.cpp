/*
 * Checks how TXmlItem writes itself as lines: attributes and empty elements, text-only elements,
 * nested children with two more blanks of indentation per level, the declaration each TXmlForm
 * gives, and the escaping of markup and control characters. AppendToStringList writes one element
 * at a given indentation, while SaveToStringList replaces the list with the declaration and the
 * root element. The last test reads its output back and writes it again, and the two must agree.
 */
#include "xml/XmlItem.h"

#include "XmlTestSupport.h"

namespace lumo {
namespace {

using XmlWriter = ::testing::Test;

TEST_F(XmlWriter, ElementWithAttributesAndNoContentIsOneLineEndingInSlash) {
    TXmlItem item(QStringLiteral("A"));
    item.AddAttribute(QStringLiteral("x"), QStringLiteral("1"));
    // Quotes, markup characters, CR and LF inside an attribute value become entities, while the
    // tab and the blank stay as they are.
    item.AddAttribute(QStringLiteral("y"), QStringLiteral("a b\t\"<&>'\r\n"));
    QStringList lines;
    item.AppendToStringList(lines, 0);
    EXPECT_EQ(lines, QStringList{QStringLiteral(
                         "<A x=\"1\" y=\"a b\t&quot;&lt;&amp;&gt;&apos;&cr;&lf;\"/>")});
}

TEST_F(XmlWriter, TextOnlyElementIsOneLineWithStartTagTextAndEndTag) {
    TXmlItem item(QStringLiteral("A"), QStringLiteral("  two  words\t<1>  "));
    QStringList lines;
    // The indentation argument is a count of blanks, so 3 gives three leading blanks; in a
    // text-only element, edge and inner blanks are kept literally.
    item.AppendToStringList(lines, 3);
    EXPECT_EQ(lines, QStringList{QStringLiteral("   <A>  two  words\t&lt;1&gt;  </A>")});
}

TEST_F(XmlWriter, ChildrenGoOnTheirOwnLinesTwoBlanksDeeper) {
    TXmlItem root(QStringLiteral("ROOT"));
    root.AddAttribute(QStringLiteral("v"), QStringLiteral("5"));
    TXmlItem* a = root.NewItem(QStringLiteral("A"));
    a->AddTextItem(QStringLiteral("B"), QStringLiteral("b"));
    a->NewItem(QStringLiteral("C"));
    // A text item with no name becomes a text line at the children's indentation, and its edge
    // blanks are written as &nbsp;.
    root.AddTextItem(QString(), QStringLiteral(" between "));
    root.AddTextItem(QStringLiteral("D"), QStringLiteral("d"));
    // The element's own text is written after all its children, with its edge tab and blank
    // written as entities.
    root.SetText(QStringLiteral("\ttail "));
    QStringList lines;
    root.SaveToStringList(lines, xfUtf8);
    const QStringList expected{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<ROOT v=\"5\">"),
        QStringLiteral("  <A>"),
        QStringLiteral("    <B>b</B>"),
        QStringLiteral("    <C/>"),
        QStringLiteral("  </A>"),
        QStringLiteral("  &nbsp;between&nbsp;"),
        QStringLiteral("  <D>d</D>"),
        QStringLiteral("  &tab;tail&nbsp;"),
        QStringLiteral("</ROOT>"),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(XmlWriter, SaveToStringListReplacesTheListAndWritesTheHeaderOfTheForm) {
    const struct {
        TXmlForm Form;
        QStringList Lines;
    } cases[] = {
        {xfUtf8, {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), "<A/>"}},
        {xf8Bit, {QStringLiteral("<?xml version=\"1.0\"?>"), "<A/>"}},
        {xfNoHeader, {"<A/>"}},
    };
    TXmlItem item(QStringLiteral("A"));
    for (const auto& c : cases) {
        QStringList lines{QStringLiteral("old")};
        item.SaveToStringList(lines, c.Form);
        EXPECT_EQ(lines, c.Lines) << c.Form;
        // XmlHeaderOf gives the declaration line of each form, and an empty string for xfNoHeader.
        EXPECT_EQ(XmlHeaderOf(c.Form), c.Form == xfNoHeader ? QString() : c.Lines.first());
    }
}

TEST_F(XmlWriter, TextWithLineBreaksIsWrittenWithEntities) {
    TXmlItem item(QStringLiteral("A"), QStringLiteral("one\r\ntwo"));
    QStringList lines;
    item.AppendToStringList(lines, 0);
    EXPECT_EQ(lines, QStringList{QStringLiteral("<A>one&cr;&lf;two</A>")});
}

// Control characters at the edges of text parts are expected to disappear, and a part left empty
// writes no line; the tree read back must write exactly the same lines.
TEST_F(XmlWriter, MixedContentWithEdgeControlsReadsBackAsWritten) {
    TXmlItem root(QStringLiteral("A"), QStringLiteral("\x01"));
    root.AddTextItem(QString(), QStringLiteral("\x10 text\x02"));
    root.NewItem(QStringLiteral("B"));
    root.AddTextItem(QString(), QStringLiteral("\x03"));
    root.NewItem(QStringLiteral("C"));
    QStringList written;
    root.SaveToStringList(written, xfUtf8);
    EXPECT_EQ(written, (QStringList{XmlHeaderUtf8, QStringLiteral("<A>"),
                                    QStringLiteral("  &nbsp;text"), QStringLiteral("  <B/>"),
                                    QStringLiteral("  <C/>"), QStringLiteral("</A>")}));
    TXmlItem read;
    read.LoadFromStringList(written);
    QStringList rewritten;
    read.SaveToStringList(rewritten, xfUtf8);
    EXPECT_EQ(rewritten, written);
}

} // namespace
} // namespace lumo

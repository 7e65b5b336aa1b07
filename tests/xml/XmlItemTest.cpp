/*
 * Checks TXmlItem built directly, without parsing. The tests cover how its child and attribute
 * lists come into being and keep their order, and how Text converts to and from integers and
 * booleans. They also cover the fallback the parent's by-name accessors give for bad or missing
 * values, and how the XML string accessors encode and decode entities. Each test sets state
 * through the adders and setters and reads it back through the public getters.
 */
#include "xml/XmlItem.h"

#include "base/Errors.h"

#include "XmlTestSupport.h"

namespace lumo {
namespace {

// A fresh item reports null lists and zero counts, and index 0 gives null rather than failing.
// IsText holds here, where there are no children. IsEmpty turns true only once the text is
// cleared, and stays true after an attribute is added.
TEST(XmlItem, NewItemHasNoListsUntilTheFirstEntry) {
    TXmlItem item(QStringLiteral("A"), QStringLiteral("t"));
    EXPECT_EQ(item.Attributes(), nullptr);
    EXPECT_EQ(item.Items(), nullptr);
    EXPECT_EQ(item.AttributeCount(), 0);
    EXPECT_EQ(item.ItemCount(), 0);
    EXPECT_EQ(item.Attribute(0), nullptr);
    EXPECT_EQ(item.Item(0), nullptr);
    EXPECT_TRUE(item.IsText());
    EXPECT_FALSE(item.IsEmpty());
    item.SetText(QString());
    EXPECT_TRUE(item.IsEmpty());
    item.AddAttribute(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_TRUE(item.IsEmpty()) << "attributes do not count as content";
}

// AddItem takes the unique_ptr and returns the raw pointer to the child it now owns. NewItem makes
// an empty named child, and AddTextItem with an empty name makes a nameless text child. All four
// land at the end of the list in call order.
TEST(XmlItem, ChildrenAreAppendedInOrderAndOwned) {
    TXmlItem root(QStringLiteral("R"));
    TXmlItem* a = root.AddItem(std::make_unique<TXmlItem>(QStringLiteral("A")));
    TXmlItem* b = root.NewItem(QStringLiteral("B"));
    TXmlItem* c = root.AddTextItem(QStringLiteral("C"), QStringLiteral("c"));
    TXmlItem* t = root.AddTextItem(QString(), QStringLiteral("text"));
    ASSERT_EQ(root.ItemCount(), 4);
    EXPECT_EQ(root.Item(0), a);
    EXPECT_EQ(root.Item(1), b);
    EXPECT_EQ(root.Item(2), c);
    EXPECT_EQ(root.Item(3), t);
    // Indices past the end and negative indices both give null instead of throwing.
    EXPECT_EQ(root.Item(4), nullptr);
    EXPECT_EQ(root.Item(-1), nullptr);
    EXPECT_EQ(b->Text(), QString());
    EXPECT_EQ(c->Text(), QStringLiteral("c"));
    EXPECT_EQ(t->Name(), QString());
    // With children present IsText is false, and IsEmpty is false although root has no text of its
    // own.
    EXPECT_FALSE(root.IsText());
    EXPECT_FALSE(root.IsEmpty());
}

// Each row gives a text, whether HasInteger accepts it, and the value expected. Surrounding blanks
// and a leading plus are accepted, and both ends of the 32-bit range convert. The minimum is
// written as -2147483647 - 1 because 2147483648 alone does not fit an int. One past the maximum,
// an empty text, a lone sign, a decimal point, a hex prefix, trailing letters and an inner blank
// all fail.
TEST(XmlItem, IntegerAccessorsConvertOrFallBack) {
    struct {
        const char* Text;
        bool Valid;
        int Value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-7", true, -7},
        {"+7", true, 7},
        {" 12 ", true, 12},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        TXmlItem item(QStringLiteral("I"), QString::fromLatin1(c.Text));
        EXPECT_EQ(item.HasInteger(), c.Valid) << c.Text;
        if (c.Valid)
            EXPECT_EQ(item.AsInteger(), c.Value) << c.Text;
        else
            EXPECT_THROW(item.AsInteger(), EConvertError) << c.Text;
        // The parent's by-name accessors do not throw on a bad text; they give 0, which is also
        // each invalid row's Value. That lets one column check the direct, attribute and child
        // paths together.
        TXmlItem parent(QStringLiteral("P"));
        parent.AddAttribute(QStringLiteral("i"), item.Text());
        parent.AddTextItem(QStringLiteral("i"), item.Text());
        EXPECT_EQ(parent.AttributeAsInt(QStringLiteral("i")), c.Value) << c.Text;
        EXPECT_EQ(parent.ItemAsInt(QStringLiteral("i")), c.Value) << c.Text;
    }
    TXmlItem item(QStringLiteral("I"));
    item.SetAsInteger(-305);
    EXPECT_EQ(item.Text(), QStringLiteral("-305"));
    // A name with no matching child or attribute also gives 0.
    EXPECT_EQ(item.ItemAsInt(QStringLiteral("none")), 0);
    EXPECT_EQ(item.AttributeAsInt(QStringLiteral("none")), 0);
}

// Accepted here are the whole words in the letter cases the rows use, their first letters T and F,
// 1 and 0, and yes and NO. A lone n, 2 and an empty text are rejected.
TEST(XmlItem, BooleanAccessorsConvertOrFallBack) {
    struct {
        const char* Text;
        bool Valid;
        bool Value;
    } cases[] = {
        {"True", true, true}, {"true", true, true},   {"T", true, true},   {"1", true, true},
        {"yes", true, true},  {"False", true, false}, {"f", true, false},  {"0", true, false},
        {"NO", true, false},  {"", false, false},     {"n", false, false}, {"2", false, false},
    };
    for (const auto& c : cases) {
        TXmlItem item(QStringLiteral("B"), QString::fromLatin1(c.Text));
        EXPECT_EQ(item.HasBoolean(), c.Valid) << c.Text;
        if (c.Valid)
            EXPECT_EQ(item.AsBoolean(), c.Value) << c.Text;
        else
            EXPECT_THROW(item.AsBoolean(), EConvertError) << c.Text;
        // As with integers, a rejected text gives false from the parent's accessors, matching the
        // rows' Value.
        TXmlItem parent(QStringLiteral("P"));
        parent.AddAttribute(QStringLiteral("b"), item.Text());
        parent.AddTextItem(QStringLiteral("b"), item.Text());
        EXPECT_EQ(parent.AttributeAsBool(QStringLiteral("b")), c.Value) << c.Text;
        EXPECT_EQ(parent.ItemAsBool(QStringLiteral("b")), c.Value) << c.Text;
    }
    TXmlItem item(QStringLiteral("B"));
    // SetAsBoolean writes True and False, both of which the rows above accept back.
    item.SetAsBoolean(true);
    EXPECT_EQ(item.Text(), QStringLiteral("True"));
    item.SetAsBoolean(false);
    EXPECT_EQ(item.Text(), QStringLiteral("False"));
    EXPECT_FALSE(item.ItemAsBool(QStringLiteral("none")));
}

// AsString returns the text unchanged, and AsXmlString turns only the < into &lt;.
// AsXmlEncodedString also writes the leading blank as &nbsp; and the tab as &tab;.
TEST(XmlItem, XmlStringAccessorsEncodeAndDecode) {
    TXmlItem item(QStringLiteral("X"), QStringLiteral(" a<b\t"));
    EXPECT_EQ(item.AsString(), QStringLiteral(" a<b\t"));
    EXPECT_EQ(item.AsXmlString(), QStringLiteral(" a&lt;b\t"));
    EXPECT_EQ(item.AsXmlEncodedString(), QStringLiteral("&nbsp;a&lt;b&tab;"));
    // SetAsXmlString decodes one level: &amp;lt; becomes &lt;, &cr; and &lf; become CR and LF, and
    // the numeric &#38; stays as written.
    item.SetAsXmlString(QStringLiteral("&amp;lt;&cr;&lf;&#38;"));
    EXPECT_EQ(item.Text(), QStringLiteral("&lt;\r\n&#38;"));
}

} // namespace
} // namespace lumo

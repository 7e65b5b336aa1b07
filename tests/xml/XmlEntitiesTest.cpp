/*
 * Tests the entity dialect of XmlEncode, XmlDecode and XmlEncodeEdges. Each table character
 * round-trips through its named entity. The tests also check that ampersands are encoded first and
 * decoded last, and that unknown references pass through untouched. They cover how edge encoding
 * treats outer blanks, tabs and control characters, and show that non-ASCII text is left alone.
 */
#include "xml/XmlEntities.h"

#include "XmlTestSupport.h"

namespace lumo {
namespace {

struct TEntityCase {
    QChar Char;
    const char* Entity;
};

// Every row of the entity table, in its order.
const TEntityCase EntityTable[] = {
    {QChar(38), "&amp;"},  {QChar(60), "&lt;"},   {QChar(62), "&gt;"},
    {QChar(39), "&apos;"}, {QChar(34), "&quot;"}, {QChar(13), "&cr;"},
    {QChar(10), "&lf;"},   {QChar(32), "&nbsp;"}, {QChar(9), "&tab;"},
};

TEST(XmlEntities, EveryCharacterOfTheTableEncodesAndDecodes) {
    for (const TEntityCase& c : EntityTable) {
        const QString plain = QStringLiteral("a") + c.Char + QStringLiteral("b");
        const QString encoded = QStringLiteral("a") + QLatin1String(c.Entity) + QStringLiteral("b");
        // An empty second argument keeps no characters, so every table character is encoded.
        EXPECT_EQ(XmlEncode(plain, QString()), encoded) << c.Entity;
        EXPECT_EQ(XmlDecode(encoded), plain) << c.Entity;
    }
}

TEST(XmlEntities, EncodingKeepsTheCharactersAsked) {
    // The second argument lists characters left as they are: XmlKeepBlanks spares the blank and
    // the tab, and "<" spares only "<".
    EXPECT_EQ(XmlEncode(QStringLiteral("a b\tc<"), XmlKeepBlanks), QStringLiteral("a b\tc&lt;"));
    EXPECT_EQ(XmlEncode(QStringLiteral("a b\tc<"), QStringLiteral("<")),
              QStringLiteral("a&nbsp;b&tab;c<"));
}

// Encoding the ampersand first keeps the entities made afterwards from being encoded again:
// "&lt;<" becomes "&amp;lt;" followed by "&lt;".
TEST(XmlEntities, AmpersandsAreEncodedBeforeTheOtherEntities) {
    EXPECT_EQ(XmlEncode(QStringLiteral("&lt;<"), QString()), QStringLiteral("&amp;lt;&lt;"));
    EXPECT_EQ(XmlEncode(QStringLiteral("\r\n"), QString()), QStringLiteral("&cr;&lf;"));
}

// Decoding the ampersand last keeps its result from being read as the start of another entity, so
// "&amp;lt;" yields "&lt;" and not "<".
TEST(XmlEntities, AmpersandIsDecodedLast) {
    EXPECT_EQ(XmlDecode(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
    EXPECT_EQ(XmlDecode(QStringLiteral("&amp;amp;")), QStringLiteral("&amp;"));
    EXPECT_EQ(XmlDecode(QStringLiteral("&amp;nbsp;&nbsp;")), QStringLiteral("&nbsp; "));
}

TEST(XmlEntities, UnknownReferencesStayAsTheyAre) {
    // Numeric references, other names and other letter cases are not part of the dialect.
    const char* unchanged[] = {"&#38;", "&#x26;", "&AMP;", "&Lt;",  "&copy;",
                               "&amp",  "&",      "&;",    "a & b", "&nbsp"};
    // Each text must decode to itself, with no partial match and no error.
    for (const char* text : unchanged)
        EXPECT_EQ(XmlDecode(QString::fromLatin1(text)), QString::fromLatin1(text)) << text;
}

// Only the leading and trailing runs of blanks and tabs become entities, with markup characters
// encoded anywhere; blanks and tabs inside the text stay plain.
TEST(XmlEntities, EdgeEncodingEncodesOnlyTheOuterBlanksAndTabs) {
    struct {
        const char* Plain;
        const char* Encoded;
    } cases[] = {
        {"", ""},
        {"a b", "a b"},
        {" a b ", "&nbsp;a b&nbsp;"},
        {"\t a\tb \t", "&tab;&nbsp;a\tb&nbsp;&tab;"},
        {"  ", "&nbsp;&nbsp;"}, // only blanks: all leading run
        {" \t", "&nbsp;&tab;"},
        {" <x> ", "&nbsp;&lt;x&gt;&nbsp;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlEncodeEdges(QString::fromLatin1(c.Plain)), QString::fromLatin1(c.Encoded))
            << c.Plain;
        // Decoding gives back the plain text, so edge encoding loses nothing for these inputs.
        EXPECT_EQ(XmlDecode(QString::fromLatin1(c.Encoded)), QString::fromLatin1(c.Plain));
    }
}

TEST(XmlEntities, EdgeEncodingLeavesOutControlsNoLineCanKeep) {
    struct {
        const char* Plain;
        const char* Encoded;
    } cases[] = {
        {"\x01"
         "a\x1f",
         "a"},
        {"\x10 a \x10", "&nbsp;a&nbsp;"},
        {" \x10"
         "a",
         "&nbsp;\x10"
         "a"}, // inside the line it stays
        {"\x02\x03", ""},
        {"\ra\n", "&cr;a&lf;"}, // line breaks have entities
    };
    // Only the encoding is checked, since dropped control characters cannot be decoded back.
    for (const auto& c : cases)
        EXPECT_EQ(XmlEncodeEdges(QString::fromLatin1(c.Plain)), QString::fromLatin1(c.Encoded))
            << c.Encoded;
}

// Letters beyond ASCII are not encoded, but the blanks between them still become entities because
// the keep set is empty.
TEST(XmlEntities, NonAsciiTextPassesUnchanged) {
    const QString text = QStringLiteral("Čšž ÄÍ € 😀");
    EXPECT_EQ(XmlEncode(text, QString()), QStringLiteral("Čšž&nbsp;ÄÍ&nbsp;€&nbsp;😀"));
    EXPECT_EQ(XmlDecode(XmlEncode(text, QString())), text);
}

} // namespace
} // namespace lumo

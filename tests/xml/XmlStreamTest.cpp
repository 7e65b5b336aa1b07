// Reading and writing element by element gives what the whole-tree reader and writer give: the
// same lines from a file, the same texts, the same errors at the same lines, the same bytes.
#include "xml/XmlError.h"
#include "xml/XmlFileSource.h"
#include "xml/XmlItem.h"
#include "xml/XmlLineWriter.h"
#include "xml/XmlParser.h"
#include "xml/XmlStreamReader.h"
#include "xml/XmlTreeWriter.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include "XmlTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>

namespace lumo {
namespace {

class XmlStream : public ::testing::Test {};

// Opening write-only replaces any earlier doc.xml, so each round reuses the path. The file is
// closed when it goes out of scope, before the path is returned.
QString WriteBytes(const QTemporaryDir& ADir, const QByteArray& ABytes) {
    const QString path = ADir.filePath(QStringLiteral("doc.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
    return path;
}

// The lines of a file as reading it whole and splitting it gives them, each trimmed as the parser
// trims a line, and whether it counts as 8-bit.
QStringList WholeFileLines(const QByteArray& ABytes, bool AHeaderless, bool& AEightBit) {
    // The first tag runs from the first < to the next >. The file counts as 8-bit when it lacks
    // the three-byte mark checked here and is either headerless or starts with exactly the older
    // header.
    const qsizetype lt = ABytes.indexOf('<');
    const qsizetype gt = lt < 0 ? -1 : ABytes.indexOf('>', lt);
    const QByteArray firstTag = gt < 0 ? QByteArray() : ABytes.mid(lt, gt + 1 - lt);
    AEightBit = !ABytes.startsWith("\xEF\xBB\xBF") &&
                (AHeaderless || firstTag == XmlHeaderPlain.toLatin1());
    QStringList lines = SplitLines(AEightBit ? Decode8Bit(ABytes) : DecodeUtf8(ABytes));
    for (QString& line : lines) {
        std::u16string trimmed;
        AppendTrimmed(trimmed, line);
        line = QString::fromStdU16String(trimmed);
    }
    return lines;
}

// Drains the source, passing false so no blank is joined, and clears the buffer after each line
// since AppendLine appends to it.
QStringList SourceLines(TXmlLineSource& ASource) {
    QStringList lines;
    std::u16string line;
    while (ASource.AppendLine(line, false)) {
        lines << QString::fromStdU16String(line);
        line.clear();
    }
    return lines;
}

// Over 300 rounds, random files mix these pieces. Every third round starts with the three-byte
// mark, and rounds with remainder 1 by 5 start with the older header. Each file is read with and
// without header handling, and the 8-bit decision and the lines must match decoding the whole
// file.
TEST_F(XmlStream, FileSourceGivesTheLinesOfTheWholeDecodedFile) {
    // Pieces of every kind a line can hold or end with, the line ends split across the reads.
    const QByteArray pieces[] = {"a",
                                 "<",
                                 ">",
                                 " ",
                                 "\t",
                                 "\r",
                                 "\n",
                                 "\r\n",
                                 "\x01",
                                 "\xE8",
                                 "\xC4",
                                 "\xC3\x8E",
                                 "\xC5\xA1",
                                 "\xEF\xBB\xBF",
                                 "\xF0\x9F\x98\x80",
                                 "\x80",
                                 QByteArray("\x00", 1),
                                 "<?xml version=\"1.0\"?>"};
    // A fixed seed gives the same files every run, so a failure repeats.
    std::mt19937 rng(3);
    QTemporaryDir dir;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        if (round % 3 == 0)
            bytes = "\xEF\xBB\xBF";
        if (round % 5 == 1)
            bytes += XmlHeaderPlain.toLatin1() + "\r\n";
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            bytes += pieces[rng() % std::size(pieces)];
        const QString path = WriteBytes(dir, bytes);
        for (const bool headerless : {false, true}) {
            bool eightBit = false;
            const QStringList want = WholeFileLines(bytes, headerless, eightBit);
            // piece is the read size in bytes. Sizes of 1 to 5 split the multi-byte pieces and CR
            // LF pairs across reads, while 1 << 20 reads each file at once.
            for (const qsizetype piece : {1, 2, 3, 5, 1 << 20}) {
                TXmlFileSource source(path, headerless, piece);
                EXPECT_EQ(source.EightBit(), eightBit) << bytes.toHex().toStdString();
                EXPECT_EQ(SourceLines(source), want)
                    << bytes.toHex().toStdString() << " piece " << piece;
            }
        }
    }
}

// The lines trim to "a", "" and "b". Joining with one blank gives "a" + " " + "" + " " + "b" = "a
// b". The fourth call finds no line and returns false.
TEST_F(XmlStream, FileSourceJoinsLinesWithOneBlank) {
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "  a \r\n\r\n b\n");
    TXmlFileSource source(path, false);
    std::u16string buffer;
    EXPECT_TRUE(source.AppendLine(buffer, false));
    EXPECT_TRUE(source.AppendLine(buffer, true));
    EXPECT_TRUE(source.AppendLine(buffer, true));
    EXPECT_FALSE(source.AppendLine(buffer, true));
    EXPECT_EQ(QString::fromStdU16String(buffer), QStringLiteral("a  b"));
}

// A walk of a document through the stream reader: Enter goes into every element, or every child
// of the root is read whole, read as text or skipped, or the root is skipped. Returns the error
// message, or the empty text.
QString StreamError(const QStringList& ALines, int AWay) {
    try {
        TXmlParser parser(ALines);
        TXmlStreamReader reader(parser);
        // No root counts as no error, as for the tree reader on a header-only document.
        if (!reader.ReadRoot())
            return QString();
        if (AWay == 4) {
            reader.Skip();
            return QString();
        }
        reader.Enter();
        int depth = 1;
        // depth counts entered elements. Next returning false ends the current one, so the loop
        // stops once the root's children are used up.
        while (depth > 0) {
            if (!reader.Next()) {
                --depth;
                continue;
            }
            switch (AWay) {
            case 0:
                reader.Enter();
                ++depth;
                break;
            case 1:
                reader.ReadItem();
                break;
            case 2:
                reader.ReadText();
                break;
            default:
                reader.Skip();
                break;
            }
        }
    } catch (const EXmlError& e) {
        return e.Message();
    }
    return QString();
}

// Loads the whole tree and returns the error message, or an empty text when the load succeeds.
QString TreeError(const QStringList& ALines) {
    try {
        TXmlItem root;
        root.LoadFromStringList(ALines);
    } catch (const EXmlError& e) {
        return e.Message();
    }
    return QString();
}

QStringList Doc(std::initializer_list<const char*> ALines) {
    QStringList lines{XmlHeaderUtf8};
    for (const char* line : ALines)
        lines.append(QString::fromUtf8(line));
    return lines;
}

// Valid documents with junk after the root are included, so equal empty results are checked too.
// Every way of consuming elements must fail with the same message at the same line.
TEST_F(XmlStream, ReaderFailsWhereTheTreeReaderFailsWithTheSameMessage) {
    const QStringList docs[] = {
        {},
        Doc({"hello <A/>"}),
        Doc({"<A", "b=\"1\""}),
        Doc({"</A>"}),
        Doc({"<A>", "<B>x</C>", "</A>"}),
        Doc({"<A>", "<B><C>x</C>y</D>", "</A>"}),
        Doc({"<A>", "<B/>"}),
        Doc({"<A>", "<B>text"}),
        Doc({"<A>", "<B><C><D>", "</C></B></A>"}),
        Doc({"<>"}),
        Doc({"<A>", "< x=\"1\"/>", "</A>"}),
        Doc({"<A>", "<B>< x=\"1\"/></B>", "</A>"}),
        Doc({"<A>", "<B>x</B> stray <C/> text", "</A>", "junk"}),
        Doc({"<A/>", "junk </B> <<<"}),
        Doc({"<A>", "<B>x", "y</B><C a=\"1\"><D/>t</C>", "</A>"}),
    };
    for (const QStringList& doc : docs)
        for (int way = 0; way < 5; ++way)
            EXPECT_EQ(StreamError(doc, way), TreeError(doc))
                << doc.join(u'|').toStdString() << " way " << way;
}

// Each child of A is compared with the tree item at the same index by name and line. It is then
// read either whole, comparing the lines both give at indent 0, or as text, which must equal the
// item's Text.
TEST_F(XmlStream, ReaderGivesTheTextsItemsAndLinesOfTheTree) {
    const QStringList doc =
        Doc({"<A x=\"1\">", "  <B>one &amp; two</B>", "  <C/>", "  <D>", "    <E>e</E>",
             "    after &lt;", "  </D>", "  <F a=\"&quot;\">f</F>", "  <G>text", "  over lines</G>",
             "</A>"});
    TXmlItem tree;
    tree.LoadFromStringList(doc);
    for (const bool whole : {false, true}) {
        TXmlParser parser(doc);
        TXmlStreamReader reader(parser);
        ASSERT_TRUE(reader.ReadRoot());
        EXPECT_EQ(reader.Name(), QStringLiteral("A"));
        reader.Enter();
        int i = 0;
        while (reader.Next()) {
            const TXmlItem* item = tree.Item(i++);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(reader.Name(), item->Name());
            EXPECT_EQ(reader.Line(), item->Line()) << item->Name().toStdString();
            if (whole) {
                const auto read = reader.ReadItem();
                QStringList a, b;
                read->AppendToStringList(a, 0);
                item->AppendToStringList(b, 0);
                EXPECT_EQ(a, b);
            } else {
                EXPECT_EQ(reader.ReadText(), item->Text()) << item->Name().toStdString();
            }
        }
        EXPECT_EQ(i, tree.ItemCount());
    }
}

// Elements given to a tree writer make the tree whose lines the line writer writes directly.
TEST_F(XmlStream, TreeWriterAndLineWriterAgree) {
    // The same sequence of calls goes to both writers, so any difference in their output shows in
    // the comparison.
    auto give = [](TXmlWriter& w) {
        w.Start(u"A");
        w.Attribute(u"k", u"v w&");
        w.Leaf(u"B", u"  edge\tblanks  ");
        w.Leaf(u"C", u"");
        w.Text(u" between ");
        w.Start(u"D");
        w.End(u"only text");
        w.Start(u"E");
        w.Start(u"F");
        w.Attribute(u"a", u"");
        w.End();
        w.End(u" after\r\nchildren ");
        w.Text(u"\x01");
        w.End(u"\ttail");
    };
    TXmlTreeWriter tree;
    give(tree);
    QStringList fromTree;
    // 4 is the starting indent in blanks, as the four blanks before <A> and </A> in the expected
    // lines show.
    tree.TakeRoot()->AppendToStringList(fromTree, 4);
    QStringList direct;
    TXmlStringListSink sink(direct);
    TXmlLineWriter lines(sink, 4);
    give(lines);
    EXPECT_EQ(direct, fromTree);
    EXPECT_EQ(direct.first(), QStringLiteral("    <A k=\"v w&amp;\">"));
    EXPECT_EQ(direct.last(), QStringLiteral("    </A>"));
}

// A file written line by line holds the bytes of the whole text encoded at once, also across
// the pieces in which it is written.
TEST_F(XmlStream, SavedFileHoldsTheWholeTextEncodedAtOnce) {
    TXmlItem root(QStringLiteral("R"));
    root.AddTextItem(QStringLiteral("S"), QStringLiteral("čšž ≠ \x1A end"));
    for (int i = 0; i < 60000; ++i)
        root.AddTextItem(QStringLiteral("OPTION"), QString::number(i % 7));
    root.AddTextItem(QStringLiteral("T"), QStringLiteral("Ω"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    // Both forms are saved to the same path, each replacing the last file.
    for (const bool utf8 : {true, false}) {
        const TXmlForm form = utf8 ? xfUtf8 : xf8Bit;
        root.SaveToFile(path, form);
        QStringList lines;
        root.SaveToStringList(lines, form);
        // The expected bytes are the saved lines joined by CR LF, with one after the last line
        // too, encoded in one go as UTF-8 or with Encode8Bit.
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), utf8 ? text.toUtf8() : Encode8Bit(text)) << utf8;
    }
}

} // namespace
} // namespace lumo

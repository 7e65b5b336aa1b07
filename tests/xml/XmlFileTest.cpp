/*
 * Tests how TXmlItem writes and reads files in the temporary folder of each test. The three forms
 * differ in their XML header and encoding, and LoadFromFile reports the form it read. The tests
 * also check how line ends are counted, which errors each failure raises, and that a save replaces
 * an old file whole or leaves it untouched on failure.
 */
#include "xml/XmlError.h"
#include "xml/XmlItem.h"

#include "base/Errors.h"

#include "XmlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace lumo {
namespace {

using test::MessageOf;

class XmlFile : public ::testing::Test {
protected:
    // Every test writes into its own temporary folder, which is removed with the fixture.
    QString Path(const QString& AName) const { return FDir.filePath(AName); }

    // A file that cannot be opened records a test failure and yields an empty array.
    QByteArray ReadBytes(const QString& APath) const {
        QFile file(APath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << APath.toStdString();
        return file.readAll();
    }

    // QFile closes the file when it goes out of scope, so the bytes are on disk before the path is
    // returned.
    QString WriteBytes(const QString& AName, const QByteArray& ABytes) const {
        const QString path = Path(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return path;
    }

    QTemporaryDir FDir;
};

// "čšž€ ÄÍ" in Windows-1250 and in UTF-8.
const QString Slovenian = QStringLiteral("čšž€ ÄÍ");
const QByteArray Slovenian1250("\xE8\x9A\x9E\x80 \xC4\xCD");
const QByteArray SlovenianUtf8 = Slovenian.toUtf8();

// The UTF-8 form names its encoding in the header, ends each line with CR LF and indents children
// by two spaces.
TEST_F(XmlFile, SavesUtf8LinesEndedByCrLfWithoutByteOrderMark) {
    TXmlItem root(QStringLiteral("A"));
    root.AddTextItem(QStringLiteral("T"), Slovenian);
    root.SaveToFile(Path(QStringLiteral("u.lmo")), xfUtf8);
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("u.lmo"))),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A>\r\n  <T>") +
                  SlovenianUtf8 + QByteArray("</T>\r\n</A>\r\n"));
}

// The 8-bit form writes a header with no encoding, and xfNoHeader writes no header at all; both
// write the text in the code page.
TEST_F(XmlFile, SavesTheEightBitCodePageInTheOlderForms) {
    TXmlItem root(QStringLiteral("A"), Slovenian);
    root.SaveToFile(Path(QStringLiteral("p.lmo")), xf8Bit);
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("p.lmo"))),
              QByteArray("<?xml version=\"1.0\"?>\r\n<A>") + Slovenian1250 +
                  QByteArray("</A>\r\n"));
    root.SaveToFile(Path(QStringLiteral("n.xml")), xfNoHeader);
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("n.xml"))),
              QByteArray("<A>") + Slovenian1250 + QByteArray("</A>\r\n"));
}

TEST_F(XmlFile, ReadsBothEncodingsByTheirHeaders) {
    struct {
        const char* What;
        QByteArray Bytes;
        TXmlForm Form;
    } cases[] = {
        {"UTF-8",
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A>") + SlovenianUtf8 + "</A>\n",
         xfUtf8},
        {"UTF-8 with byte-order mark",
         QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A>") + SlovenianUtf8 +
             "</A>\n",
         xfUtf8},
        {"8-bit", QByteArray("<?xml version=\"1.0\"?>\r\n<A>") + Slovenian1250 + "</A>\r\n",
         xf8Bit},
        // A byte-order mark makes the file UTF-8 whatever its header says.
        {"older header with byte-order mark",
         QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<A>") + SlovenianUtf8 + "</A>\r\n",
         xf8Bit},
    };
    for (const auto& c : cases) {
        TXmlItem root;
        // LoadFromFile returns the form it recognised, and each case rewrites the same file.
        EXPECT_EQ(root.LoadFromFile(WriteBytes(QStringLiteral("r.lmo"), c.Bytes)), c.Form)
            << c.What;
        EXPECT_EQ(root.Text(), Slovenian) << c.What;
    }
}

// Passing xfNoHeader lets a file without a header load, and its text is read as 8-bit.
TEST_F(XmlFile, ReadsEightBitWithoutExpectedHeader) {
    TXmlItem root;
    EXPECT_EQ(root.LoadFromFile(
                  WriteBytes(QStringLiteral("n.xml"), QByteArray("<A>") + Slovenian1250 + "</A>"),
                  xfNoHeader),
              xfNoHeader);
    EXPECT_EQ(root.Text(), Slovenian);
}

// The invalid byte turns into U+FFFD instead of raising an error.
TEST_F(XmlFile, InvalidUtf8BecomesTheReplacementCharacter) {
    TXmlItem root;
    root.LoadFromFile(
        WriteBytes(QStringLiteral("bad.lmo"),
                   QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A>a\xE8z</A>\n")));
    EXPECT_EQ(root.Text(), QStringLiteral("a\uFFFDz"));
}

TEST_F(XmlFile, LinesEndAtCrLfLfOrCr) {
    const QByteArray bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<A>\n<B>x\r\ny\ry</B>\r\n"
                           "</A>");
    TXmlItem root;
    root.LoadFromFile(WriteBytes(QStringLiteral("eol.lmo"), bytes));
    // Line ends inside the text read as single spaces, so "x", CR LF, "y", CR, "y" becomes "x y
    // y".
    EXPECT_EQ(root.ItemAsString(QStringLiteral("B")), QStringLiteral("x y y"));

    // Line numbers in messages count every kind of line end.
    const QByteArray broken("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<A>\n<B>\r\n</C>\r</A>");
    // CR, LF and CR LF each end one line, so this file has five lines and the mismatch is reported
    // around the last one.
    EXPECT_EQ(MessageOf<EXmlError>([&] {
                  TXmlItem item;
                  item.LoadFromFile(WriteBytes(QStringLiteral("eol2.lmo"), broken));
              }),
              QStringLiteral("Error reading XML around line 5: Expecting terminating tag "
                             "\"</B>\" instead of \"</C>\""));
}

TEST_F(XmlFile, EmptyFileHasNoHeader) {
    EXPECT_EQ(
        MessageOf<EXmlError>([&] {
            TXmlItem item;
            item.LoadFromFile(WriteBytes(QStringLiteral("empty.lmo"), QByteArray()));
        }),
        QStringLiteral("Error reading XML around line 1: Missing or unrecognized XML header"));
}

TEST_F(XmlFile, MissingFileRaisesFileError) {
    TXmlItem item;
    // A missing file raises a file error, not an XML error.
    EXPECT_THROW(item.LoadFromFile(Path(QStringLiteral("none.lmo"))), EFileError);
}

TEST_F(XmlFile, EachDocumentKeepsItsOwnForm) {
    // Reading an older file does not change how another document is written or read.
    TXmlItem older(QStringLiteral("A"), Slovenian);
    older.SaveToFile(Path(QStringLiteral("old.lmo")), xf8Bit);
    TXmlItem read;
    EXPECT_EQ(read.LoadFromFile(Path(QStringLiteral("old.lmo"))), xf8Bit);
    EXPECT_EQ(read.Text(), Slovenian);

    TXmlItem current(QStringLiteral("B"), Slovenian);
    current.SaveToFile(Path(QStringLiteral("new.lmo")), xfUtf8);
    EXPECT_TRUE(ReadBytes(Path(QStringLiteral("new.lmo"))).contains(SlovenianUtf8));
    TXmlItem again;
    EXPECT_EQ(again.LoadFromFile(Path(QStringLiteral("new.lmo"))), xfUtf8);
    EXPECT_EQ(again.Text(), Slovenian);

    // The form read is the form to write back in.
    read.SaveToFile(Path(QStringLiteral("again.lmo")), xf8Bit);
    // Writing the loaded document back in the form it was read reproduces the original bytes.
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("again.lmo"))),
              ReadBytes(Path(QStringLiteral("old.lmo"))));
}

TEST_F(XmlFile, SaveReplacesAnExistingFile) {
    const QString path = WriteBytes(QStringLiteral("x.lmo"), QByteArray(10000, 'x'));
    TXmlItem(QStringLiteral("A")).SaveToFile(path, xfUtf8);
    // The longer old content is gone completely, not merely overwritten at its start.
    EXPECT_EQ(ReadBytes(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A/>\r\n"));
}

TEST_F(XmlFile, FailedSaveKeepsTheOldFileAndRaises) {
    // A name so long that no temporary file can be made beside it: the save fails before the
    // old file would be replaced.
    const QString name = QString(250, QChar('n'));
    const QByteArray old("old content");
    const QString path = WriteBytes(name, old);
    EXPECT_THROW(TXmlItem(QStringLiteral("A")).SaveToFile(path, xfUtf8), EFileError);
    EXPECT_EQ(ReadBytes(path), old);
    // A single file in the folder shows that no temporary file was left behind.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 1);

    // A missing directory also raises a file error.
    EXPECT_THROW(
        TXmlItem(QStringLiteral("A")).SaveToFile(Path(QStringLiteral("no/such/dir.lmo")), xfUtf8),
        EFileError);
}

} // namespace
} // namespace lumo

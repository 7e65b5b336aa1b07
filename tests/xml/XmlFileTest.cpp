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

class XmlFile : public test::XmlStateTest {
protected:
    QString Path(const QString& AName) const { return FDir.filePath(AName); }

    QByteArray ReadBytes(const QString& APath) const {
        QFile file(APath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << APath.toStdString();
        return file.readAll();
    }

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

TEST_F(XmlFile, SavesUtf8LinesEndedByCrLfWithoutByteOrderMark) {
    TXmlItem root(QStringLiteral("A"));
    root.AddTextItem(QStringLiteral("T"), Slovenian);
    root.SaveToFile(Path(QStringLiteral("u.lmo")));
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("u.lmo"))),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A>\r\n  <T>") +
                  SlovenianUtf8 + QByteArray("</T>\r\n</A>\r\n"));
}

TEST_F(XmlFile, SavesTheEightBitCodePageWhenUtf8IsOff) {
    TXmlItem root(QStringLiteral("A"), Slovenian);
    XmlHeader = XmlHeaderPlain;
    XmlUtf8 = false;
    root.SaveToFile(Path(QStringLiteral("p.lmo")));
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("p.lmo"))),
              QByteArray("<?xml version=\"1.0\"?>\r\n<A>") + Slovenian1250 +
                  QByteArray("</A>\r\n"));
}

TEST_F(XmlFile, ReadsBothEncodingsByTheirHeaders) {
    struct {
        const char* What;
        QByteArray Bytes;
        bool Utf8After;
    } cases[] = {
        {"UTF-8",
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A>") + SlovenianUtf8 + "</A>\n",
         true},
        {"UTF-8 with byte-order mark",
         QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A>") + SlovenianUtf8 +
             "</A>\n",
         true},
        {"8-bit", QByteArray("<?xml version=\"1.0\"?>\r\n<A>") + Slovenian1250 + "</A>\r\n", false},
        // A byte-order mark makes the file UTF-8 whatever its header says.
        {"older header with byte-order mark",
         QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<A>") + SlovenianUtf8 + "</A>\r\n",
         false},
    };
    for (const auto& c : cases) {
        XmlUtf8 = !c.Utf8After;
        TXmlItem root;
        root.LoadFromFile(WriteBytes(QStringLiteral("r.lmo"), c.Bytes));
        EXPECT_EQ(root.Text(), Slovenian) << c.What;
        EXPECT_EQ(XmlUtf8, c.Utf8After) << c.What;
    }
}

TEST_F(XmlFile, ReadsEightBitWithoutExpectedHeader) {
    XmlHeader.clear();
    TXmlItem root;
    root.LoadFromFile(
        WriteBytes(QStringLiteral("n.xml"), QByteArray("<A>") + Slovenian1250 + "</A>"));
    EXPECT_EQ(root.Text(), Slovenian);
}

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
    EXPECT_EQ(root.ItemAsString(QStringLiteral("B")), QStringLiteral("x y y"));

    // Line numbers in messages count every kind of line end.
    const QByteArray broken("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<A>\n<B>\r\n</C>\r</A>");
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
    EXPECT_THROW(item.LoadFromFile(Path(QStringLiteral("none.lmo"))), EFileError);
}

TEST_F(XmlFile, EightBitDocumentStaysEightBitOnTheNextSave) {
    TXmlItem root(QStringLiteral("A"), Slovenian);
    {
        TXmlHeaderScope older(XmlHeaderPlain);
        XmlUtf8 = false;
        root.SaveToFile(Path(QStringLiteral("old.lmo")));
    }
    XmlUtf8 = true;
    TXmlItem read;
    read.LoadFromFile(Path(QStringLiteral("old.lmo")));
    EXPECT_EQ(read.Text(), Slovenian);
    EXPECT_FALSE(XmlUtf8);
    read.SaveToFile(Path(QStringLiteral("again.lmo")));
    // The content is 8-bit; the header written is the one set at the time of saving.
    EXPECT_TRUE(ReadBytes(Path(QStringLiteral("again.lmo"))).contains(Slovenian1250));
}

TEST_F(XmlFile, SaveReplacesAnExistingFile) {
    const QString path = WriteBytes(QStringLiteral("x.lmo"), QByteArray(10000, 'x'));
    TXmlItem(QStringLiteral("A")).SaveToFile(path);
    EXPECT_EQ(ReadBytes(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A/>\r\n"));
}

TEST_F(XmlFile, FailedSaveKeepsTheOldFileAndRaises) {
    // A name so long that no temporary file can be made beside it: the save fails before the
    // old file would be replaced.
    const QString name = QString(250, QChar('n'));
    const QByteArray old("old content");
    const QString path = WriteBytes(name, old);
    EXPECT_THROW(TXmlItem(QStringLiteral("A")).SaveToFile(path), EFileError);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 1);

    EXPECT_THROW(TXmlItem(QStringLiteral("A")).SaveToFile(Path(QStringLiteral("no/such/dir.lmo"))),
                 EFileError);
}

} // namespace
} // namespace lumo

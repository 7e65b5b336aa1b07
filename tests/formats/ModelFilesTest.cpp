/*
 * Checks the mapping between format names, file extensions and TModelFormat, the reader chosen by
 * extension, and loading and saving in a fixture's temporary directory. ModelFormatFromName and
 * ModelFormatFromFileName report success and set the format, LoadModel returns the model with the
 * format it detected and its warnings, and NativeSaveFormat tells which native form a loaded
 * format is saved in. The last test writes every format from the shipped example and reads back
 * the four that have readers, then checks refused, missing and unwritable files.
 */
#include "formats/ModelFiles.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoMod.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace lumo {
namespace {

TEST(ModelFiles, FormatsByNameAndByExtension) {
    struct TCase {
        const char* Text;
        bool ByName;
        bool ByFile;
        TModelFormat Format;
    };
    // Names match only as exact lower case, so LMO and the empty name fail; extensions match in
    // any letter case, while lmo1, txt and no extension find no format.
    const TCase cases[] = {
        {"lmo", true, false, mfLmo},         {"lmo1", true, false, mfLmo1},
        {"xml", true, false, mfXml},         {"lif", true, false, mfLif},
        {"js", true, false, mfJs},           {"gml", true, false, mfGml},
        {"tab", true, false, mfTab},         {"LMO", false, false, mfLmo},
        {"", false, false, mfLmo},           {"a.lmo", false, true, mfLmo},
        {"dir.x/A.LMO", false, true, mfLmo}, {"a.lmo1", false, false, mfLmo},
        {"a.Xml", false, true, mfXml},       {"a.lif", false, true, mfLif},
        {"a.js", false, true, mfJs},         {"a.gml", false, true, mfGml},
        {"a.TAB", false, true, mfTab},       {"a.txt", false, false, mfLmo},
        {"noext", false, false, mfLmo},
    };
    for (const TCase& c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        // format is reset before each call and checked only when the call reports success.
        TModelFormat format = mfTab;
        EXPECT_EQ(ModelFormatFromName(text, format), c.ByName) << c.Text;
        if (c.ByName) {
            EXPECT_EQ(format, c.Format) << c.Text;
            // ModelFormatName turns each accepted format back into the exact name.
            EXPECT_EQ(ModelFormatName(format), text);
        }
        format = mfTab;
        EXPECT_EQ(ModelFormatFromFileName(text, format), c.ByFile) << c.Text;
        if (c.ByFile) {
            EXPECT_EQ(format, c.Format) << c.Text;
        }
    }
}

TEST(ModelFiles, ReadersByExtension) {
    // Only the last extension counts, in any letter case, and anything but xml or lif goes to the
    // native reader.
    EXPECT_EQ(ModelReaderFor("model.xml"), mrXml);
    EXPECT_EQ(ModelReaderFor("MODEL.XML"), mrXml);
    EXPECT_EQ(ModelReaderFor("a/b.Lif"), mrLif);
    EXPECT_EQ(ModelReaderFor("a.lmo"), mrNative);
    EXPECT_EQ(ModelReaderFor("a.xml.bak"), mrNative);
    EXPECT_EQ(ModelReaderFor("noext"), mrNative);
}

class ModelFilesIo : public ::testing::Test {
protected:
    // A failed open is recorded but the path is still returned; the file closes when it leaves
    // scope.
    QString Write(const QString& AName, const QByteArray& ABytes) {
        const QString path = FDir.filePath(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return path;
    }

    QTemporaryDir FDir;
};

TEST_F(ModelFilesIo, LoadsWithWarningsAndSavesBothNativeForms) {
    // An extension no table knows: the file is still read as native, and its CONTINUOUS scale
    // brings the partial-read warning naming the path.
    const QString path = Write("a.model", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LUMO>"
                                          "<NAME>Čaj</NAME><ATTRIBUTE><SCALE><CONTINUOUS/>"
                                          "</SCALE></ATTRIBUTE></LUMO>\n");
    TLoadedModel loaded = LoadModel(path);
    ASSERT_NE(loaded.Model, nullptr);
    EXPECT_EQ(loaded.Model->Name(), QStringLiteral("Čaj"));
    EXPECT_EQ(loaded.Warnings,
              QStringList(QStringLiteral("Datoteka %1 vsebuje elemente, ki jih ta programska "
                                         "oprema ne podpira. Model je bil prebran le delno.")
                              .arg(path)));

    EXPECT_EQ(loaded.Format, mfLmo);

    // Each native form is written with its own header.
    for (int round = 0; round < 2; ++round) {
        // Both forms are saved twice, and the second round must give the same headers as the
        // first.
        SaveModel(*loaded.Model, FDir.filePath("old.lmo"), mfLmo1);
        EXPECT_TRUE(ReadFileBytes(FDir.filePath("old.lmo"))
                        .startsWith("<?xml version=\"1.0\"?>\r\n<LUMO>\r\n  <VERSION>"));
        SaveModel(*loaded.Model, FDir.filePath("new.lmo"), mfLmo);
        EXPECT_TRUE(ReadFileBytes(FDir.filePath("new.lmo"))
                        .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    }
    EXPECT_FALSE(loaded.Model->Modified());

    TLoadedModel again = LoadModel(FDir.filePath("old.lmo"));
    EXPECT_EQ(again.Model->Name(), QStringLiteral("Čaj"));
    EXPECT_TRUE(again.Warnings.isEmpty()) << "a saved model holds only what it supports";
}

TEST_F(ModelFilesIo, TheFormatReadIsReportedAndDecidesTheNativeSaveFormat) {
    // Each case saves under one name and format, then checks the format LoadModel detects, the
    // native form it saves as, and that LoadModelFile returns the same format.
    TLoadedModel example = LoadModel(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo"));
    const struct {
        const char* Name;
        TModelFormat Written;
        TModelFormat Read;
        TModelFormat SaveAs;
    } cases[] = {
        {"a.lmo", mfLmo, mfLmo, mfLmo},
        // The older form has no extension of its own: the header tells it.
        {"b.lmo", mfLmo1, mfLmo1, mfLmo1},
        {"c.xml", mfXml, mfXml, mfLmo},
        {"d.lif", mfLif, mfLif, mfLmo},
    };
    for (const auto& c : cases) {
        const QString path = FDir.filePath(QString::fromLatin1(c.Name));
        SaveModel(*example.Model, path, c.Written);
        TLoadedModel read = LoadModel(path);
        EXPECT_EQ(read.Format, c.Read) << c.Name;
        EXPECT_EQ(NativeSaveFormat(read.Format), c.SaveAs) << c.Name;
        TLumoModel model;
        QStringList warnings;
        EXPECT_EQ(LoadModelFile(model, path, warnings), c.Read) << c.Name;
    }
}

TEST_F(ModelFilesIo, EveryFormatIsWrittenAndTheModelFormatsReadBack) {
    TLoadedModel example = LoadModel(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo"));
    ASSERT_TRUE(example.Warnings.isEmpty());
    for (TModelFormat f : {mfLmo, mfLmo1, mfXml, mfLif, mfJs, mfGml, mfTab}) {
        // The extension is ModelFormatName's text, so the files include a.lmo1, a.js, a.gml and
        // a.tab.
        const QString path = FDir.filePath(QStringLiteral("a.") + ModelFormatName(f));
        SaveModel(*example.Model, path, f);
        EXPECT_GT(ReadFileBytes(path).size(), 100) << ModelFormatName(f).toStdString();
    }
    EXPECT_TRUE(ReadFileBytes(FDir.filePath("a.tab")).startsWith("AVTO\t*\t"));
    // The readers are chosen by extension: the older native form under its own name reads as
    // native, the sibling tool's and the legacy files by their readers.
    for (const char* name : {"a.lmo", "a.lmo1", "a.xml", "a.lif"}) {
        TLoadedModel read = LoadModel(FDir.filePath(QString::fromLatin1(name)));
        // Each readable file gives back the example's six options and AVTO as the first attribute.
        EXPECT_EQ(read.Model->OptCount(), 6) << name;
        ASSERT_NE(read.Model->First(), nullptr) << name;
        EXPECT_EQ(read.Model->First()->Name(), QStringLiteral("AVTO")) << name;
    }
    // A broken file is refused by the reader of its extension.
    const QString xml = Write("b.XML", "<MODEL>");
    EXPECT_THROW(LoadModel(xml), Exception);
    EXPECT_THROW(LoadModel(FDir.filePath("missing.lmo")), EFileError);
    EXPECT_THROW(SaveModel(*example.Model, FDir.filePath("no/such/dir.xml"), mfXml), EFileError);
}

} // namespace
} // namespace lumo

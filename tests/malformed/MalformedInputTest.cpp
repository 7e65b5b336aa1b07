// Broken files of every format read through lumo-cli and the model readers: each fails with a
// message that names what is wrong, exit status 1 and nothing written, or is read as far as the
// format allows; none crashes or hangs.
#include "CliRunner.h"

#include "base/Errors.h"
#include "formats/ModelFiles.h"
#include "model/LumoMod.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString DataDir = QStringLiteral(LUMO_TEST_DATA_DIR "/malformed/");
// Broken files and the message lumo-cli gives for them ("%1" stands for the file's path).
struct TBrokenFile {
    const char* File;
    const char* Message;
};

const TBrokenFile BrokenFiles[] = {
    {"empty.lmo", "Error reading XML around line 1: Missing or unrecognized XML header"},
    {"garbage.lmo", "Error reading XML around line 2: A tag expected instead of text"},
    {"header-only.lmo", "Nepoznan format datoteke \"%1\""},
    {"wrong-root.lmo", "Nepoznan format datoteke \"%1\""},
    {"truncated-in-tag.lmo", "Error reading XML around line 82: Unterminated tag \"<SCAL\""},
    {"truncated-before-end.lmo", "Error reading XML around line 374: Missing tag \"</ATTRIBUTE>\""},
    {"huge-number.lmo", "Error reading XML around line 4: \"99999999999999999999\" is not a valid "
                        "integer value in \"ROUNDING\""},
    {"value-code-out-of-range.lmo", "Error reading XML around line 4: Value code \"9\" of rule 4 "
                                    "in \"LOW\" of attribute \"Y\" is outside its scale"},
    {"option-value-out-of-range.lmo", "Error reading XML around line 5: Value code \"7\" of "
                                      "option 1 of attribute \"A\" is outside its scale"},
    {"empty.lif", "Nepoznan format datoteke \"%1\""},
    {"garbage.lif", "Unrecognized section"},
    {"wrong-first-section.lif", "Nepoznan format datoteke \"%1\""},
    {"unknown-section.lif", "Error reading LIF around line 108: Unrecognized section \"XYZ\""},
    {"huge-number.lif", "Error reading LIF around line 114: \"99999999999999999999\" is not a "
                        "valid integer value"},
    {"attribute-out-of-range.lif",
     "Error reading LIF around line 114: No attribute 77 can have a function"},
    {"value-out-of-range.lif",
     "Error reading LIF around line 131: Value 9 is outside the scale of \"NAKUP\""},
    {"empty.xml", "Nepoznan format datoteke \"%1\""},
    {"garbage.xml", "Error reading XML around line 2: A tag expected instead of text"},
    {"wrong-root.xml", "Error reading XML around line 375: Missing tag"},
    {"truncated.xml", "Error reading XML around line 428: Missing tag \"</RULE>\""},
    {"unknown-function.xml", "Nepoznana funkcija \"NIC\""},
    {"wrong-input-list.xml", "Neustrezen seznam parametrov funkcije \"CENA\": \"NAKUP\""},
    {"unknown-value.xml", "Neznana vrednost atributa \"AVTO\": \"nobeden\""},
};

// Files the readers take as far as the format allows (rule tables of another length are cut or
// left undefined; undecodable bytes become replacement characters; the legacy format has no end
// mark, so a cut file is a shorter model).
const char* const ToleratedFiles[] = {
    "rules-too-short.lmo", "rules-too-long.lmo",  "invalid-utf8.lmo",
    "nul-bytes.lmo",       "rules-too-short.lif", "rules-too-long.lif",
    "invalid-utf8.lif",    "truncated.lif",       "invalid-utf8.xml",
};

// A failed run: status 1, nothing on standard output, one line on standard error.
void ExpectFailure(const CliResult& r, const QString& message) {
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "");
    EXPECT_TRUE(r.Err.startsWith("lumo-cli: ")) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(u'\n'), 1) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(message))
        << r.Err.toStdString() << "\nexpected: " << message.toStdString();
}

TEST(MalformedInput, EveryFixtureIsListed) {
    QStringList listed;
    for (const TBrokenFile& b : BrokenFiles)
        listed << QString::fromUtf8(b.File);
    for (const char* f : ToleratedFiles)
        listed << QString::fromUtf8(f);
    const QStringList files = QDir(DataDir).entryList(QDir::Files);
    for (const QString& f : files)
        EXPECT_TRUE(listed.contains(f)) << "fixture without expectation: " << f.toStdString();
    EXPECT_EQ(files.size(), listed.size());
}

TEST(MalformedInput, InfoAndConvertFailClearlyAndWriteNothing) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("existing.lmo");
    const QByteArray before = ReadAll(Example);
    WriteAll(existing, before);
    for (const TBrokenFile& b : BrokenFiles) {
        SCOPED_TRACE(b.File);
        const QString path = DataDir + QString::fromUtf8(b.File);
        QString message = QString::fromUtf8(b.Message);
        if (message.contains(QStringLiteral("%1")))
            message = message.arg(path);
        ExpectFailure(RunCli({"info", path}), message);
        for (const char* to : {"lmo", "xml", "lif"})
            ExpectFailure(RunCli({"convert", path, existing, "--to", to}), message);
        ExpectFailure(RunCli({"convert", path, dir.filePath("new.xml")}), message);
        EXPECT_TRUE(ReadAll(existing) == before) << "the existing file changed";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"existing.lmo"});
    }
}

TEST(MalformedInput, ToleratedFilesReadAndConvert) {
    QTemporaryDir dir;
    for (const char* f : ToleratedFiles) {
        SCOPED_TRACE(f);
        const QString path = DataDir + QString::fromUtf8(f);
        const CliResult info = RunCli({"info", path});
        EXPECT_EQ(info.ExitCode, 0) << info.Err.toStdString();
        const CliResult conv = RunCli({"convert", path, dir.filePath("out.lmo")});
        EXPECT_EQ(conv.ExitCode, 0) << conv.Err.toStdString();
        EXPECT_EQ(RunCli({"info", dir.filePath("out.lmo")}).ExitCode, 0);
    }
}

// Nesting deeper than the readers accept, in every format; element nesting the native reader
// skips; each answered without exhausting the stack or the time.
TEST(MalformedInput, DeepNestingIsRefusedOrSkipped) {
    QTemporaryDir dir;
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const int depth = 100000;
    QByteArray lmo = header + "<LUMO>\n";
    QByteArray orva = "<MODEL>\n<SCALE><NAME>s</NAME><SCALEVALUE><NAME>a</NAME></SCALEVALUE>"
                      "</SCALE>\n";
    QByteArray lif = " LUM I1.5\n DKB x\n";
    for (int i = 0; i < depth; ++i) {
        lmo += "<ATTRIBUTE><NAME>a</NAME>\n";
        orva += QStringLiteral("<ATTRIBUTE><NAME>a%1</NAME><PARENT>a%2</PARENT>"
                               "<SCALE>s</SCALE></ATTRIBUTE>\n")
                    .arg(i)
                    .arg(i - 1)
                    .toUtf8();
        lif += QStringLiteral(" ATT a%1\nL%1 I%1\n DOM D+\nNa\nNb\n").arg(i + 1).toUtf8();
    }
    for (int i = 0; i < depth; ++i)
        lmo += "</ATTRIBUTE>\n";
    lmo += "</LUMO>\n";
    orva += "</MODEL>\n";
    WriteAll(dir.filePath("deep.lmo"), lmo);
    WriteAll(dir.filePath("deep.xml"), orva);
    WriteAll(dir.filePath("deep.lif"), lif);
    ExpectFailure(RunCli({"info", dir.filePath("deep.lmo")}),
                  "Error reading XML around line 1004: Attributes are nested deeper than 1000 "
                  "levels");
    ExpectFailure(RunCli({"info", dir.filePath("deep.xml")}),
                  "Attributes are nested deeper than 1000 levels");
    ExpectFailure(RunCli({"info", dir.filePath("deep.lif")}),
                  "Error reading LIF around line 5008: Attributes are nested deeper than 1000 "
                  "levels");

    QByteArray elements = header + "<LUMO>\n<NAME>n</NAME>\n";
    elements += QByteArray("<X>").repeated(depth) + QByteArray("</X>").repeated(depth);
    elements += "\n</LUMO>\n";
    WriteAll(dir.filePath("elements.lmo"), elements);
    const CliResult r = RunCli({"info", dir.filePath("elements.lmo")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith("n\n"));
}

// The example cut at many places, in each format: every cut either reads (a shorter legacy file)
// or fails with the reader's error, never anything else.
TEST(MalformedInput, TruncatedAnywhere) {
    QTemporaryDir dir;
    int failures = 0;
    for (const char* ext : {"lmo", "xml", "lif"}) {
        const QString full = dir.filePath(QStringLiteral("full.") + QLatin1String(ext));
        ASSERT_EQ(RunCli({"convert", Example, full}).ExitCode, 0);
        const QByteArray bytes = ReadAll(full);
        const QString cut = dir.filePath(QStringLiteral("cut.") + QLatin1String(ext));
        const qsizetype step = bytes.size() / 400 + 1;
        for (qsizetype n = 0; n < bytes.size(); n += step) {
            SCOPED_TRACE(QStringLiteral("%1 cut at %2").arg(ext).arg(n).toStdString());
            WriteAll(cut, bytes.left(n));
            try {
                const lumo::TLoadedModel loaded = lumo::LoadModel(cut);
                EXPECT_TRUE(loaded.Model != nullptr);
            } catch (const lumo::Exception& e) {
                EXPECT_FALSE(e.Message().isEmpty());
                ++failures;
            }
        }
        // A few cuts through lumo-cli as well.
        for (qsizetype n : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 7}) {
            WriteAll(cut, bytes.left(n));
            const CliResult r = RunCli({"info", cut});
            EXPECT_TRUE(r.ExitCode == 0 || r.ExitCode == 1) << r.Err.toStdString();
            if (r.ExitCode == 1)
                ExpectFailure(r, QStringLiteral("lumo-cli: "));
        }
    }
    EXPECT_GT(failures, 400); // the native and XML cuts all fail
}

} // namespace

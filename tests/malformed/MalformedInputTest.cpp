// Broken files of every format read through lumo-cli and the model readers: each fails with a
// message that names what is wrong, exit status 1 and nothing written, or is read as far as the
// format allows; none crashes or hangs.
#include "CliRunner.h"
#include "MalformedFiles.h"

#include "base/Errors.h"
#include "formats/ModelFiles.h"
#include "model/LumoMod.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

using namespace lumo::test;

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
    const QStringList files = QDir(MalformedDir).entryList(QDir::Files);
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
        const QString path = MalformedDir + QString::fromUtf8(b.File);
        const QString message = BrokenFileMessage(b);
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
        const QString path = MalformedDir + QString::fromUtf8(f);
        const CliResult info = RunCli({"info", path});
        EXPECT_EQ(info.ExitCode, 0) << info.Err.toStdString();
        // A native rule table of another length is read as far as it goes, with the warning.
        const QString name = QString::fromUtf8(f);
        if (name.startsWith(u"rules-too-") && name.endsWith(u".lmo")) {
            EXPECT_TRUE(info.Err.contains(u"Model je bil prebran le delno."))
                << info.Err.toStdString();
        }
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

// Broken option tables and rule texts, the other outside input of lumo-cli: each run ends with
// status 0 (what could be read was read, warnings on standard error) or status 1 with one message
// line, and a failed run leaves the output files as they were.
TEST(MalformedInput, OptionTablesAndRuleTextsFailClearlyOrReadWhatTheyCan) {
    QTemporaryDir dir;
    const QByteArray table = RunCli({"evaluate", Example}).Out.toUtf8();
    const QByteArray rules = RunCli({"function", Example, "CENA", "--export", "-"}).Out.toUtf8();
    ASSERT_FALSE(table.isEmpty());
    ASSERT_FALSE(rules.isEmpty());
    std::mt19937 random(20261213);
    QByteArray garbage(4096, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random() & 0xFF);
    const QByteArray inputs[] = {
        "",
        garbage,
        table.left(table.size() / 2),
        table.left(table.size() - 3),
        QByteArray(table).replace("\t1\t", "\t\xC3\x28\t"),
        QByteArray(table).replace("\t1\t", "\t99999999999999999999\t"),
        QByteArray(table).replace("\t1\t", "\t-2147483649\t"),
        QByteArray(table).replace('\t', QByteArray("\t\0", 2)),
        QByteArray(100000, '\t') + "\nNAKUP\t1\n",
        rules.left(rules.size() / 2),
        QByteArray(rules).replace("\t", "\t99999999999999999999"),
        "1\t" + QByteArray(100000, '9') + "\n",
    };
    const QString input = dir.filePath("input.txt");
    const QString out = dir.filePath("out.txt");
    const QString saved = dir.filePath("saved.lmo");
    int failures = 0;
    for (const QByteArray& bytes : inputs) {
        WriteAll(input, bytes);
        const QList<QStringList> runs = {
            {"evaluate", Example, "--options", input, "-o", out, "--save", saved},
            {"evaluate", Example, "--options", input, "--csv", "-o", out, "--save", saved},
            {"function", Example, "CENA", "--import", input, "-o", saved},
        };
        for (const QStringList& args : runs) {
            SCOPED_TRACE((args.join(' ') + " on " + bytes.left(40).toHex()).toStdString());
            WriteAll(out, "old");
            QFile::remove(saved);
            const CliResult r = RunCli(args);
            ASSERT_TRUE(r.ExitCode == 0 || r.ExitCode == 1) << r.Err.toStdString();
            if (r.ExitCode == 1) {
                ++failures;
                // Warnings of what was skipped may come before the error.
                EXPECT_EQ(r.Out, "");
                EXPECT_TRUE(r.Err.endsWith(u'\n'));
                for (const QString& line : r.Err.trimmed().split(u'\n'))
                    EXPECT_TRUE(line.startsWith("lumo-cli: ")) << line.toStdString();
                EXPECT_EQ(ReadAll(out), "old");
                EXPECT_FALSE(QFile::exists(saved));
            } else {
                EXPECT_EQ(RunCli({"info", saved}).ExitCode, 0);
            }
        }
    }
    EXPECT_GT(failures, 0);
}

} // namespace

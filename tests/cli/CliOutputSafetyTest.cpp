// lumo-cli's writers under failure: a write that fails leaves the old file, devices and FIFOs
// are written in place, and standard output that cannot be written fails the command.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The files of a folder: a failed write leaves no temporary file behind.
QStringList FilesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

TEST(CliOutputSafety, FailedStreamedWritesKeepTheOldFile) {
    QTemporaryDir dir;
    const QString out = dir.filePath("T.tab");
    for (const QStringList& extra : {QStringList{}, QStringList{"--json"}, QStringList{"--csv"}})
        for (qint64 limit : {0, 100}) {
            SCOPED_TRACE(testing::Message() << extra.join(' ').toStdString() << " " << limit);
            WriteAll(out, "OLD\n");
            const CliResult r =
                RunCliWithFileSizeLimit(QStringList{"evaluate", Example, "-o", out} + extra, limit);
            EXPECT_EQ(r.ExitCode, 1);
            EXPECT_TRUE(r.Err.contains("T.tab")) << r.Err.toStdString();
            EXPECT_EQ(ReadAll(out), "OLD\n");
            EXPECT_EQ(FilesIn(dir), QStringList{"T.tab"});
        }
}

// The file type bits of a path (S_IFIFO, S_IFCHR, S_IFREG), 0 when it does not exist.
mode_t FileType(const QString& path) {
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Every command that writes a file, with the output file as the last argument.
const QStringList Writers[] = {
    {"convert", Example, "--to", "tab"},
    {"convert", Example, "--to", "lmo"},
    {"recompute", Example, "-o"},
    {"evaluate", Example, "-o"},
    {"evaluate", Example, "--json", "-o"},
    {"report", Example, "-o"},
    {"report", Example, "--format", "html", "-o"},
    {"function", Example, "AVTO", "--export"},
    {"distribution", Example, "--option", "@1", "-o"},
};

TEST(CliOutputSafety, FifosAreWrittenInPlace) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QStringList& writer : Writers) {
        SCOPED_TRACE(writer.join(' ').toStdString());
        // The test holds both ends, so that lumo-cli's open does not wait and its output stays
        // in the pipe (all of these outputs fit in it) until the test reads it.
        const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        const int holder = ::open(fifo.toLocal8Bit().constData(), O_WRONLY);
        ASSERT_GE(reader, 0);
        ASSERT_GE(holder, 0);
        const CliResult r = RunCli(writer + QStringList{fifo});
        ::close(holder);
        QByteArray got;
        char buffer[4096];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
        ::close(reader);
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_EQ(FileType(fifo), S_IFIFO);
        EXPECT_GT(got.size(), 100);
    }
}

TEST(CliOutputSafety, DevicesAreWrittenInPlace) {
    QTemporaryDir dir;
    const QString device = dir.filePath("null");
    // The null device's numbers, made in the test's own folder.
    if (::mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    for (const QStringList& writer : Writers) {
        SCOPED_TRACE(writer.join(' ').toStdString());
        const CliResult r = RunCli(writer + QStringList{device});
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_EQ(FileType(device), S_IFCHR);
    }
    EXPECT_EQ(FilesIn(dir), QStringList{"null"});
}

// Option tables evaluated in one batch write as safely as the general reader: a failed write
// keeps the old file, a FIFO is written in place, and a table that turns out to be one for the
// general reader (it names the model's own options) gives the same bytes whether the output
// could take back what it got (a new file) or not (a FIFO).
TEST(CliOutputSafety, BatchEvaluationWritesAsSafely) {
    QTemporaryDir dir;
    const QString out = dir.filePath("T.tab");
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The full device's numbers, where a device node can be made.
    QString full = dir.filePath("full");
    if (::mknod(full.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        full.clear();
    for (const char* layout : {"--transpose", "--no-transpose"}) {
        // The example's own options exported, and the same under new names.
        const QString own = dir.filePath("own.tab");
        ASSERT_EQ(RunCli({"evaluate", Example, "--basic", layout, "-o", own}).ExitCode, 0);
        const QString fresh = dir.filePath("new.tab");
        WriteAll(fresh, ReadAll(own).replace("Mestni", "Nov 1").replace("Rabljeni", "Nov 2"));
        for (const QString& table : {own, fresh})
            for (const QStringList& extra : {QStringList{}, QStringList{"--json"}}) {
                SCOPED_TRACE(testing::Message() << layout << " " << table.toStdString() << " "
                                                << extra.join(' ').toStdString());
                const QStringList args =
                    QStringList{"evaluate", Example, "--options", table, layout} + extra +
                    QStringList{"-o"};
                for (qint64 limit : {0, 100}) {
                    WriteAll(out, "OLD\n");
                    const CliResult r = RunCliWithFileSizeLimit(args + QStringList{out}, limit);
                    EXPECT_EQ(r.ExitCode, 1);
                    EXPECT_TRUE(r.Err.contains("T.tab")) << r.Err.toStdString();
                    EXPECT_EQ(ReadAll(out), "OLD\n");
                }
                QFile::remove(out);
                ASSERT_EQ(RunCli(args + QStringList{out}).ExitCode, 0);
                const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
                const int holder = ::open(fifo.toLocal8Bit().constData(), O_WRONLY);
                ASSERT_GE(reader, 0);
                ASSERT_GE(holder, 0);
                const CliResult r = RunCli(args + QStringList{fifo});
                ::close(holder);
                QByteArray got;
                char buffer[4096];
                for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
                    got.append(buffer, n);
                ::close(reader);
                EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
                EXPECT_EQ(FileType(fifo), S_IFIFO);
                EXPECT_EQ(got, ReadAll(out));
                EXPECT_GT(got.size(), 100);
                // Standard output that cannot be written fails the command.
                if (full.isEmpty())
                    continue;
                const CliResult lost = RunCliWithOutputTo(
                    QStringList{"evaluate", Example, "--options", table, layout} + extra, full);
                EXPECT_EQ(lost.ExitCode, 1);
                EXPECT_TRUE(lost.Err.contains("Cannot write to standard output"))
                    << lost.Err.toStdString();
            }
    }
    QFile::remove(full);
    EXPECT_EQ(FilesIn(dir), (QStringList{"new.tab", "own.tab", "pipe", "T.tab"}));
}

TEST(CliOutputSafety, StandardOutputThatCannotBeWrittenFails) {
    QTemporaryDir dir;
    const QString full = dir.filePath("full");
    // The full device's numbers: every write fails with "no space left".
    if (::mknod(full.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    const QStringList commands[] = {
        {"--help"},
        {"info", Example},
        {"function", Example, "AVTO", "--export", "-"},
        {"function", Example, "AVTO", "--rules"},
        {"function", Example, "AVTO", "--status"},
        {"function", Example, "AVTO", "--weights"},
        {"evaluate", Example},
        {"evaluate", Example, "--json"},
        {"convert", Example, "-", "--to", "lmo"},
        {"report", Example},
        {"distribution", Example, "--option", "@1"},
        {"generate", Example, "--option", "@1", "--goal", "AVTO"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliResult r = RunCliWithOutputTo(command, full);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Err.contains("Cannot write to standard output")) << r.Err.toStdString();
    }
}

TEST(CliOutputSafety, TextsThatEightBitFilesCannotHoldAreNamedOnce) {
    QTemporaryDir dir;
    // The example with Greek attribute and value names and an option named with an emoji.
    QString text = QString::fromUtf8(ReadAll(Example));
    text.replace("<NAME>BARVA</NAME>", QStringLiteral("<NAME>ΧΡΩΜΑ</NAME>"));
    text.replace("<NAME>rdeča</NAME>", QStringLiteral("<NAME>κόκκινο</NAME>"));
    text.replace("<OPTION>Mestni</OPTION>", QStringLiteral("<OPTION>Mestni 🚗</OPTION>"));
    text.replace("<NAME>VRAT</NAME>", QStringLiteral("<NAME>ΘΥΡΕΣ</NAME>"));
    const QString model = dir.filePath("greek.lmo");
    WriteAll(model, text.toUtf8());
    const QString out = dir.filePath("out");
    struct TCase {
        QStringList Args; // the output file follows
        QString Warning;  // "" for none
    } cases[] = {
        {{"convert", model, "--to", "lmo1"}, "4 texts hold"},
        {{"convert", model, "--to", "xml"}, "4 texts hold"},
        {{"convert", model, "--to", "lif"}, "4 texts hold"},
        {{"convert", model, "--to", "gml"}, "2 texts hold"},
        {{"convert", model, "--to", "tab"}, "3 texts hold"}, // names and value names
        {{"convert", model, "--to", "lmo"}, ""},
        {{"convert", model, "--to", "js"}, ""},
        {{"evaluate", model, "-o"}, "3 texts hold"},
        {{"evaluate", model, "--values", "text", "-o"}, "4 texts hold"},
        {{"report", model, "-o"}, "4 texts hold"},
        {{"report", model, "--format", "html", "-o"}, ""},
        {{"function", model, "KOMF", "--export"}, "1 text holds"},
        {{"function", model, "CENA", "--export"}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const CliResult r = RunCli(c.Args + QStringList{out});
        EXPECT_EQ(r.ExitCode, 0);
        if (c.Warning.isEmpty()) {
            EXPECT_EQ(r.Err, "");
            continue;
        }
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.Warning)) << r.Err.toStdString();
        EXPECT_TRUE(
            r.Err.contains(QStringLiteral("the first in attribute \"AVTO/TEHN/KOMF/ΘΥΡΕΣ\"")))
            << r.Err.toStdString();
        EXPECT_TRUE(ReadAll(out).contains("?")); // the file keeps its format
    }
    // An option table with such a name: the option is named.
    const QString table = dir.filePath("t.tab");
    WriteAll(table, QStringLiteral("\tΝέο\nNAKUP\t1\n").toUtf8());
    const CliResult r = RunCli({"evaluate", Example, "--options", table, "--basic", "-o", out});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("1 text holds"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("option \"Νέο\""))) << r.Err.toStdString();
}

} // namespace

// lumo-cli's writers under failure: a write that fails leaves the old file, devices and FIFOs
// are written in place, and standard output that cannot be written fails the command.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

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

} // namespace

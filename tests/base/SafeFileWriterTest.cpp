#include "base/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lumo;

namespace {

QByteArray ReadAll(const QString& APath) {
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& APath, const QByteArray& ABytes) {
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(ABytes), ABytes.size());
}

} // namespace

// A file replaced, small or large enough to be dropped from the cache meanwhile: its bytes stay
// until Commit, and for good when the writer goes without it.
TEST(SafeFileWriter, TheReplacedFileStaysWholeUntilCommit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.tab");
    for (const qsizetype size : {qsizetype(10), qsizetype(9) << 20}) {
        SCOPED_TRACE(size);
        QByteArray old(size, 'o');
        old[size / 2] = 'x';
        WriteAll(path, old);
        {
            TSafeFileWriter writer(path);
            writer.Write("new");
            EXPECT_EQ(ReadAll(path), old);
        }
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.tab"});
        TSafeFileWriter writer(path);
        writer.Write("new ");
        writer.Write("bytes");
        writer.Commit();
        EXPECT_EQ(ReadAll(path), "new bytes");
    }
}

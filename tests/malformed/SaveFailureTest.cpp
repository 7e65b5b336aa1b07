// Saving that fails part-way: the file being replaced stays as it was, no stray file is left and
// the failure is reported, through SaveModel and through lumo-cli. The write is made to fail by
// a file size limit (RLIMIT_FSIZE), which holds for root as well, unlike a read-only folder.
#include "base/Errors.h"
#include "formats/ModelFiles.h"
#include "model/LumoMod.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString Example = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");
const QByteArray Before = "the file as it was\n";

// An unreadable or missing file reads as empty, so a comparison with Before still fails clearly.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT in a void helper only ends the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// While it lives, files of this process cannot grow beyond ABytes: writing further fails (the
// signal that would end the process is ignored).
class TFileSizeLimit {
public:
    // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the
    // process. Only the soft limit is lowered; the hard limit is kept so the destructor may raise
    // it again.
    explicit TFileSizeLimit(rlim_t ABytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{ABytes, FOld.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        // The old limit is restored before the old handler, so no later write can reach a lowered
        // limit with SIGXFSZ no longer ignored.
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    // Copying is deleted so the saved limit and handler are restored exactly once.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

const lumo::TModelFormat Formats[] = {lumo::mfLmo, lumo::mfLmo1, lumo::mfXml, lumo::mfLif,
                                      lumo::mfJs,  lumo::mfGml,  lumo::mfTab};

TEST(SaveFailure, WriteErrorLeavesTheFileAsItWas) {
    lumo::TLoadedModel loaded = lumo::LoadModel(Example);
    QTemporaryDir dir;
    for (lumo::TModelFormat format : Formats) {
        const QString name = lumo::ModelFormatName(format);
        SCOPED_TRACE(name.toStdString());
        const QString target = dir.filePath(QStringLiteral("model.") + name);
        WriteAll(target, Before);
        loaded.Model->SetModified(true);
        try {
            // The limit lives only inside the try, so it is lifted as the exception leaves, before
            // the checks read the file.
            const TFileSizeLimit limit(100);
            lumo::SaveModel(*loaded.Model, target, format);
            ADD_FAILURE() << "no error";
        } catch (const lumo::Exception& e) {
            EXPECT_TRUE(
                e.Message().startsWith(QStringLiteral("Cannot write file \"%1\"").arg(target)))
                << e.what();
        }
        // Besides the content staying intact, the model must still be marked modified and no
        // temporary file may remain beside the target.
        EXPECT_EQ(ReadAll(target), Before);
        EXPECT_TRUE(loaded.Model->Modified());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("model.") + name});
        // Removing the target keeps the folder listing to one file for the next format.
        QFile::remove(target);
    }
    // Without the limit the same saving works.
    const QString target = dir.filePath("model.lmo");
    // The same model, saved without the limit, must clear the modified mark and read back with as
    // many attributes.
    lumo::SaveModel(*loaded.Model, target, lumo::mfLmo);
    EXPECT_FALSE(loaded.Model->Modified());
    EXPECT_EQ(lumo::LoadModel(target).Model->Statistics().Attributes,
              loaded.Model->Statistics().Attributes);
}

TEST(SaveFailure, TargetThatCannotBeCreated) {
    lumo::TLoadedModel loaded = lumo::LoadModel(Example);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // One target lies in a folder that does not exist and one is an existing folder; each error
    // must name the target in quotes.
    const QString cases[] = {dir.filePath("missing/model.lmo"), dir.filePath("folder")};
    for (const QString& target : cases) {
        SCOPED_TRACE(target.toStdString());
        try {
            lumo::SaveModel(*loaded.Model, target, lumo::mfLmo);
            ADD_FAILURE() << "no error";
        } catch (const lumo::Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"%1\"").arg(target))) << e.what();
        }
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    // The folder must stay a folder, still empty, and the missing folder must not be created.
    EXPECT_EQ(QDir(dir.filePath("folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

// lumo-cli under the same limit, set by the shell that starts it.
TEST(SaveFailure, LumoCliReportsTheWriteError) {
    QTemporaryDir dir;
    for (const char* ext : {"lmo", "xml", "lif"}) {
        SCOPED_TRACE(ext);
        const QString target = dir.filePath(QStringLiteral("model.") + QLatin1String(ext));
        WriteAll(target, Before);
        QProcess process;
        // trap '' XFSZ makes the ignored signal inherited across exec, and ulimit -f 1 allows one
        // block. exec replaces the shell, so the exit status is lumo-cli's own, and $0, $1 and $2
        // take the three arguments after the script.
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" convert \"$1\" "
                                      "\"$2\""),
                       QStringLiteral(LUMO_BIN_DIR "/lumo-cli"), Example, target});
        ASSERT_TRUE(process.waitForFinished(60000));
        // A normal exit with status 1 shows that lumo-cli reported the failed write rather than
        // being killed by the signal.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(
            err.startsWith(QStringLiteral("lumo-cli: Cannot write file \"%1\"").arg(target)))
            << err.toStdString();
        EXPECT_EQ(process.readAllStandardOutput(), "");
        EXPECT_EQ(ReadAll(target), Before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("model.") + QLatin1String(ext)});
        QFile::remove(target);
    }
}

} // namespace

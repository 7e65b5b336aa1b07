// lumo-cli's progress bar: shown on a terminal for long work, cleared at the end, never shown
// when standard error is not a terminal.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A transposed table of n new options over the example's basic attributes.
QByteArray ManyOptions(int n) {
    QByteArray table = "\tNAKUP\tVZDR\tOSEB\tVRAT\tPRTLJ\tVARN\tBARVA\n";
    for (int k = 0; k < n; ++k) {
        table += "N" + QByteArray::number(k);
        for (int i = 0; i < 7; ++i)
            table += '\t' + QByteArray::number(1 + (k + i) % 2);
        table += '\n';
    }
    return table;
}

TEST(CliProgress, ATerminalSeesShareRateAndTimeLeftThenAClearedLine) {
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to run lumo-cli on a terminal";
    QTemporaryDir dir;
    const QString table = dir.filePath("many.tab");
    WriteAll(table, ManyOptions(300000));
    const QString command = QStringLiteral(LUMO_BIN_DIR "/lumo-cli evaluate '%1' --options '%2' "
                                                        "--transpose -o '%3'")
                                .arg(Example, table, dir.filePath("out.tab"));
    const QString typescript = dir.filePath("typescript");
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(script, {"-qfec", command, typescript});
    ASSERT_TRUE(process.waitForFinished(300000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    // The bar waits a second before it shows: a faster machine has nothing to show.
    if (clock.elapsed() < 2000)
        GTEST_SKIP() << "the work was over too soon for a bar";
    const QByteArray screen = ReadAll(typescript);
    const qsizetype bar = screen.lastIndexOf("Evaluating [");
    ASSERT_GE(bar, 0) << screen.toStdString();
    EXPECT_TRUE(screen.contains("%")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("/s ")) << screen.toStdString();
    EXPECT_TRUE(screen.contains(" left")) << screen.toStdString();
    // After the last bar the line is cleared.
    EXPECT_GT(screen.indexOf("\r\x1b[K", bar), bar);
}

TEST(CliProgress, NothingWhenStandardErrorIsNoTerminal) {
    QTemporaryDir dir;
    const QString table = dir.filePath("many.tab");
    WriteAll(table, ManyOptions(100000));
    const CliResult r = RunCli(
        {"evaluate", Example, "--options", table, "--transpose", "-o", dir.filePath("out.tab")});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Err, "");
}

} // namespace

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

TEST(Cli, PrintsTheVersion) {
    const CliResult r = RunCli({"--version"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out.trimmed(), "LUMO 5.05");
}

TEST(Cli, HelpListsEveryCommand) {
    const CliResult r = RunCli({"--help"});
    EXPECT_EQ(r.ExitCode, 0);
    for (const char* command : {"info", "convert", "evaluate", "recompute", "function", "report",
                                "plusminus", "explain", "compare", "generate", "distribution"})
        EXPECT_TRUE(r.Out.contains(QString::fromLatin1(command))) << command;
}

TEST(Cli, WrongUsageExitsWithTwo) {
    EXPECT_EQ(RunCli({}).ExitCode, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).ExitCode, 2);
    EXPECT_EQ(RunCli({"--no-such-flag"}).ExitCode, 2);
}

TEST(Cli, CollidingStreamsAndFilesAreUsageErrors) {
    QTemporaryDir dir;
    const QString x = dir.filePath("x.lmo");
    const QString rules = dir.filePath("rules.tab");
    ASSERT_EQ(RunCli({"function", Example, "CENA", "--export", rules}).ExitCode, 0);
    const QStringList cases[] = {
        {"evaluate", Example, "--save", "-"},
        {"evaluate", Example, "--save", "-", "-o", "-"},
        {"evaluate", Example, "--save", x, "-o", x},
        {"evaluate", Example, "--save", x, "-o", dir.path() + "/./x.lmo"},
        {"evaluate", "-", "--options", "-"},
        {"function", "-", "CENA", "--import", "-", "-o", x},
        {"function", Example, "CENA", "--import", rules, "-o", "-", "--rules"},
        {"function", Example, "CENA", "--import", rules, "-o", "-", "--export", "-"},
        {"function", Example, "CENA", "--import", rules, "-o", x, "--export", x},
    };
    for (const QStringList& args : cases) {
        const CliResult r = RunCli(args, ReadAll(Example));
        EXPECT_EQ(r.ExitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.Out, "") << args.join(' ').toStdString();
        EXPECT_FALSE(r.Err.isEmpty());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"rules.tab"});
}

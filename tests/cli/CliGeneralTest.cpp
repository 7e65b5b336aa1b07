#include "CliRunner.h"

#include <gtest/gtest.h>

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

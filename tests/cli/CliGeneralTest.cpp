/*
 * Checks lumo-cli behaviour that all commands share, through RunCli, which returns the exit code
 * and both output streams as text. An optional second argument to RunCli is given as standard
 * input. Throughout, exit 0 means success, 2 wrong use of the command line and 1 a failure on
 * files or models, and error messages start with the tool's name. The cases cover version and help
 * text, unknown commands and flags, outputs that collide with each other or with an input,
 * messages that name the failing cell or the write limit, and equal results for two spellings of
 * one option.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

TEST(Cli, PrintsTheVersion) {
    const CliResult r = RunCli({"--version"});
    EXPECT_EQ(r.ExitCode, 0);
    // trimmed() drops the line end, so only the name and version are compared.
    EXPECT_EQ(r.Out.trimmed(), "LUMO 5.05");
}

TEST(Cli, HelpListsEveryCommand) {
    const CliResult r = RunCli({"--help"});
    EXPECT_EQ(r.ExitCode, 0);
    // Each name only has to appear somewhere in the help text.
    for (const char* command : {"info", "convert", "evaluate", "recompute", "function", "report",
                                "plusminus", "explain", "compare", "generate", "distribution"})
        EXPECT_TRUE(r.Out.contains(QString::fromLatin1(command))) << command;
}

TEST(Cli, WrongUsageExitsWithTwo) {
    // No arguments, an unknown command and an unknown flag all count as wrong use.
    EXPECT_EQ(RunCli({}).ExitCode, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).ExitCode, 2);
    EXPECT_EQ(RunCli({"--no-such-flag"}).ExitCode, 2);
    // A flag given a value is refused rather than read as the bare flag; messages name the tool.
    for (const QStringList& args : {QStringList{"evaluate", Example, "--levels=0"},
                                    QStringList{"evaluate", Example, "--transpose=no"},
                                    QStringList{"report", Example, "--width", "0"}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.ExitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.startsWith("lumo-cli: ")) << r.Err.toStdString();
    }
    // Of the three cases, only --levels=0 has its message checked word for word.
    EXPECT_TRUE(RunCli({"evaluate", Example, "--levels=0"})
                    .Err.contains("--levels is a flag and takes no value"));
}

TEST(Cli, CollidingStreamsAndFilesAreUsageErrors) {
    QTemporaryDir dir;
    const QString x = dir.filePath("x.lmo");
    const QString rules = dir.filePath("rules.tab");
    // rules.tab is written first so the function cases have a real file to import, and it is the
    // only file the folder may hold at the end.
    ASSERT_EQ(RunCli({"function", Example, "CENA", "--export", rules}).ExitCode, 0);
    // Each case sends two outputs to the same file or stream, or reads two inputs from standard
    // input. The "/./" path names the same file as x in a different way, and it must still be
    // caught.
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
        // The example's bytes are given as standard input so that cases reading "-" have a model.
        // Exit 2 with empty output shows the clash is found before anything is written.
        const CliResult r = RunCli(args, ReadAll(Example));
        EXPECT_EQ(r.ExitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.Out, "") << args.join(' ').toStdString();
        EXPECT_FALSE(r.Err.isEmpty());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"rules.tab"});
}

TEST(Cli, MessagesNameWhatIsWrong) {
    // "evalute" is close to "evaluate", so a command is suggested. "bogus" is close to none, so
    // the commands are listed instead.
    CliResult r = RunCli({"evalute", Example});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains("unknown command \"evalute\"; did you mean \"evaluate\"?"))
        << r.Err.toStdString();
    r = RunCli({"bogus"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains("unknown command \"bogus\" (commands: info, convert"))
        << r.Err.toStdString();
    // A table cell is named by its attribute and option, not only by its positions.
    QTemporaryDir dir;
    const QString table = dir.filePath("t.tab");
    // The cell that fails is VZDR's 9 in column B, so the message must name the attribute by its
    // full path and the option by its header.
    WriteAll(table, "\tA\tB\nNAKUP\t1\t2\nVZDR\t1\t9\n");
    r = RunCli({"evaluate", Example, "--options", table});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("(atribut \"AVTO/CENA/VZDR\", varianta \"B\")"))
        << r.Err.toStdString();
    // A write stopped by a size limit says why.
    for (const QStringList& args :
         {QStringList{"report", Example, "-o", dir.filePath("r.txt")},
          QStringList{"recompute", Example, "-o", dir.filePath("r.lmo")}}) {
        // The file size limit of 600 is too small for the report or the saved model, so each write
        // stops part way through.
        r = RunCliWithFileSizeLimit(args, 600);
        EXPECT_EQ(r.ExitCode, 1);
        // The message must give the reason the system reports, not a generic one.
        EXPECT_FALSE(r.Err.contains("Unknown error")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("File too large")) << r.Err.toStdString();
    }
}

TEST(Cli, HelpDescribesTablesAndDefaultsAndFormsAgree) {
    const QString evaluate = RunCli({"evaluate", "--help"}).Out;
    // Fragments of evaluate's help about table syntax and defaults; each must appear exactly.
    for (const char* text : {"1;3", "\"*\" and an empty cell", "\"?\" is undefined", "\". \"",
                             "first column", "the model's setting"})
        EXPECT_TRUE(evaluate.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(RunCli({"distribution", "--help"}).Out.contains("set (value sets, default)"));
    const QString generate = RunCli({"generate", "--help"}).Out;
    EXPECT_TRUE(generate.contains("(default 1)"));
    EXPECT_TRUE(generate.contains("(default text)"));
    // --format json and --json are the same.
    const QStringList pairs[][2] = {
        {{"evaluate", Example, "--json"}, {"evaluate", Example, "--format", "json"}},
        {{"distribution", Example, "--option", "@1", "--json"},
         {"distribution", Example, "--option", "@1", "--format", "json"}},
        {{"generate", Example, "--option", "@1", "--goal", "AVTO", "--json"},
         {"generate", Example, "--option", "@1", "--goal", "AVTO", "--format", "json"}},
    };
    for (const auto& pair : pairs) {
        const CliResult a = RunCli(pair[0]);
        EXPECT_EQ(a.ExitCode, 0) << pair[0].join(' ').toStdString() << a.Err.toStdString();
        EXPECT_EQ(a.Out, RunCli(pair[1]).Out) << pair[0].join(' ').toStdString();
    }
    // A model of another format from standard input.
    const CliResult xml = RunCli({"convert", Example, "-", "--to", "xml"});
    ASSERT_EQ(xml.ExitCode, 0);
    const CliResult info = RunCli({"info", "-", "--from", "xml"}, xml.Out.toLatin1());
    EXPECT_EQ(info.ExitCode, 0) << info.Err.toStdString();
    EXPECT_TRUE(info.Out.startsWith("Izbira avtomobila\n")) << info.Out.toStdString();
    // docx is refused as an input format with exit 2.
    EXPECT_EQ(RunCli({"info", "-", "--from", "docx"}).ExitCode, 2);
}

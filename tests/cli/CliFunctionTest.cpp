// lumo-cli function over the example model: export and import in every form, rule strings,
// status, weights and wrong use.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs 18 round trips, one for each mix of 3 value forms, 3 formats and 2 rule selections. Each
// exports TEHN's function to a text file and imports it back into a new model file. The header
// check reads only the first line, which lists the argument names and then the function's own
// name, so it holds for every form.
TEST(CliFunction, ExportsInEveryFormAndImportsBackWithoutChange) {
    QTemporaryDir dir;
    const QString text = dir.filePath("f.dat");
    const QString out = dir.filePath("out.lmo");
    for (const char* values : {"zero", "one", "text"})
        for (const char* format : {"tab", "col", "sgn"})
            for (const char* rules : {"--all", "--entered"}) {
                // The loop body's assertions are the same for all 18 runs, so the trace labels
                // each failure with its mix of settings.
                SCOPED_TRACE(testing::Message() << values << format << rules);
                const QStringList settings = {"--values", values, "--format", format, rules};
                const CliResult ex =
                    RunCli(QStringList{"function", Example, "TEHN", "--export", text} + settings);
                ASSERT_EQ(ex.ExitCode, 0) << ex.Err.toStdString();
                EXPECT_TRUE(ReadAll(text).startsWith("\tKOMF\tVARN\tTEHN\r\n"));
                const CliResult im =
                    RunCli(QStringList{"function", Example, "TEHN", "--import", text, "-o", out} +
                           settings);
                ASSERT_EQ(im.ExitCode, 0) << im.Err.toStdString();
                // The anchored pattern accepts any number of imported rules. It requires the
                // second count, the changes, to be exactly 0 and the output to be this one line.
                EXPECT_TRUE(im.Out.contains(QRegularExpression(
                    QStringLiteral("^Uvozi funkcijo: uvoženih pravil: \\d+; od tega sprememb: "
                                   "0\n$"))))
                    << im.Out.toStdString();
                // An empty error stream also shows that no line of the exported file was skipped.
                EXPECT_EQ(im.Err, "");
                // Only the modified flag may differ: the function is as it was.
                EXPECT_EQ(RunCli({"function", out, "TEHN", "--rules"}).Out,
                          RunCli({"function", Example, "TEHN", "--rules"}).Out);
            }
}

TEST(CliFunction, ExportToStandardOutput) {
    // "-" as the export target sends the table to standard output instead of a file.
    const CliResult r = RunCli({"function", Example, "CENA", "--export", "-"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
    // The header plus one line per rule of CENA, 9 in the example. SkipEmptyParts drops the empty
    // piece after the last newline.
    ASSERT_EQ(lines.size(), 1 + 9);
    EXPECT_EQ(lines[0], "\tNAKUP\tVZDR\tCENA");
    // Rule lines start with the rule number and then one column per argument, so rule 1 holds the
    // first value code of both NAKUP and VZDR.
    EXPECT_TRUE(lines[1].startsWith("1\t1\t1\t")) << lines[1].toStdString();
}

TEST(CliFunction, ImportCountsChangesAndWarnsOfSkippedLines) {
    QTemporaryDir dir;
    const QString text = dir.filePath("f.dat");
    const QString out = dir.filePath("out.lmo");
    // out is filled first so the check further down can show that the import really replaced it.
    WriteAll(out, "old");
    // Rule 1 to the top value, a line whose arguments disagree with rule 2, a rule number beyond
    // the table, and a header line.
    WriteAll(text, "\tNAKUP\tVZDR\tCENA\n1\t3\t+\n2\t3\t3\t1\t+\n10\t1\n");
    const CliResult r = RunCli({"function", Example, "CENA", "--import", text, "-o", out});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "Uvozi funkcijo: uvoženih pravil: 1; od tega sprememb: 1\n");
    EXPECT_TRUE(r.Err.contains("line 3")) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("line 4")) << r.Err.toStdString();
    EXPECT_NE(ReadAll(out), "old");
    EXPECT_TRUE(RunCli({"function", out, "CENA", "--rules"}).Out.startsWith("11=3 "));
}

TEST(CliFunction, ImportOfNoRuleFailsAndKeepsTheOutput) {
    QTemporaryDir dir;
    const QString text = dir.filePath("f.dat");
    const QString out = dir.filePath("out.lmo");
    WriteAll(out, "old");
    // Both an empty file and one with no parsable line must fail with exit 1 and leave the old
    // output as it was, on each pass of the loop.
    for (const char* content : {"", "Naslov\nnot a rule\n"}) {
        WriteAll(text, content);
        const CliResult r = RunCli({"function", Example, "CENA", "--import", text, "-o", out});
        EXPECT_EQ(r.ExitCode, 1) << content;
        EXPECT_TRUE(r.Err.contains("no rule was read")) << r.Err.toStdString();
        EXPECT_EQ(ReadAll(out), "old");
    }
}

TEST(CliFunction, PrintsRulesStatusAndWeights) {
    const CliResult rules = RunCli({"function", Example, "CENA", "--rules"});
    ASSERT_EQ(rules.ExitCode, 0) << rules.Err.toStdString();
    // Each entry is two argument codes, then "=" or ":", then one value code, "*" or a range such
    // as "1-3". Entries are separated by single spaces and the output is one line.
    EXPECT_TRUE(rules.Out.contains(QRegularExpression(
        QStringLiteral("^([1-9A-Za-z]{2}[=:]([1-9A-Za-z*]|[1-9A-Za-z]-[1-9A-Za-z]) ?)+\n$"))))
        << rules.Out.toStdString();
    const CliResult status = RunCli({"function", Example, "CENA", "--status"});
    ASSERT_EQ(status.ExitCode, 0);
    EXPECT_TRUE(status.Out.startsWith("Pravil: ")) << status.Out.toStdString();
    // The function is named by its path under AVTO. Each of its two arguments gets a line with its
    // name and two numbers, each with two decimals.
    const CliResult weights = RunCli({"function", Example, "AVTO/CENA", "--weights"});
    ASSERT_EQ(weights.ExitCode, 0);
    const QStringList lines = weights.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(
            QRegularExpression(QStringLiteral("^(NAKUP|VZDR)\t\\d+\\.\\d\\d\t\\d+\\.\\d\\d$"))))
            << line.toStdString();
}

TEST(CliFunction, WrongUseAndMissingFunctions) {
    QTemporaryDir dir;
    // Exit 2 marks wrong use of the command line, and exit 1 a failure on the model or a file.
    // message is a piece that standard error must contain.
    struct Case {
        QStringList args;
        int exit;
        const char* message;
    } cases[] = {
        {{"function", Example, "CENA"}, 2, "--export"},
        {{"function", Example, "CENA", "--import", "x.dat"}, 2, "-o"},
        {{"function", Example, "NIČ", "--rules"}, 1, "Unknown attribute \"NIČ\""},
        {{"function", Example, "NAKUP", "--rules"}, 1, "has no function"},
        {{"function", Example, "CENA", "--format", "xyz", "--rules"}, 2, ""},
        {{"function", Example, "CENA", "--import", dir.filePath("none.dat"), "-o",
          dir.filePath("o.lmo")},
         1,
         "none.dat"},
        {{"function", Example, "NAKUP", "--import", Example, "-o", dir.filePath("o.lmo")},
         1,
         "cannot have a function"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.ExitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.message))) << r.Err.toStdString();
    }
    // No case that names o.lmo may create it, neither the missing input nor the import into NAKUP.
    EXPECT_FALSE(QFile::exists(dir.filePath("o.lmo")));
}

} // namespace

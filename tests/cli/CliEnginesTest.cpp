// lumo-cli distribution over the example model.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

TEST(CliDistribution, SetAndDistributionPerAttribute) {
    // --option takes an option's name; the plain distribution writes one "path<TAB>value" line per
    // attribute, 14 for the example.
    const CliResult set = RunCli({"distribution", Example, "--option", "Mestni"});
    ASSERT_EQ(set.ExitCode, 0) << set.Err.toStdString();
    const QStringList lines = set.Out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 14);
    EXPECT_TRUE(lines.contains(QStringLiteral("AVTO/CENA/NAKUP\tnizka")));
    // Rabljeni holds a set for VZDR and any value for VARN: the degrees spread over them.
    const CliResult prob = RunCli({"distribution", Example, "--option", "@6", "--method", "prob"});
    ASSERT_EQ(prob.ExitCode, 0) << prob.Err.toStdString();
    // With the prob method, the two values of a set get 0.5 each, written as value:degree pairs
    // separated by semicolons.
    EXPECT_TRUE(prob.Out.contains(QStringLiteral("AVTO/CENA/VZDR\tsrednje:0.5;nizko:0.5")))
        << prob.Out.toStdString();
    // The JSON form names the option and lists one entry per attribute.
    const CliResult json = RunCli({"distribution", Example, "--option", "Rabljeni", "--json"});
    ASSERT_EQ(json.ExitCode, 0);
    const QJsonObject obj = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    EXPECT_EQ(obj.value("option").toString(), QStringLiteral("Rabljeni"));
    EXPECT_EQ(obj.value("attributes").toArray().size(), 14);
}

TEST(CliDistribution, WrongOptionOrMethod) {
    // An unknown name, or a number past the six options ("@7"), fails with exit code 1, while a
    // bad --method value is a usage error with code 2.
    const CliResult unknown = RunCli({"distribution", Example, "--option", "Nobeden"});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("Unknown option \"Nobeden\"")));
    EXPECT_EQ(RunCli({"distribution", Example, "--option", "@7"}).ExitCode, 1);
    EXPECT_EQ(RunCli({"distribution", Example, "--option", "@1", "--method", "x"}).ExitCode, 2);
}

} // namespace

namespace {

TEST(CliGenerate, JsonAndReport) {
    // --goal names the attribute to improve; the JSON lists the solutions, each mapping attribute
    // paths, the goal itself included, to values.
    const CliResult json =
        RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--format", "json"});
    ASSERT_EQ(json.ExitCode, 0) << json.Err.toStdString();
    const QJsonObject obj = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    EXPECT_EQ(obj.value("goal").toString(), QStringLiteral("AVTO"));
    const QJsonArray solutions = obj.value("solutions").toArray();
    ASSERT_FALSE(solutions.isEmpty());
    // At least one step up from "nesprejemljiv": a better price and technique give "dober".
    for (const QJsonValue& s : solutions)
        EXPECT_EQ(s.toObject().value("AVTO").toString(), QStringLiteral("dober"))
            << json.Out.toStdString();
    // Without --format the result is the text report, with its headings.
    const CliResult text = RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO"});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    EXPECT_TRUE(text.Out.contains(QStringLiteral("Generator variant")));
    EXPECT_TRUE(text.Out.contains(QStringLiteral("Kriterij")));
    // --one only has to succeed here; the shape of its output is checked in the last test.
    const CliResult one = RunCli(
        {"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--one", "--format", "json"});
    EXPECT_EQ(one.ExitCode, 0) << one.Err.toStdString();
}

TEST(CliGenerate, Errors) {
    // A goal that names no attribute gives 1; a missing --goal and an unknown format are usage
    // errors with 2.
    EXPECT_EQ(RunCli({"generate", Example, "--option", "Mestni", "--goal", "NIČ"}).ExitCode, 1);
    EXPECT_EQ(RunCli({"generate", Example, "--option", "Mestni"}).ExitCode, 2);
    EXPECT_EQ(
        RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--format", "rtf"})
            .ExitCode,
        2);
}

TEST(CliGenerate, AConstantLinkedAttributeKeepsItsLinkConstant) {
    // The first VARN in the tree is linked to the last: naming it keeps the safety as it is.
    const CliResult r = RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO",
                                "--constant", "VARN", "--format", "json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonArray solutions =
        QJsonDocument::fromJson(r.Out.toUtf8()).object().value("solutions").toArray();
    ASSERT_FALSE(solutions.isEmpty());
    for (const QJsonValue& s : solutions) {
        const QJsonObject solution = s.toObject();
        int seen = 0;
        for (auto it = solution.begin(); it != solution.end(); ++it)
            if (it.key().endsWith("/VARN")) {
                EXPECT_EQ(it.value().toString(), QStringLiteral("srednja"))
                    << it.key().toStdString();
                ++seen;
            }
        EXPECT_GT(seen, 0);
    }
}

TEST(CliGenerate, AConstantAggregateKeepsEveryAttributeUnderIt) {
    // Mestni's price is already low: with it constant, only the technical side may change.
    CliResult r = RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--constant",
                          "CENA", "--format", "json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonArray solutions =
        QJsonDocument::fromJson(r.Out.toUtf8()).object().value("solutions").toArray();
    ASSERT_FALSE(solutions.isEmpty());
    // Both inputs under CENA keep Mestni's values, so the change has to come from TEHN, which must
    // leave its current value.
    for (const QJsonValue& s : solutions) {
        const QJsonObject solution = s.toObject();
        EXPECT_EQ(solution["AVTO/CENA/NAKUP"].toString(), QStringLiteral("nizka"));
        EXPECT_EQ(solution["AVTO/CENA/VZDR"].toString(), QStringLiteral("nizko"));
        EXPECT_NE(solution["AVTO/TEHN"].toString(), QStringLiteral("slabe"));
    }
    // The technical side constant: it is what keeps Mestni unacceptable.
    r = RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--constant", "TEHN"});
    // A goal that cannot be reached is not a failure: exit code 0, with the reason on stderr.
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("no solution")) << r.Err.toStdString();
}

// A huge limit must be capped to what the scales allow and give the same output as a limit of 9,
// or as no limit for the default search, instead of overflowing or running long.
TEST(CliGenerate, StepAndLevelLimitsBeyondTheScalesReachTheirEnds) {
    const QStringList base = {"generate", Example, "--option", "Mestni",
                              "--goal",   "AVTO",  "--format", "json"};
    struct TCase {
        QStringList Huge;
        QStringList Plain; // the same search with a limit that the scales already reach
    } cases[] = {
        {{"--max-steps", "2147483647"}, {}},
        {{"--max-steps", "2147483647", "--bidirectional"}, {"--max-steps", "9", "--bidirectional"}},
        {{"--max-steps", "2147483647", "--one"}, {"--max-steps", "9", "--one"}},
        {{"--levels", "2147483647"}, {"--levels", "9"}},
    };
    for (const TCase& c : cases) {
        const CliResult huge = RunCli(base + c.Huge);
        ASSERT_EQ(huge.ExitCode, 0) << huge.Err.toStdString();
        EXPECT_EQ(huge.Out, RunCli(base + c.Plain).Out) << c.Huge.join(' ').toStdString();
    }
    // Each limit takes a whole number from 1 up; zero, negatives, fractions, non-numbers and
    // values beyond int all exit with 2 and a message that starts with the option's name.
    for (const char* option : {"--max-steps", "--levels", "--limit"})
        for (const char* value : {"0", "-3", "x", "1.5", "99999999999999999999"}) {
            const CliResult r = RunCli(base + QStringList{option, value});
            EXPECT_EQ(r.ExitCode, 2) << option << " " << value;
            EXPECT_TRUE(r.Err.contains(
                QStringLiteral("%1: expects a whole number from 1 to").arg(QLatin1String(option))))
                << r.Err.toStdString();
        }
}

TEST(CliGenerate, OneChangeResultsNameValuesUnderTheGoalsOwnPathsInTreeOrder) {
    const QStringList base = {"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--one"};
    const CliResult json = RunCli(base + QStringList{"--format", "json"});
    ASSERT_EQ(json.ExitCode, 0) << json.Err.toStdString();
    const QJsonArray solutions =
        QJsonDocument::fromJson(json.Out.toUtf8()).object().value("solutions").toArray();
    ASSERT_FALSE(solutions.isEmpty());
    // Keys in the order the document has them: the goal's subtree in tree order.
    const QStringList order = {"AVTO",
                               "AVTO/CENA",
                               "AVTO/CENA/NAKUP",
                               "AVTO/CENA/VZDR",
                               "AVTO/TEHN",
                               "AVTO/TEHN/KOMF",
                               "AVTO/TEHN/KOMF/OSEB",
                               "AVTO/TEHN/KOMF/VRAT",
                               "AVTO/TEHN/KOMF/PRTLJ",
                               "AVTO/TEHN/VARN"};
    // The order is checked in the raw text, because QJsonObject keeps its keys sorted: each key
    // must be found after the previous one, starting from the solutions array.
    qsizetype at = json.Out.indexOf("\"solutions\"");
    for (const QString& key : order) {
        const qsizetype next = json.Out.indexOf(u'"' + key + QStringLiteral("\":"), at);
        EXPECT_GT(next, at) << key.toStdString();
        at = next;
    }
    // Every solution holds exactly the ten paths under the goal, each a string, and no other
    // attribute.
    for (const QJsonValue& s : solutions) {
        const QJsonObject solution = s.toObject();
        EXPECT_EQ(solution.keys().size(), order.size());
        for (const QString& key : order)
            EXPECT_TRUE(solution.value(key).isString()) << key.toStdString();
    }
    // The first change leaves the top value a set of two: named as such, not as any value.
    EXPECT_EQ(solutions[0].toObject().value("AVTO").toString(),
              QStringLiteral("nesprejemljiv;dober"));
    // The data format writes the same set with "; " between the values, as a tab-separated cell.
    const CliResult data = RunCli(base + QStringList{"--format", "data"});
    ASSERT_EQ(data.ExitCode, 0) << data.Err.toStdString();
    EXPECT_TRUE(data.Out.contains(QStringLiteral("\tnesprejemljiv; dober\t")))
        << data.Out.toStdString();
    // The help says what the solutions are.
    EXPECT_TRUE(RunCli({"generate", "--help"}).Out.contains("least-cost"));
}

} // namespace

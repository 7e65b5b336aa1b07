// lumo-cli distribution over the example model.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

TEST(CliDistribution, SetAndDistributionPerAttribute) {
    const CliResult set = RunCli({"distribution", Example, "--option", "Mestni"});
    ASSERT_EQ(set.ExitCode, 0) << set.Err.toStdString();
    const QStringList lines = set.Out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 14);
    EXPECT_TRUE(lines.contains(QStringLiteral("AVTO/CENA/NAKUP\tnizka")));
    // Rabljeni holds a set for VZDR and any value for VARN: the degrees spread over them.
    const CliResult prob = RunCli({"distribution", Example, "--option", "@6", "--method", "prob"});
    ASSERT_EQ(prob.ExitCode, 0) << prob.Err.toStdString();
    EXPECT_TRUE(prob.Out.contains(QStringLiteral("AVTO/CENA/VZDR\tsrednje:0.5;nizko:0.5")))
        << prob.Out.toStdString();
    const CliResult json = RunCli({"distribution", Example, "--option", "Rabljeni", "--json"});
    ASSERT_EQ(json.ExitCode, 0);
    const QJsonObject obj = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    EXPECT_EQ(obj.value("option").toString(), QStringLiteral("Rabljeni"));
    EXPECT_EQ(obj.value("attributes").toArray().size(), 14);
}

TEST(CliDistribution, WrongOptionOrMethod) {
    const CliResult unknown = RunCli({"distribution", Example, "--option", "Nobeden"});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("Unknown option \"Nobeden\"")));
    EXPECT_EQ(RunCli({"distribution", Example, "--option", "@7"}).ExitCode, 1);
    EXPECT_EQ(RunCli({"distribution", Example, "--option", "@1", "--method", "x"}).ExitCode, 2);
}

} // namespace

namespace {

TEST(CliGenerate, JsonAndReport) {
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
    const CliResult text = RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO"});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    EXPECT_TRUE(text.Out.contains(QStringLiteral("Generator variant")));
    EXPECT_TRUE(text.Out.contains(QStringLiteral("Kriterij")));
    const CliResult one = RunCli(
        {"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--one", "--format", "json"});
    EXPECT_EQ(one.ExitCode, 0) << one.Err.toStdString();
}

TEST(CliGenerate, Errors) {
    EXPECT_EQ(RunCli({"generate", Example, "--option", "Mestni", "--goal", "NIČ"}).ExitCode, 1);
    EXPECT_EQ(RunCli({"generate", Example, "--option", "Mestni"}).ExitCode, 2);
    EXPECT_EQ(
        RunCli({"generate", Example, "--option", "Mestni", "--goal", "AVTO", "--format", "rtf"})
            .ExitCode,
        2);
}

} // namespace

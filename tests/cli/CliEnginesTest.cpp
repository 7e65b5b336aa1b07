// lumo-cli distribution over the example model.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Example = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");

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

// Whole engine runs over a model's stored option and their text and JSON forms.
#include "engines/EngineRuns.h"
#include "engines/EngineModels.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::enginetest;

namespace {

// Car (3 values) = min(Price + Safety, 2) over Price (3 values) and Safety (3 values, "low",
// "mid", "high"); option "A" has Price 0 and Safety {0, 1}.
struct CarModel {
    // Each test builds its own CarModel, so the option values that SetOpt changes stay within that
    // test.
    TLumoModel model;
    TLumoAttribute *car, *price, *safety;
    CarModel() {
        car = Att(model.Root(), QStringLiteral("Car"), 3);
        price = Att(car, QStringLiteral("Price"), 3);
        safety = Att(car, QStringLiteral("Safety"), 3);
        // Only Safety gets value names, so Car and Price show their values as v0, v1 and v2 in the
        // text and JSON forms below.
        auto* s = safety->DiscreteScale();
        s->SetNames(0, QStringLiteral("low"));
        s->SetNames(1, QStringLiteral("mid"));
        s->SetNames(2, QStringLiteral("high"));
        // The expectations in these tests fit Car = min(Price + Safety, 2) on the three Car
        // values.
        Funct(car, SumRule(3));
        // This first option has index 0, the index that SetOpt and EvaluateOptionDistribution take
        // below.
        model.AddOption(QStringLiteral("A"));
        SetOpt(price, 0, {0});
        // With Price 0 and Safety 1 (mid), the option evaluates to Car 1, one step below Car 2.
        SetOpt(safety, 0, {1});
    }
};

} // namespace

TEST(EngineRuns, GenerateImprovesAndWritesJson) {
    CarModel m;
    TGenerateRequest request;
    request.Goal = m.car;
    request.Levels = 0;
    // With Levels 0 the run targets Car 2 alone, and each cheapest solution moves one terminal by
    // one step, so DistanceInDir is 1.
    const TGenerateResult result = RunGenerator(m.model, request);
    EXPECT_EQ(result.Targets, (intarray{2}));
    // There are two cheapest ways from Car 1 to Car 2: keep Price at 0 and raise Safety to high,
    // or raise Price to 1 and keep Safety at mid.
    ASSERT_EQ(result.Solutions.size(), 2u);
    EXPECT_FALSE(result.Terminated);
    EXPECT_EQ(result.DistanceInDir, 1);
    // Attributes appear by path, each with its single value: a named value for Safety and v plus
    // the index for the unnamed scales.
    EXPECT_EQ(QString::fromUtf8(GenerateResultToJson(result)), "{\n"
                                                               "  \"goal\": \"Car\",\n"
                                                               "  \"solutions\": [\n"
                                                               "    {\n"
                                                               "      \"Car\": \"v2\",\n"
                                                               "      \"Car/Price\": \"v0\",\n"
                                                               "      \"Car/Safety\": \"high\"\n"
                                                               "    },\n"
                                                               "    {\n"
                                                               "      \"Car\": \"v2\",\n"
                                                               "      \"Car/Price\": \"v1\",\n"
                                                               "      \"Car/Safety\": \"mid\"\n"
                                                               "    }\n"
                                                               "  ]\n"
                                                               "}\n");
}

TEST(EngineRuns, GenerateHonoursTheLimitConstantsAndTheOneChangeSearch) {
    CarModel m;
    TGenerateRequest request;
    request.Goal = m.car;
    // A limit of 1 ends the search early; the run reports Terminated after two complete
    // assignments were emitted.
    request.Limit = 1;
    std::int64_t progressCalls = 0;
    request.Progress = [&](std::int64_t) { ++progressCalls; };
    TGenerateResult result = RunGenerator(m.model, request);
    EXPECT_TRUE(result.Terminated);
    EXPECT_EQ(result.EmitCount, 2);
    request.Limit = 0;
    // With Safety held constant, Price is the only terminal that can move, so the one solution
    // raises it from 0 to 1.
    request.Constants = {m.safety};
    result = RunGenerator(m.model, request);
    ASSERT_EQ(result.Solutions.size(), 1u);
    EXPECT_EQ(result.Solutions[0][1], (intarray{1})); // Price up by one
    request.Constants.clear();
    // OneChange with gendirDegrade lets a single terminal move down; Price is already 0, so only
    // Safety can fall, and Car goes from 1 to 0.
    request.OneChange = true;
    request.Direction = gendirDegrade;
    result = RunGenerator(m.model, request);
    ASSERT_EQ(result.Solutions.size(), 1u);
    EXPECT_EQ(result.Solutions[0][2], (intarray{0})); // Safety down to low
    // Index 0 is Car, the goal, first in the search sequence.
    EXPECT_EQ(result.Solutions[0][0], (intarray{0}));
}

TEST(EngineRuns, GeneratorReportRowsFollowTheGeneratorsAttributes) {
    CarModel m;
    TGenerateRequest request;
    request.Goal = m.car;
    request.Levels = 0;
    TGenerateResult result = RunGenerator(m.model, request);
    // Car, Price, Safety in search sequence; the two least-cost solutions of the first test.
    EXPECT_EQ(GeneratorReportRows(result), (std::vector<intarray>{{2, 0, 2}, {2, 1, 1}}));
    // The one-change search keeps the option's set where nothing changed: no single value.
    SetOpt(m.price, 0, {0, 1});
    // With Price stored as {0, 1}, the degrading one-change search leaves at least one attribute
    // with a set rather than a single value.
    request.OneChange = true;
    request.Direction = gendirDegrade;
    result = RunGenerator(m.model, request);
    ASSERT_FALSE(result.Solutions.empty());
    // Even so, every row keeps one entry per generator attribute.
    for (const intarray& row : GeneratorReportRows(result))
        EXPECT_EQ(row.size(), 3u);
    // A default result has no solutions and therefore no rows.
    EXPECT_TRUE(GeneratorReportRows(TGenerateResult{}).empty());
}

TEST(EngineRuns, DistributionTextAndJson) {
    CarModel m;
    // Safety now ranges over low and mid, so Car ranges over 0 and 1.
    SetOpt(m.safety, 0, {0, 1});
    EXPECT_EQ(EvaluationMethodOf("fuzzynorm"), evalAsFuzzyNorm);
    // Only known method names map to an evaluation type; an unknown name throws the evaluator
    // error.
    EXPECT_THROW(EvaluationMethodOf("max"), ELumoEvaluatorError);
    TDistributionResult sets = EvaluateOptionDistribution(m.model, 0, evalAsSet);
    // In the text form, each attribute path gets one line, a tab, and its values joined by
    // semicolons.
    EXPECT_EQ(DistributionToText(sets), "Car\tv0;v1\nCar/Price\tv0\nCar/Safety\tlow;mid\n");
    TDistributionResult prob = EvaluateOptionDistribution(m.model, 0, evalAsProb);
    // Under evalAsProb the two Safety values take 0.5 each; Price is certainly 0, so Car takes the
    // same split; each value is written as name:probability.
    EXPECT_EQ(DistributionToText(prob),
              "Car\tv0:0.5;v1:0.5\nCar/Price\tv0:1\nCar/Safety\tlow:0.5;mid:0.5\n");
    const QString json = QString::fromUtf8(DistributionToJson(prob));
    EXPECT_TRUE(json.contains("\"method\": \"prob\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"low\": 0.5")) << json.toStdString();
    // The JSON form also lists values with probability zero, written as 0.0.
    EXPECT_TRUE(json.contains("\"high\": 0.0")) << json.toStdString();
    // The model has one option, so index 3 is out of range and throws.
    EXPECT_THROW(EvaluateOptionDistribution(m.model, 3, evalAsSet), ELumoEvaluatorError);
}

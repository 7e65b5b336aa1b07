// Whole runs of the option generator over a model's stored option and their JSON form.
#include "engines/GeneratorRun.h"
#include "engines/EngineModels.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::enginetest;

TEST(GeneratorRun, GenerateImprovesAndWritesJson) {
    CarModel m;
    TGenerateRequest request;
    request.Goal = m.car;
    request.Levels = 0;
    // Levels 0 makes Car 2 the only target, one step above the option's Car 1.
    const TGenerateResult result = RunGenerator(m.model, request);
    EXPECT_EQ(result.Targets, (intarray{2}));
    // Both solutions cost one step in the improving direction: Safety from mid to high, or Price
    // from 0 to 1.
    ASSERT_EQ(result.Solutions.size(), 2u);
    EXPECT_FALSE(result.Terminated);
    EXPECT_EQ(result.DistanceInDir, 1);
    // Safety prints its value names, while the unnamed Car and Price scales print v followed by
    // the value index.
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

TEST(GeneratorRun, GenerateHonoursTheLimitConstantsAndTheOneChangeSearch) {
    CarModel m;
    TGenerateRequest request;
    request.Goal = m.car;
    request.Limit = 1;
    std::int64_t progressCalls = 0;
    // This form of Progress takes two counts; the test only counts the calls.
    request.Progress = [&](std::int64_t, std::int64_t) { ++progressCalls; };
    TGenerateResult result = RunGenerator(m.model, request);
    // The limit stopped the run, which is why Terminated is set and Cancelled is not.
    EXPECT_TRUE(result.Terminated);
    EXPECT_FALSE(result.Cancelled);
    // The second emit is the one that ends the search under Limit 1.
    EXPECT_EQ(result.EmitCount, 2);
    EXPECT_EQ(progressCalls, 1); // the first complete assignment
    request.Limit = 0;
    request.Constants = {m.safety};
    // With Safety constant, Price must rise from 0 to 1 to reach Car 2, which leaves exactly one
    // solution.
    result = RunGenerator(m.model, request);
    ASSERT_EQ(result.Solutions.size(), 1u);
    EXPECT_EQ(result.Solutions[0][1], (intarray{1})); // Price up by one
    request.Constants.clear();
    // In a degrading one-change search only Safety can fall, because Price already sits at its
    // lowest value.
    request.OneChange = true;
    request.Direction = gendirDegrade;
    result = RunGenerator(m.model, request);
    ASSERT_EQ(result.Solutions.size(), 1u);
    EXPECT_EQ(result.Solutions[0][2], (intarray{0})); // Safety down to low
    EXPECT_EQ(result.Solutions[0][0], (intarray{0}));
}

TEST(GeneratorRun, ASelectionKeepsTheOtherTerminalsAndACancelEndsTheSearch) {
    CarModel m;
    TGenerateRequest request;
    request.Goal = m.car;
    request.Limit = 0;
    // HasSelection turns Selection into the set of terminals that may move; here only Price may
    // move.
    request.HasSelection = true;
    request.Selection = {m.price};
    TGenerateResult result = RunGenerator(m.model, request);
    ASSERT_EQ(result.Solutions.size(), 1u);
    EXPECT_EQ(result.Solutions[0][1], (intarray{1})); // only Price may move
    // The result's Constants holds every terminal outside the selection, so it contains Safety but
    // not Price.
    EXPECT_TRUE(result.Constants->Contains(m.safety));
    EXPECT_FALSE(result.Constants->Contains(m.price));

    // The flag is already set when the run starts, so the search stops at its first emit.
    std::atomic<bool> cancel = true;
    request.Selection.clear();
    // Clearing the selection frees both terminals again, so only the cancel flag shapes this run.
    request.HasSelection = false;
    request.Cancel = &cancel;
    result = RunGenerator(m.model, request);
    EXPECT_TRUE(result.Cancelled);
    // A cancelled run also counts as terminated.
    EXPECT_TRUE(result.Terminated);
    EXPECT_EQ(result.EmitCount, 1);
}

TEST(GeneratorRun, GeneratorReportRowsFollowTheGeneratorsAttributes) {
    CarModel m;
    TGenerateRequest request;
    request.Goal = m.car;
    request.Levels = 0;
    TGenerateResult result = RunGenerator(m.model, request);
    // Car, Price, Safety in search sequence; the two least-cost solutions of the first test.
    EXPECT_EQ(GeneratorReportRows(result), (std::vector<intarray>{{2, 0, 2}, {2, 1, 1}}));
    // The one-change search keeps the option's set where nothing changed: no single value.
    SetOpt(m.price, 0, {0, 1});
    // Price is now stored as {0, 1}, so in the one-change search at least one attribute keeps a
    // set rather than a single value.
    request.OneChange = true;
    request.Direction = gendirDegrade;
    result = RunGenerator(m.model, request);
    ASSERT_FALSE(result.Solutions.empty());
    // Every row still has three entries, one per generator attribute: Car, Price and Safety.
    for (const intarray& row : GeneratorReportRows(result))
        EXPECT_EQ(row.size(), 3u);
    // A default result produces no rows.
    EXPECT_TRUE(GeneratorReportRows(TGenerateResult{}).empty());
}

// The set and distribution evaluation of a stored option and its text and JSON forms.
#include "engines/DistributionRun.h"
#include "engines/EngineModels.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::enginetest;

TEST(DistributionRun, DistributionTextAndJson) {
    CarModel m;
    SetOpt(m.safety, 0, {0, 1});
    EXPECT_EQ(EvaluationMethodOf("fuzzynorm"), evalAsFuzzyNorm);
    EXPECT_THROW(EvaluationMethodOf("max"), ELumoEvaluatorError);
    // Option 0 now has Price 0 and Safety {low, mid}, so Car = min(Price + Safety, 2) is 0 or 1,
    // and the set form lists v0;v1.
    TDistributionResult sets = EvaluateOptionDistribution(m.model, 0, evalAsSet);
    EXPECT_EQ(DistributionToText(sets), "Car\tv0;v1\nCar/Price\tv0\nCar/Safety\tlow;mid\n");
    // Each of the two Safety values carries 0.5, which gives Car v0 and v1 at 0.5 each.
    TDistributionResult prob = EvaluateOptionDistribution(m.model, 0, evalAsProb);
    EXPECT_EQ(DistributionToText(prob),
              "Car\tv0:0.5;v1:0.5\nCar/Price\tv0:1\nCar/Safety\tlow:0.5;mid:0.5\n");
    const QString json = QString::fromUtf8(DistributionToJson(prob));
    EXPECT_TRUE(json.contains("\"method\": \"prob\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"low\": 0.5")) << json.toStdString();
    // The JSON lists high at 0.0 even though the text form leaves out values with zero weight.
    EXPECT_TRUE(json.contains("\"high\": 0.0")) << json.toStdString();
    // The model has only option 0, so index 3 is refused with an evaluator error.
    EXPECT_THROW(EvaluateOptionDistribution(m.model, 3, evalAsSet), ELumoEvaluatorError);
}

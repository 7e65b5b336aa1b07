/*
 * Checks the fitting helpers of FunctionWeights and the Cholesky solver on small rule tables built
 * with TRuleTableData. The local QrLeastSquares computes the same least-squares fit a second way,
 * by Householder reflections. That lets FitLinear be compared with it on random tables, including
 * which tables both reject. Other cases pin exact numbers: the weights of a sum, slope and offset
 * fits and their failures, rounding of predictions onto the scale, and the linearity count and
 * distance.
 */
#include "model/FunctionWeights.h"
#include "model/Cholesky.h"

#include "RuleTableTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumo;
using namespace lumo::weights;

namespace {

// Independent least squares: Householder QR of the design matrix (arguments and a constant
// column), then back substitution; false when a column is (numerically) dependent.
bool QrLeastSquares(const TRuleTable& T, bool all, floatarray& w) {
    // n counts the argument columns plus a trailing constant column, so w ends with the offset, in
    // the same place as FitLinear's last factor.
    const int n = T.ArgCount() + 1;
    std::vector<floatarray> X; // rows
    floatarray y;
    for (int r = 0; r < T.Count(); ++r)
        if (all || T.IsEntered(r)) {
            // The row is filled with 1.0 so its last slot stays the constant after the argument
            // values are copied in.
            floatarray row(n, 1.0);
            for (int a = 0; a < n - 1; ++a)
                row[a] = T.ArgVal(a, r);
            X.push_back(row);
            // The target is the midpoint of the rule's interval; when Low == High it is that
            // single value.
            y.push_back((T.Low[r] + T.High[r]) / 2.0);
        }
    const int m = static_cast<int>(X.size());
    // Fewer rows than unknowns cannot determine the fit.
    if (m < n)
        return false;
    for (int k = 0; k < n; ++k) {
        double norm = 0.0;
        for (int i = k; i < m; ++i)
            norm += X[i][k] * X[i][k];
        norm = std::sqrt(norm);
        if (norm < 1e-9)
            return false;
        // Giving alpha the sign opposite to the diagonal keeps v[k] = X[k][k] - alpha from
        // cancelling.
        const double alpha = X[k][k] > 0 ? -norm : norm;
        floatarray v(m, 0.0);
        for (int i = k; i < m; ++i)
            v[i] = X[i][k];
        v[k] -= alpha;
        double vv = 0.0;
        for (int i = k; i < m; ++i)
            vv += v[i] * v[i];
        if (vv == 0.0)
            continue;
        // Each remaining column is reflected by I - 2 v v^T / (v^T v), and y gets the same
        // reflection below so the right-hand side stays matched.
        for (int j = k; j < n; ++j) {
            double s = 0.0;
            for (int i = k; i < m; ++i)
                s += v[i] * X[i][j];
            for (int i = k; i < m; ++i)
                X[i][j] -= 2.0 * s / vv * v[i];
        }
        double s = 0.0;
        for (int i = k; i < m; ++i)
            s += v[i] * y[i];
        for (int i = k; i < m; ++i)
            y[i] -= 2.0 * s / vv * v[i];
        // After the reflection the diagonal holds alpha; a tiny value means this column is nearly
        // a combination of the earlier ones.
        if (std::fabs(X[k][k]) < 1e-9)
            return false;
    }
    w.assign(n, 0.0);
    // Back substitution runs on the upper-triangular top n rows only; the rows below hold
    // residuals and are ignored.
    for (int i = n - 1; i >= 0; --i) {
        double s = y[i];
        for (int k = i + 1; k < n; ++k)
            s -= X[i][k] * w[k];
        w[i] = s / X[i][i];
    }
    return true;
}

} // namespace

TEST(Cholesky, SolvesPositiveDefiniteSystem) {
    TMatrix A(3, 3);
    const double a[3][3] = {{4, 12, -16}, {12, 37, -43}, {-16, -43, 98}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            A(i, j) = a[i][j];
    floatarray x;
    ASSERT_TRUE(CholeskySolve(A, {1, 2, 3}, x));
    // The residual is checked against the original array a, so the check holds whatever
    // CholeskySolve does to A.
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        for (int j = 0; j < 3; ++j)
            s += a[i][j] * x[j];
        EXPECT_NEAR(s, i + 1.0, 1e-9);
    }
}

TEST(Cholesky, SingularOrIndefiniteSystemLeavesSolutionUntouched) {
    TMatrix A(2, 2);
    A(0, 0) = 1e6;
    A(0, 1) = A(1, 0) = 2e6;
    A(1, 1) = 4e6; // rank 1: the pivot is rounding noise
    // The second row is twice the first, so the second pivot 4e6 - (2e6)^2 / 1e6 is zero; x starts
    // as 7s to show that a failed solve writes nothing.
    floatarray x = {7, 7};
    EXPECT_FALSE(CholeskySolve(A, {1, 2}, x));
    EXPECT_EQ(x, floatarray({7, 7}));
    A(1, 1) = 1e6; // indefinite
    // With A(1,1) = 1e6 the determinant is 1e12 - 4e12 < 0.
    EXPECT_FALSE(CholeskySolve(A, {1, 2}, x));
    EXPECT_FALSE(CholeskySolve(TMatrix(2, 3), {1, 2}, x)); // not square
}

TEST(FunctionWeights, SumOfArgumentsGivesEqualLocalWeights) {
    // The rules cover a in 0..1 and b in 0..2 with value a + b, and none is marked entered, so
    // only the all-rules fit has data.
    TRuleTableData t({2, 3}, 4);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b)
            t.Set({a, b}, a + b, a + b, false);
    floatarray w;
    ASSERT_TRUE(FitLinear(t.View(), true, w));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NEAR(w[0], 1.0, 1e-12);
    EXPECT_NEAR(w[1], 1.0, 1e-12);
    EXPECT_NEAR(w[2], 0.0, 1e-12);
    // Equal factors give equal local weights; the normalized split of 1:2 equals the ratio of the
    // argument spans, 1 for a and 2 for b.
    floatarray local, norm;
    LocalWeights(t.View(), w, local, norm);
    EXPECT_NEAR(local[0], 50.0, 1e-9);
    EXPECT_NEAR(local[1], 50.0, 1e-9);
    EXPECT_NEAR(norm[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(norm[1], 200.0 / 3, 1e-9);
}

TEST(FunctionWeights, AgreesWithIndependentLeastSquaresOnRandomTables) {
    // The fixed seed keeps the 400 tables reproducible; even k fits all rules, odd k only the
    // entered ones.
    std::mt19937 rng(42);
    int fitted = 0;
    for (int k = 0; k < 400; ++k) {
        const bool all = k % 2 == 0;
        const TRuleTableData t = testutil::RandomTable(rng, 5, 5, false, 0.6);
        floatarray expected;
        const bool qr = QrLeastSquares(t.View(), all, expected);
        // w is preset to {-1} to show that a failed fit leaves it as it was.
        floatarray w = {-1};
        const bool ok = FitLinear(t.View(), all, w);
        ASSERT_EQ(ok, qr) << "table " << k;
        if (!ok) {
            EXPECT_EQ(w, floatarray({-1})); // unchanged on failure
            continue;
        }
        ++fitted;
        ASSERT_EQ(w.size(), expected.size());
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], expected[i], 1e-9) << "table " << k << " factor " << i;
    }
    // Enough fits must succeed that the numeric comparison is not vacuous.
    EXPECT_GT(fitted, 150);
}

TEST(FunctionWeights, ConstantArgumentAmongEnteredRulesIsSingular) {
    // The three entered rules all have a = 1, so among them the first argument's column equals the
    // constant column.
    TRuleTableData t({3, 3}, 3);
    t.Set({1, 0}, 0, 0);
    t.Set({1, 1}, 1, 1);
    t.Set({1, 2}, 2, 2);
    floatarray w;
    EXPECT_FALSE(FitLinear(t.View(), false, w));
    // Over all rules a varies, so the fit succeeds.
    EXPECT_TRUE(FitLinear(t.View(), true, w));
    floatarray local, norm;
    // All-zero factors give all-zero weights rather than a division by a zero total.
    LocalWeights(t.View(), floatarray{0, 0, 0}, local, norm);
    EXPECT_EQ(local, floatarray({0, 0}));
    EXPECT_EQ(norm, floatarray({0, 0}));
}

TEST(FunctionWeights, SlopeAndOffset) {
    TRuleTableData t({3, 3}, 5);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            t.Set({a, b}, a + b, a + b, a == b);
    // Equal required weights 50/50: g = 50 (a + b), so value = g / 50.
    const TSlopeOffset all = FitSlopeOffset(t.View(), {50, 50}, true);
    // Over all nine rules value = a + b = (50a + 50b) / 50, hence K = 1/50 = 0.02 and N = 0.
    ASSERT_TRUE(all.Ok);
    EXPECT_NEAR(all.K, 0.02, 1e-12);
    EXPECT_NEAR(all.N, 0.0, 1e-12);
    // The entered rules are the diagonal a == b with values 0, 2 and 4, still on the same line.
    const TSlopeOffset entered = FitSlopeOffset(t.View(), {50, 50}, false);
    ASSERT_TRUE(entered.Ok);
    EXPECT_NEAR(entered.K, 0.02, 1e-12);
}

TEST(FunctionWeights, SlopeFitFailures) {
    TRuleTableData t({3, 3}, 5);
    EXPECT_FALSE(FitSlopeOffset(t.View(), {50, 50}, false).Ok); // no entered rule
    t.Set({1, 1}, 2, 2);
    const TSlopeOffset one = FitSlopeOffset(t.View(), {50, 50}, false);
    EXPECT_FALSE(one.Ok); // N = 1: the denominator is 0
    // A failed fit reports K and N as zero.
    EXPECT_EQ(one.K, 0.0);
    EXPECT_EQ(one.N, 0.0);
    t.Set({0, 2}, 1, 1);
    t.Set({2, 0}, 3, 3); // the weighted sum is the same for all three entered rules
    // With equal weights each of the three rules maps to the same x, while their values are 2, 1
    // and 3, so no slope fits.
    EXPECT_FALSE(FitSlopeOffset(t.View(), {1.0 / 3, 1.0 / 3}, false).Ok);
}

TEST(FunctionWeights, RoundingOfPredictions) {
    struct Case {
        double x;
        int rounding;
        int expected;
    };
    // Rounding 0 sends ties to the even neighbour (1.5 and 2.5 to 2, 0.5 to 0, 3.5 to 4), rounding
    // 1 sends them up (2.5 to 3) and rounding -1 sends them down (1.5 to 1). Results clamp to 0..4
    // on a five-value scale, so -0.7 gives 0 and 7.2 gives 4, and NaN gives 0.
    const Case cases[] = {
        {1.5, 0, 2}, {1.5, 1, 2},  {1.5, -1, 1},         {2.5, 0, 2},  {2.5, -1, 2},
        {2.5, 1, 3}, {-0.7, 0, 0}, {7.2, 0, 4},          {4.49, 0, 4}, {0.5, 0, 0},
        {3.5, 0, 4}, {1.2, 1, 1},  {std::nan(""), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundPrediction(c.x, c.rounding, 5), c.expected) << c.x << " " << c.rounding;
    EXPECT_EQ(RoundPrediction(3.0, 0, 1), 0); // a one-value scale
}

TEST(FunctionWeights, LinearityMeasures) {
    // The rules are x = 0 with [0,0], x = 1 with [1,2], and x = 2 with [2,2], the last one not
    // entered.
    TRuleTableData t({3}, 3);
    t.Set({0}, 0, 0);
    t.Set({1}, 1, 2);
    t.Set({2}, 2, 2, false);
    const floatarray f = {1.0, 0.0}; // value = x
    // Rule 1: value 1 against [1,2]: |1 - 2| = 1 is not within 0.5.
    EXPECT_EQ(LinCount(t.View(), f, true, true), 2);
    // Only rules 0 and 1 are entered, and of those only rule 0 fits.
    EXPECT_EQ(LinCount(t.View(), f, false, true), 1);
    // Rule 1 alone contributes 0.5, averaged over three rules here and over the two entered ones
    // below.
    EXPECT_NEAR(LinDistance(t.View(), f, true), 0.5 / 3, 1e-12);
    EXPECT_NEAR(LinDistance(t.View(), f, false), 0.25, 1e-12);
    // Exactly half a step away counts only in the strict measure.
    const floatarray half = {1.0, 0.5};
    // With rule 1 narrowed to [1,1], x + 0.5 misses every rule by exactly 0.5.
    t.Set({1}, 1, 1);
    EXPECT_EQ(LinCount(t.View(), half, true, true), 3);
    EXPECT_EQ(LinCount(t.View(), half, true, false), 0);
    // A table with no entered rule gives distance 0 instead of dividing by zero.
    TRuleTableData none({2}, 2);
    EXPECT_EQ(LinDistance(none.View(), f, false), 0.0);
}

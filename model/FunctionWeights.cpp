/*
 * Fits a rule table's interval midpoints by a least-squares linear function of the argument value
 * indices, then measures how well that function fits. NormalEquations accumulates the system in
 * 64-bit integers, using closed-form sums when every rule is used, and FitLinear hands it to
 * CholeskySolve. The resulting factors (argument coefficients, then the constant) feed
 * LocalWeights, LinearValue, LinCount and LinDistance. FitSlopeOffset separately regresses the
 * midpoints on a weighted sum of given weights. Every fitting or counting function picks its rules
 * the same way: all of them when AAll, otherwise only the entered ones.
 */
#include "model/FunctionWeights.h"

#include "model/Cholesky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumo::weights {

namespace {

// Visits the used rules in index order with their argument values.
template <class Fn> void ForEachRule(const TRuleTable& T, bool AAll, Fn AFn) {
    const int n = T.ArgCount();
    // One buffer x is refilled for each visited rule, so AFn sees only the current rule's values.
    intarray x(n, 0);
    for (int r = 0; r < T.Count(); ++r)
        if (AAll || T.IsEntered(r)) {
            for (int a = 0; a < n; ++a)
                x[a] = T.ArgVal(a, r);
            AFn(r, x);
        }
}

} // namespace

void NormalEquations(const TRuleTable& T, bool AAll, TMatrix& A, floatarray& b) {
    const int n = T.ArgCount();
    // Integer sums are exact; midpoints are accumulated doubled (Low + High) and halved once.
    std::vector<std::int64_t> sa(static_cast<size_t>(n + 1) * (n + 1), 0);
    std::vector<std::int64_t> sb(n + 1, 0);
    auto at = [n](int i, int j) { return static_cast<size_t>(i) * (n + 1) + j; };
    // Each value of argument i occurs N / s times, so its sum is N / s * s(s-1)/2 and its square
    // sum is N / s * (s-1)s(2s-1)/6. Two distinct arguments vary independently, giving N / (s_i
    // s_j) * s1_i * s1_j. Example: s = 3 gives s1 = 0+1+2 = 3 and s2 = 0+1+4 = 5. Only the upper
    // triangle (j >= i) is filled.
    if (AAll) {
        // The complete table is a full factorial design: the sums of products of arguments
        // follow from the scale sizes alone.
        const std::int64_t N = T.Count();
        std::vector<std::int64_t> s1(n), s2(n);
        for (int i = 0; i < n; ++i) {
            const std::int64_t s = T.Sizes[i];
            s1[i] = s * (s - 1) / 2;
            s2[i] = (s - 1) * s * (2 * s - 1) / 6;
        }
        for (int i = 0; i < n; ++i) {
            sa[at(i, i)] = N / T.Sizes[i] * s2[i];
            for (int j = i + 1; j < n; ++j)
                sa[at(i, j)] =
                    N / (static_cast<std::int64_t>(T.Sizes[i]) * T.Sizes[j]) * s1[i] * s1[j];
            sa[at(i, n)] = N / T.Sizes[i] * s1[i];
        }
        sa[at(n, n)] = N;
    }
    ForEachRule(T, AAll, [&](int r, const intarray& x) {
        // m2 is twice the midpoint, so an interval such as 1..2 stays integral (m2 = 3, midpoint
        // 1.5) until b is halved at the end.
        const std::int64_t m2 = T.Low[r] + T.High[r];
        for (int i = 0; i < n; ++i) {
            sb[i] += m2 * x[i];
            // With AAll the argument sums already came from the closed forms above, so only b is
            // summed here.
            if (!AAll) {
                for (int j = i; j < n; ++j)
                    sa[at(i, j)] += static_cast<std::int64_t>(x[i]) * x[j];
                sa[at(i, n)] += x[i];
            }
        }
        sb[n] += m2;
        if (!AAll)
            sa[at(n, n)] += 1;
    });
    A = TMatrix(n + 1, n + 1);
    b.assign(n + 1, 0.0);
    for (int i = 0; i <= n; ++i) {
        for (int j = i; j <= n; ++j)
            A(i, j) = A(j, i) = static_cast<double>(sa[at(i, j)]);
        b[i] = static_cast<double>(sb[i]) / 2.0;
    }
}

bool FitLinear(const TRuleTable& T, bool AAll, floatarray& AFactors) {
    TMatrix A;
    floatarray b;
    NormalEquations(T, AAll, A, b);
    return CholeskySolve(A, b, AFactors);
}

void LocalWeights(const TRuleTable& T, const floatarray& AFactors, floatarray& ALocal,
                  floatarray& ANormLocal) {
    const int n = T.ArgCount();
    ALocal.assign(n, 0.0);
    ANormLocal.assign(n, 0.0);
    // Entries beyond ArgCount, such as the constant term, are ignored; arguments without a factor
    // stay 0.
    for (int i = 0; i < n && i < static_cast<int>(AFactors.size()); ++i) {
        ALocal[i] = std::fabs(AFactors[i]);
        // Scaling by size - 1 weighs a factor by how far it can move the value across the
        // argument's scale: size 4 and factor 0.5 give 1.5.
        ANormLocal[i] = (T.Sizes[i] - 1) * std::fabs(AFactors[i]);
    }
    NormalizeSum(ALocal, 100.0);
    NormalizeSum(ANormLocal, 100.0);
}

double WeightedSum(const TRuleTable& T, const floatarray& AWeights, int ARule) {
    double g = 0.0;
    for (int i = 0; i < T.ArgCount() && i < static_cast<int>(AWeights.size()); ++i)
        g += AWeights[i] * T.ArgVal(i, ARule);
    return g;
}

double LinearValue(const TRuleTable& T, const floatarray& AFactors, int ARule) {
    const int n = T.ArgCount();
    const double constant = n < static_cast<int>(AFactors.size()) ? AFactors[n] : 0.0;
    return WeightedSum(T, AFactors, ARule) + constant;
}

TSlopeOffset FitSlopeOffset(const TRuleTable& T, const floatarray& ARequired, bool AAll) {
    TSlopeOffset fit;
    // Centred sums (two passes) instead of the raw power sums: the same slope, without the
    // cancellation that can turn a constant weighted sum into a tiny non-zero variance.
    long long count = 0;
    double sumG = 0.0, sumM = 0.0, sumG2 = 0.0;
    for (int r = 0; r < T.Count(); ++r)
        if (AAll || T.IsEntered(r)) {
            const double g = WeightedSum(T, ARequired, r);
            ++count;
            sumG += g;
            sumG2 += g * g;
            sumM += (T.Low[r] + T.High[r]) / 2.0;
        }
    if (count == 0)
        return fit;
    const double meanG = sumG / count;
    const double meanM = sumM / count;
    double sgg = 0.0, sgm = 0.0;
    for (int r = 0; r < T.Count(); ++r)
        if (AAll || T.IsEntered(r)) {
            const double dg = WeightedSum(T, ARequired, r) - meanG;
            sgg += dg * dg;
            sgm += dg * ((T.Low[r] + T.High[r]) / 2.0 - meanM);
        }
    // A constant weighted sum leaves only rounding noise in the variance.
    if (sgg <= FloatEpsilon * FloatEpsilon * std::max(1.0, sumG2))
        return fit;
    const double k = sgm / sgg;
    const double offset = meanM - k * meanG;
    if (!std::isfinite(k) || !std::isfinite(offset))
        return fit;
    fit.K = k;
    fit.N = offset;
    fit.Ok = true;
    return fit;
}

int RoundPrediction(double AValue, int ARounding, int AValueCount) {
    const int top = std::max(0, AValueCount - 1);
    // Example with ARounding 0: 2.5 rounds to 2 and 3.5 to 4. A positive ARounding lifts an exact
    // half above 0.5 so it rounds up; a negative one lowers it so it rounds down.
    const double x = AValue + ARounding * FloatEpsilon;
    if (!(x > 0.0)) // also a value that is not a number
        return 0;
    if (x >= top)
        return top;
    const double f = std::floor(x);
    const double frac = x - f;
    int v = static_cast<int>(f);
    if (frac > 0.5 || (frac == 0.5 && v % 2 != 0))
        ++v;
    return std::min(v, top);
}

int LinCount(const TRuleTable& T, const floatarray& AFactors, bool AAll, bool AStrict) {
    // With AStrict a value exactly 0.5 from a bound still counts, as x = 2.5 on the interval 2..2;
    // without it that rule is not counted.
    const double tol = AStrict ? 0.5 + FloatEpsilon : 0.5 - FloatEpsilon;
    int count = 0;
    for (int r = 0; r < T.Count(); ++r)
        if (AAll || T.IsEntered(r)) {
            const double x = LinearValue(T, AFactors, r);
            if (std::fabs(x - T.Low[r]) < tol && std::fabs(x - T.High[r]) < tol)
                ++count;
        }
    return count;
}

double LinDistance(const TRuleTable& T, const floatarray& AFactors, bool AAll) {
    long long count = 0;
    double sum = 0.0;
    for (int r = 0; r < T.Count(); ++r)
        if (AAll || T.IsEntered(r)) {
            // The distance is absolute and taken to the midpoint, so an interval 1..3 with linear
            // value 2 adds nothing.
            sum += std::fabs(LinearValue(T, AFactors, r) - (T.Low[r] + T.High[r]) / 2.0);
            ++count;
        }
    return count == 0 ? 0.0 : sum / count;
}

} // namespace lumo::weights

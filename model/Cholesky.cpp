/*
 * Solves a dense symmetric system in three passes over one n-by-n upper-triangular factor U: a
 * row-by-row factorisation, then a forward solve and a backward solve. x is written only after all
 * three passes succeed.
 */
#include "model/Cholesky.h"

#include <algorithm>
#include <cmath>

namespace lumo {

bool CholeskySolve(const TMatrix& A, const floatarray& b, floatarray& x) {
    const int n = A.Rows;
    if (A.Cols != n || static_cast<int>(b.size()) != n)
        return false;
    TMatrix U(n, n);
    for (int i = 0; i < n; ++i) {
        // The pivot d is A(i,i) minus the squares of the entries above it in column i of U. For
        // example, A = [[4,2],[2,5]] gives U(0,0)=2 and U(0,1)=1, then d = 5-1 = 4 and U(1,1)=2.
        double d = A(i, i);
        for (int k = 0; k < i; ++k)
            d -= U(k, i) * U(k, i);
        // The pivot of a singular system comes out as rounding noise proportional to the
        // diagonal entry, not as an exact zero.
        if (d <= FloatEpsilon * std::max(1.0, std::fabs(A(i, i))))
            return false;
        U(i, i) = std::sqrt(d);
        for (int j = i + 1; j < n; ++j) {
            double s = A(i, j);
            for (int k = 0; k < i; ++k)
                s -= U(k, j) * U(k, i);
            U(i, j) = s / U(i, i);
        }
    }
    floatarray y(n);
    for (int i = 0; i < n; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k)
            s -= U(k, i) * y[k];
        y[i] = s / U(i, i);
    }
    floatarray w(n);
    for (int i = n - 1; i >= 0; --i) {
        double s = y[i];
        for (int k = i + 1; k < n; ++k)
            s -= U(i, k) * w[k];
        w[i] = s / U(i, i);
    }
    x = std::move(w);
    return true;
}

} // namespace lumo

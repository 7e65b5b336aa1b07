#pragma once
// Solution of symmetric positive definite linear systems by Cholesky decomposition.

#include "base/Utils.h"

namespace lumo {

/// Solves A x = b for a symmetric positive definite A by the decomposition A = U'U with U upper
/// triangular, then forward substitution U'y = b and back substitution U x = y. Only the upper
/// triangle of A (i <= j) is read. Returns false and leaves x unchanged when A is singular or not
/// positive definite: a pivot is negative or zero within FloatEpsilon relative to its diagonal
/// entry (at least FloatEpsilon absolutely), so that rounding cannot hide a singular system.
bool CholeskySolve(const TMatrix& A, const floatarray& b, floatarray& x);

} // namespace lumo

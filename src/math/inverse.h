// Inversion of a 4x4 matrix (f44 layout).
#pragma once

namespace clib {

// Gauss-Jordan elimination with partial pivoting; each division and each elimination product
// is taken in double and rounded to float. Returns false when a pivot is zero: out then
// holds the partial result. source and out may be the same array.
bool invert_f44(const float source[4][4], float out[4][4]);

}  // namespace clib

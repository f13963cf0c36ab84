// The ease-in/ease-out curve every frame-by-frame interpolation of a chain node follows: from 0
// at the node's start to the full difference D at its end, a symmetric power curve.
#pragma once

namespace clib::nodes {

// The share of D reached e frames into a node of `total` frames, per component (x, y, z, and w
// when four is set), written to out (3 or 4 floats; out may be d):
//
//   u = e / total:  D * 1/2 (2u)^k  in the first half,  D * (1 - 1/2 (2(1 - u))^k)  after it,
//
// in single precision: half = total / 2 (integer division), rate = D / total, h = D / 2, and
// the power by repeated squaring (a negative k gives the reciprocal). The second half starts
// at e = half, so an odd total (odd = total is odd) already uses it at e = half.
//
// Without four, a D whose x, y and z are all 0 gives zeros at once. Frames outside the node
// hold its ends: e < 0 gives zeros, e > total gives D, and a total of 0 or below (a node
// without frames) gives D from e = 0 on.
void ease_in_out_delta(const float* d, int e, int total, bool odd, bool four, int exponent,
                       float* out);

// base^exponent by repeated squaring in single precision; a negative exponent gives the
// reciprocal of the positive power.
float integer_power(float base, int exponent);

}  // namespace clib::nodes

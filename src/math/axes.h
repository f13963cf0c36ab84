// Matrices made from axis vectors (rows 0-2 the x, y, z axes, row 3 of an m the location).
#pragma once

#include "math/matrix.h"
#include "math/vector.h"

namespace clib {

// Rows a, b, c, not normalised. A zero axis is first replaced by the cross product of the
// other two (a = b x c, then b = c x a, then c = a x b, each with the axes as updated so far);
// the caller's vectors receive the filled axes.
m3 m3_from_axes(卍Vector& a, 卍Vector& b, 卍Vector& c);

// A frame made from two axes and the location. The first zero axis of a, b, c is rebuilt
// from the other two and one more axis is rebuilt so that all three are perpendicular:
//   a zero: b, then a = b x c, then b = c x a, or c = a x b when axis is "Z";
//   b zero: a, then b = c x a, then c = a x b, or a = b x c when axis is "X";
//   c zero: a, then c = a x b, then a = b x c, or b = c x a when axis is "Y".
// Every axis named in a branch is made unit; the one it leaves alone keeps its length. With no
// zero axis the three are taken as given. Row 3 is (loc, 1), or (0, 0, 0, 1) for a zero loc.
// a, b, c receive the axes as written into the matrix. A null axis text is the empty one.
m frame_from_axes(卍Vector& a, 卍Vector& b, 卍Vector& c, const 卍Vector& loc, const char* axis);

}  // namespace clib

// Rotation matrices of Euler angles (radians, X then Y then Z) and the row-matrix products of
// object placement, in the layout of Object.obmat: rows 0-2 the axes, row 3 the translation,
// a point p carried to p[0]*X[0] + p[1]*X[1] + p[2]*X[2] + X[3].
#pragma once

namespace clib::nodes {

// E(x, y, z) with single-precision sines and cosines, each product formed in double and
// stored as a float:
//   row 0: cy*cz,            cy*sz,            -sy
//   row 1: sy*sx*cz - cx*sz, sy*sx*sz + cx*cz, cy*sx
//   row 2: sy*cx*cz + sx*sz, sy*cx*sz - sx*cz, cy*cx
void euler_matrix(const float rot[3], float out[3][3]);

// out = a * b, (a*b)[i][j] = sum_k a[i][k] * b[k][j] in single precision; out may be a or b.
void multiply_4x4(const float a[4][4], const float b[4][4], float out[4][4]);

// The 3x3 part of out = the 3x3 part of a times the 3x3 part of b; the rest of out is kept.
// out may be a or b.
void multiply_3x3_into(const float a[3][3], const float b[4][4], float out[4][4]);

// p carried as a point by m.
void transform_point(const float m[4][4], const float p[3], float out[3]);

// A child's own placement: axis row i of E(rot) scaled by size[i], row 3 = (loc, 1),
// column 3 = (0, 0, 0, 1).
void placement_matrix(const float loc[3], const float rot[3], const float size[3], float out[4][4]);

}  // namespace clib::nodes

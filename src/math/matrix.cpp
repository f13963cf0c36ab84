/*
 * Moves matrices between f44 arrays and the m3 and m values, and transforms directions as row
 * vectors.
 */
#include "math/matrix.h"

m3 m3::from_f44(const float f44[4][4]) {
  m3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.v[i][j] = f44[i][j];
  return r;
}

// With d = (0, 1, 0) the result is row 1, the image of the y axis.
卍Vector m3::operator*(const 卍Vector& d) const {
  return {d.x * v[0][0] + d.y * v[1][0] + d.z * v[2][0],
          d.x * v[0][1] + d.y * v[1][1] + d.z * v[2][1],
          d.x * v[0][2] + d.y * v[1][2] + d.z * v[2][2]};
}

m m::from_f44(const float f44[4][4]) {
  m r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.v[i][j] = f44[i][j];
  return r;
}

void m::scale(float s) {
  if (s == 1.0f) return;
  // Column 3 is left alone as well.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v[i][j] *= s;
}

void m::copy_to(float f44[4][4]) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) f44[i][j] = v[i][j];
}

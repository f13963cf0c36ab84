/*
 * Builds rotation and placement matrices for row vectors and combines them. Because points
 * multiply from the left, a * b applies a first and b second. The products and the transformed
 * point are collected in a local before being copied out, which is what lets the output share
 * storage with an input.
 */
#include "nodes/euler.h"

#include <cmath>

namespace clib::nodes {

// A rotation of a quarter turn about Z alone gives row 0 close to (0, 1, 0) and row 1 close to
// (-1, 0, 0), so each row is the image of one axis.
void euler_matrix(const float rot[3], float out[3][3]) {
  const double cx = std::cos(rot[0]), sx = std::sin(rot[0]);
  const double cy = std::cos(rot[1]), sy = std::sin(rot[1]);
  const double cz = std::cos(rot[2]), sz = std::sin(rot[2]);
  out[0][0] = static_cast<float>(cy * cz);
  out[0][1] = static_cast<float>(cy * sz);
  out[0][2] = static_cast<float>(-sy);
  out[1][0] = static_cast<float>(sy * sx * cz - cx * sz);
  out[1][1] = static_cast<float>(sy * sx * sz + cx * cz);
  out[1][2] = static_cast<float>(cy * sx);
  out[2][0] = static_cast<float>(sy * cx * cz + sx * sz);
  out[2][1] = static_cast<float>(sy * cx * sz - sx * cz);
  out[2][2] = static_cast<float>(cy * cx);
}

void multiply_4x4(const float a[4][4], const float b[4][4], float out[4][4]) {
  // Writing straight into out would overwrite elements of a or b that later sums still read.
  float product[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = product[i][j];
}

void multiply_3x3_into(const float a[3][3], const float b[4][4], float out[4][4]) {
  float product[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = product[i][j];
}

void transform_point(const float m[4][4], const float p[3], float out[3]) {
  float result[3];
  // The translation row is added with weight 1, and column 3 of m is not read, so there is no
  // perspective divide.
  for (int j = 0; j < 3; ++j)
    result[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
  for (int j = 0; j < 3; ++j) out[j] = result[j];
}

void placement_matrix(const float loc[3], const float rot[3], const float size[3],
                      float out[4][4]) {
  float e[3][3];
  euler_matrix(rot, e);
  for (int i = 0; i < 3; ++i) {
    // Scaling whole rows stretches along the object's own axes, before the rotation.
    for (int j = 0; j < 3; ++j) out[i][j] = e[i][j] * size[i];
    out[i][3] = 0.0f;
  }
  for (int j = 0; j < 3; ++j) out[3][j] = loc[j];
  out[3][3] = 1.0f;
}

}  // namespace clib::nodes

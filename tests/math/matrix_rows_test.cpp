/*
 * Checks a 3x3 matrix whose rows are normalized in place and a 4x4 matrix whose axis lengths must
 * give back the size it was composed from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "math/exports.h"

namespace {

TEST(MatrixRows, NormalizeF33KeepsAZeroRowZero) {
  // The first row has length 5, so it becomes 3/5 and 4/5; dividing the zero row by its length
  // would give NaN.
  float f33[9] = {3, 0, 4, 0, 0, 0, 0, -2, 0};
  normalize_f33(f33);
  const float expected[9] = {0.6f, 0, 0.8f, 0, 0, 0, 0, -1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f33[i], expected[i]) << i;
}

TEST(MatrixRows, AxisLengthsOfARotatedScaledObjectMatrix) {
  // obmat of an object at (1, 2, 3) turned 30 degrees about (1, 1, 1) and scaled (2, 3, 4).
  const float half = static_cast<float>(std::numbers::pi / 12);
  // The components of (1, 1, 1) share sin(half) evenly, which keeps q a unit quaternion.
  const float s = std::sin(half) / std::sqrt(3.0f);
  const float loc[3] = {1, 2, 3}, q[4] = {std::cos(half), s, s, s}, size[3] = {2, 3, 4};
  float obmat[16];
  ΔΔ变f3一位f4二向f3三缩为f44四(loc, q, size, obmat);
  float scale[3];
  ΔΔ开方三轴互乘和f44一给f3二(obmat, scale);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(scale[i], size[i], 2e-6f) << i;
}

}  // namespace

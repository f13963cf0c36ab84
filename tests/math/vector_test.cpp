/*
 * Checks the vector class and the matrix helpers that work with it: arithmetic, copying,
 * normalizing with and without a guard for zero, angles, and points transformed by a matrix whose
 * rows are the axes. Most expectations compare floats exactly, so new inputs should have results
 * that float represents without rounding, or use a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "math/matrix.h"
#include "math/vector.h"

namespace {

void expect_xyz(const 卍Vector& v, float x, float y, float z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
}

TEST(Vector, ArithmeticIsComponentwise) {
  卍Vector a(1, 2, 3), b(4, -5, 6);
  expect_xyz(a + b, 5, -3, 9);
  expect_xyz(a - b, -3, 7, -3);
  expect_xyz(a * 0.5f, 0.5f, 1, 1.5f);
  expect_xyz(a / 2, 0.5f, 1, 1.5f);
  expect_xyz(cross(a, b), 27, 6, -13);
  EXPECT_EQ(dot(a, b), 12.0f);

  const float f3[3] = {1, 1, 1};
  a += f3;
  a /= 2;
  expect_xyz(a, 1, 1.5f, 2);
  a.negate();
  expect_xyz(a, -1, -1.5f, -2);
}

TEST(Vector, AssignmentCopiesTheComponentsOnly) {
  卍Vector a(1, 2, 3), b;
  b = a;
  expect_xyz(b, 1, 2, 3);
  // The pointers must refer to b's own components; copying them from a would make b read and write
  // a's values.
  EXPECT_EQ(b.px, &b.x);
  EXPECT_EQ(b.pz, &b.z);
  const 卍Vector& same = b;  // self-assignment through an alias, as a caller's copy can be
  b = same;
  expect_xyz(b, 1, 2, 3);
}

TEST(Vector, NormalizeHasNoGuard) {
  卍Vector v(3, 0, 4);
  v.normalize();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  卍Vector zero;
  zero.normalize();
  // Zero divided by its zero length is NaN in each component; unit_or_zero is the variant that
  // returns zero instead.
  EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y) && std::isnan(zero.z));
}

TEST(Vector, UnitOrZeroThreshold) {
  struct Case {
    卍Vector in;
    float length;
  };
  // 1e-35 is the bound on the squared length: 4e-18 squared is 1.6e-35, 3e-18 squared 9e-36.
  const Case cases[] = {{{3, 0, 4}, 5}, {{0, 4e-18f, 0}, 4e-18f}, {{0, 3e-18f, 0}, 0}, {{}, 0}};
  for (const Case& c : cases) {
    // A length of -1 cannot be a result, so the zero cases also prove that the length is written.
    float length = -1;
    卍Vector unit = c.in.unit_or_zero(&length);
    EXPECT_EQ(length, c.length);
    if (c.length == 0) {
      expect_xyz(unit, 0, 0, 0);
    } else {
      EXPECT_NEAR(unit.length(), 1.0f, 1e-6f);
      EXPECT_EQ(unit.x, c.in.x / c.length);
    }
  }
}

TEST(Vector, AngleTo) {
  EXPECT_FLOAT_EQ(卍Vector(2, 0, 0).angle_to(卍Vector(0, 0, 5)),
                  static_cast<float>(std::numbers::pi / 2));
  EXPECT_FLOAT_EQ(卍Vector(1, 0, 0).angle_to(卍Vector(-3, 0, 0)),
                  static_cast<float>(std::numbers::pi));
}

TEST(Vector, TransformPointUsesRowsAsAxes) {
  // Axes x -> (0, 1, 0), y -> (-2, 0, 0), z -> (0, 0, 3), location (10, 20, 30).
  const float matrix[16] = {0, 1, 0, 0, -2, 0, 0, 0, 0, 0, 3, 0, 10, 20, 30, 1};
  // 1 * (0, 1, 0) + 2 * (-2, 0, 0) + 3 * (0, 0, 3) is (-4, 1, 9); the location then gives (6, 21,
  // 39). The 3x3 rotation below stops before the location.
  expect_xyz(transform_point(matrix, 卍Vector(1, 2, 3)), 6, 21, 39);
  m3 rotation = m3::from_f44(as_f44(matrix));
  expect_xyz(rotation * 卍Vector(1, 2, 3), -4, 1, 9);
}

TEST(Matrix, ScaleLeavesTranslationAlone) {
  const float f44[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  m matrix = m::from_f44(f44);
  matrix.scale(2);
  // Only the upper left 3x3 doubles, as 11 to 22 here; the fourth column and the fourth row stay.
  EXPECT_EQ(matrix.v[0][0], 2);
  EXPECT_EQ(matrix.v[2][2], 22);
  EXPECT_EQ(matrix.v[0][3], 4);
  EXPECT_EQ(matrix.v[3][0], 13);
  EXPECT_EQ(matrix.v[3][3], 16);
}

}  // namespace

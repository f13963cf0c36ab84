#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "math/exports.h"

namespace {

using F44 = std::array<float, 16>;

const F44 identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(Inverse, Cases) {
  struct Case {
    const char* name;
    F44 matrix;
    int result;
    F44 inverse;
  };
  const Case cases[] = {
      // Row 3 is never chosen as pivot while the translation is below 1: the inverse is exact.
      {"short translation",
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, -0.75f, 1, 1},
       1,
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5f, 0.75f, -1, 1}},
      // Rows swapped to find the pivot: x and y exchanged, scaled by 2 and 4.
      {"permutation",
       {0, 2, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       1,
       {0, 0.25f, 0, 0, 0.5f, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      // Column 0 is zero: no pivot for the first column, out is still the identity.
      {"first column zero", {0, 1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0, 7, 8, 1}, 0, identity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F44 out;
    out.fill(-9);
    EXPECT_EQ(ΔΔ反转f44一为f44二(c.matrix.data(), out.data()), c.result);
    EXPECT_EQ(out, c.inverse);
  }
}

TEST(Inverse, LongTranslationPivotsOnRowThree) {
  // Column 0's largest element is the 5 of row 3, so the elimination rounds: the negated
  // translation comes back within a few units in the last place.
  const F44 matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -6, 7, 1};
  F44 out;
  EXPECT_EQ(ΔΔ反转f44一为f44二(matrix.data(), out.data()), 1);
  const F44 expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, 6, -7, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
  EXPECT_EQ(out[12], -5.00000048f);
}

TEST(Inverse, SingularAfterEliminationLeavesThePartialResult) {
  // Row 1 is twice row 0: column 1 has no pivot once column 0 is eliminated.
  const F44 matrix = {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  F44 out;
  EXPECT_EQ(ΔΔ反转f44一为f44二(matrix.data(), out.data()), 0);
  EXPECT_NE(out, identity);
}

TEST(Inverse, InPlace) {
  F44 matrix = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 1, 1, 1};
  EXPECT_EQ(ΔΔ反转f44一为f44二(matrix.data(), matrix.data()), 1);
  EXPECT_EQ(matrix,
            (F44{0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.25f, -0.125f, 1}));
}

// Inverse times matrix is the identity for matrices far from singular: a random rotation-like
// part scaled within [0.5, 2] per axis, plus a translation.
TEST(Inverse, PropertyInverseTimesMatrixIsIdentity) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> unit(-1, 1), scale(0.5f, 2), offset(-100, 100);
  for (int trial = 0; trial < 2000; ++trial) {
    float q[4] = {unit(random), unit(random), unit(random), unit(random)};
    normalize_q(q);
    const float loc[3] = {offset(random), offset(random), offset(random)};
    const float size[3] = {scale(random), scale(random), scale(random)};
    F44 matrix, inverse;
    ΔΔ变f3一位f4二向f3三缩为f44四(loc, q, size, matrix.data());
    for (int i = 0; i < 3; ++i) matrix[4 * i + (trial % 3)] += 0.3f * unit(random);  // shear
    ASSERT_EQ(ΔΔ反转f44一为f44二(matrix.data(), inverse.data()), 1);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        // Single-precision rounding relative to the magnitudes that meet in each sum.
        double sum = 0, magnitude = 0;
        for (int k = 0; k < 4; ++k) {
          sum += double(inverse[4 * i + k]) * matrix[4 * k + j];
          magnitude += std::fabs(double(inverse[4 * i + k]) * matrix[4 * k + j]);
        }
        ASSERT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-5 * (1 + magnitude)) << trial << " " << i << j;
      }
    }
  }
}

}  // namespace

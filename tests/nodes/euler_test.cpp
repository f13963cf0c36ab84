/*
 * Checks euler_matrix in two ways: bit for bit against a written-out table of sine and cosine
 * products, and with quarter turns whose axis images are known in advance. Both read the result by
 * rows, so row i is the image of axis i.
 */
#include "nodes/euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

using clib::nodes::euler_matrix;

TEST(EulerMatrix, IsTheTableWithFloatSinesAndDoubleProducts) {
  std::mt19937 random(7);
  // The range passes a full turn (about 6.28) on both sides, and the fixed seed repeats the same
  // angles on each run.
  std::uniform_real_distribution<float> angle(-7.0f, 7.0f);
  for (int round = 0; round < 200; ++round) {
    const float rot[3] = {angle(random), angle(random), angle(random)};
    const float fcx = std::cos(rot[0]), fsx = std::sin(rot[0]);
    const float fcy = std::cos(rot[1]), fsy = std::sin(rot[1]);
    const float fcz = std::cos(rot[2]), fsz = std::sin(rot[2]);
    // The sines are already rounded to float here; widening them makes the products run in double,
    // with one rounding back to float at the comparison. Sines taken in double could differ in the
    // last bit and fail ASSERT_EQ.
    const double cx = fcx, sx = fsx, cy = fcy, sy = fsy, cz = fcz, sz = fsz;
    const double expected[3][3] = {
        {cy * cz, cy * sz, -sy},
        {sy * sx * cz - cx * sz, sy * sx * sz + cx * cz, cy * sx},
        {sy * cx * cz + sx * sz, sy * cx * sz - sx * cz, cy * cx},
    };
    float e[3][3];
    euler_matrix(rot, e);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) ASSERT_EQ(e[i][j], static_cast<float>(expected[i][j]));
  }
}

TEST(EulerMatrix, QuarterTurnsCarryTheAxesAsBlenderDoes) {
  const float half_pi = static_cast<float>(std::numbers::pi / 2);
  struct Case {
    float rot[3];
    float row0[3];  // the image of the x axis
    float row1[3];  // the image of the y axis
  } cases[] = {
      {{0, 0, half_pi}, {0, 1, 0}, {-1, 0, 0}},
      {{half_pi, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, half_pi, 0}, {0, 0, -1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    float e[3][3];
    euler_matrix(c.rot, e);
    for (int j = 0; j < 3; ++j) {
      // half_pi is a rounded float, so its cosine is tiny but not zero and an exact comparison
      // would fail.
      EXPECT_NEAR(e[0][j], c.row0[j], 1e-6f);
      EXPECT_NEAR(e[1][j], c.row1[j], 1e-6f);
    }
  }
}

}  // namespace

/*
 * Checks the arithmetic on three-float vectors, each result going to an output array or back into
 * the input. The inputs are chosen so that the results are exact in float and can be compared for
 * equality.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "math/exports.h"

namespace {

using F3 = std::array<float, 3>;

TEST(F3Arithmetic, BinaryOperations) {
  struct Case {
    const char* name;
    void (*op)(const float*, const float*, float*);
    F3 expected;
  };
  // The first component of the cross product is 2 * 6.5 - 3 * -5 = 28.
  const F3 a = {1, 2, 3}, b = {4, -5, 6.5f};
  const Case cases[] = {
      {"minus", f3一f3_f3, {-3, 7, -3.5f}},
      {"plus", f3十f3_f3, {5, -3, 9.5f}},
      {"midpoint", f3十f3Ξ2_f3, {2.5f, -1.5f, 4.75f}},
      {"cross", f3Γf3_f3, {28, 5.5f, -13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F3 out = {};
    c.op(a.data(), b.data(), out.data());
    EXPECT_EQ(out, c.expected);
  }
}

// Each call works on the result of the one before, so the order matters: (1, 2, 3) becomes (0, 1,
// 2), then (0.5, 1, 1.5), then (-1, -2, -3).
TEST(F3Arithmetic, OutputMayBeAnInput) {
  F3 a = {1, 2, 3};
  const F3 b = {1, 1, 1};
  f3一f3_f3(a.data(), b.data(), a.data());
  EXPECT_EQ(a, (F3{0, 1, 2}));
  f3十f3Ξ2_f3(a.data(), b.data(), a.data());
  EXPECT_EQ(a, (F3{0.5f, 1, 1.5f}));
  fΧf3_(-2, a.data());
  EXPECT_EQ(a, (F3{-1, -2, -3}));
}

// Floats near 1e8 are 8 apart, so converting before subtracting would lose the 1.5.
TEST(F3Arithmetic, DoubleDifferenceIsTakenBeforeRounding) {
  // Both points round to the same floats; their difference in double does not vanish.
  const double a[3] = {1.0 + 1e-9, 1e8 + 1.5, -2.0}, b[3] = {1.0, 1e8, 0.25};
  float out[3] = {};
  d3一d3_f3(a, b, out);
  EXPECT_EQ(out[0], static_cast<float>(a[0] - b[0]));
  EXPECT_EQ(out[1], 1.5f);
  EXPECT_EQ(out[2], -2.25f);
}

TEST(F3Arithmetic, Distances) {
  // The differences are 2, 3 and 6: 4 + 9 + 36 = 49, whose root is 7.
  const F3 a = {1, 2, 3}, b = {3, 5, 9};
  EXPECT_EQ(f__f3乛f3(a.data(), b.data()), 7.0f);
  EXPECT_EQ(fΔΔ求两点对角线长(a.data(), b.data()), 7.0f);
}

}  // namespace

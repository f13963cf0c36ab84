/*
 * Checks the easing of a difference vector over a node's frames, and the integer power tested
 * beside it. One helper eases a single x component and passes the parity of the frame count, which
 * the callee takes as an argument. Output arrays start with values that no case expects, so a
 * component left unwritten fails the comparison.
 */
#include "nodes/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using clib::nodes::ease_in_out_delta;
using clib::nodes::integer_power;

float eased_x(float d, int e, int total, int exponent) {
  const float difference[3] = {d, 0.0f, 0.0f};
  float out[3] = {-1, -1, -1};
  ease_in_out_delta(difference, e, total, total % 2 != 0, false, exponent, out);
  return out[0];
}

struct Table {
  int total;
  int exponent;
  std::vector<float> values;  // for e = 0 .. total
};

TEST(Ease, FollowsThePowerCurveOfTheExponent) {
  const Table tables[] = {
      {10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {10, 2, {0, 0.2f, 0.8f, 1.8f, 3.2f, 5, 6.8f, 8.2f, 9.2f, 9.8f, 10}},
      {10, 3, {0, 0.04f, 0.32f, 1.08f, 2.56f, 5, 7.44f, 8.92f, 9.68f, 9.96f, 10}},
      // Odd total: the second half's formula already holds at e = total / 2 = 2.
      {5, 2, {0, 0.8f, 2.8f, 6.8f, 9.2f, 10}},
      {7, 1, {0, 10 / 7.0f, 20 / 7.0f, 30 / 7.0f, 40 / 7.0f, 50 / 7.0f, 60 / 7.0f, 10}},
  };
  for (const Table& table : tables) {
    // Runs from 0 to total inclusive, so both ends and the switch between the two half curves are
    // covered. For total 5 and exponent 2, e = 2 gives 10 * (1 - 0.5 * 1.2^2) = 2.8, where the
    // first half's formula would give 3.2.
    for (int e = 0; e <= table.total; ++e) {
      SCOPED_TRACE(testing::Message()
                   << "total " << table.total << " exponent " << table.exponent << " e " << e);
      EXPECT_NEAR(eased_x(10, e, table.total, table.exponent), table.values[e], 2e-5f);
    }
  }
}

TEST(Ease, EveryComponentEasesOnItsOwnAndWJoinsWithFour) {
  const float difference[4] = {10, -20, 0, 4};
  float out[4] = {-1, -1, -1, -1};
  // With e = 3 of 10 and exponent 2 the share is 0.5 * (2 * 3 / 10)^2 = 0.18, so 10, -20 and 4
  // become 1.8, -3.6 and 0.72.
  ease_in_out_delta(difference, 3, 10, false, true, 2, out);
  EXPECT_FLOAT_EQ(out[0], 1.8f);
  EXPECT_FLOAT_EQ(out[1], -3.6f);
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_FLOAT_EQ(out[3], 0.72f);

  float three[4] = {-1, -1, -1, -7};
  ease_in_out_delta(difference, 3, 10, false, false, 2, three);
  EXPECT_EQ(three[3], -7.0f) << "three components write three floats";
}

TEST(Ease, ZeroDifferenceGivesZerosAtOnce) {
  const float difference[3] = {0, 0, 0};
  float out[3] = {-1, -1, -1};
  ease_in_out_delta(difference, 3, 10, false, false, -2, out);  // no 1/0 of the power
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.0f);
}

TEST(Ease, FramesOutsideTheNodeHoldItsEnds) {
  struct Case {
    int e, total;
    float expected;
  } cases[] = {
      {-1, 10, 0},   {-1000, 10, 0}, {11, 10, 10},
      {500, 10, 10}, {0, 0, 10},  // a node of no frames gives its end value, never 0 / 0
      {3, 0, 10},    {1, -4, 10},    {-2, 0, 0},  // before any node, even one without frames, the
                                                  // start holds
  };
  // The case e = -2 with total 0 fixes the order of the tests: a negative e must be handled before
  // an empty node, or the end value 10 would come out instead of 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "e " << c.e << " total " << c.total);
    const float value = eased_x(10, c.e, c.total, 2);
    EXPECT_FALSE(std::isnan(value));
    EXPECT_EQ(value, c.expected);
  }
}

TEST(Ease, IntegerPowerSquaresInSinglePrecision) {
  // INT32_MIN has no positive counterpart in 32 bits, so negating it as an int would overflow.
  struct Case {
    float base;
    int exponent;
    float expected;
  } cases[] = {
      {2, 0, 1},      {2, 1, 2},    {2, 10, 1024},     {0.5f, 3, 0.125f},
      {2, -2, 0.25f}, {-3, 3, -27}, {1, INT32_MIN, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(integer_power(c.base, c.exponent), c.expected);
  // Repeated squaring: 1.1^5 = 1.1 * (1.1^2)^2, each product rounded to float.
  const float square = 1.1f * 1.1f;
  EXPECT_EQ(integer_power(1.1f, 5), 1.1f * (square * square));
}

}  // namespace

/*
 * Checks plane geometry that works on x and y: the circle through three points, the angle at a
 * corner, the distance of two points and a direction turned by an arc. The circle and arc tests
 * run tables of cases, each under its own console capture, because the printed text is part of the
 * expected result. Where no circle is found, the output array must keep the values it had before
 * the call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "frame/console.h"
#include "math/exports.h"
#include "support/console_bytes.h"

namespace {

using F3 = std::array<float, 3>;

const float pi = static_cast<float>(std::numbers::pi);

using clib::test::gbk;

TEST(Circle, ThroughThreePoints) {
  struct Case {
    const char* name;
    F3 p1, p2, p3;
    bool found;
    // Centre x, centre y and radius, in that order.
    F3 circle;
    const char* message;
  };
  const F3 untouched = {-9, -9, -9};
  const Case cases[] = {
      {"unit circle", {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, true, {0, 0, 1}, ""},
      {"shifted", {4, 3, 9}, {1, 6, 9}, {-2, 3, 9}, true, {1, 3, 3}, ""},
      {"collinear", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, false, untouched, "三点不构成圆\n"},
      {"all at one y", {0, 2, 0}, {1, 2, 0}, {5, 2, 0}, false, untouched, ""},
      // One pair shares its y: the circle exists unless the points are collinear.
      {"p1 p2 share y", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, true, {1, 0, 1}, ""},
      {"p2 p3 share y", {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, true, {1, 0, 1}, ""},
      {"p1 on p2", {3, 0, 0}, {3, 0, 0}, {1, 1, 0}, false, untouched, "三点不构成圆\n"},
      {"p3 on p2", {1, 1, 0}, {3, 0, 0}, {3, 0, 0}, false, untouched, "三点不构成圆\n"},
      // Nearly flat: the inverse slopes are about 1e6 and differ by their rounding, yet the
      // system for the centre is singular in float.
      {"nearly flat", {0, 0, 0}, {1, 1e-6f, 0}, {4, 4e-6f, 0}, false, untouched, "三点不构成圆\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clib::console::Capture capture;
    F3 out = untouched;
    EXPECT_EQ(bΔΔ求圆心与半径坐标给f3四(c.p1.data(), c.p2.data(), c.p3.data(), out.data()),
              c.found);
    EXPECT_EQ(out, c.circle);
    EXPECT_EQ(capture.out(), gbk(c.message));
  }
}

TEST(Circle, NearlyCollinearWithinTheSlopeTolerance) {
  clib::console::Capture capture;
  // The two slopes are 1 and 1/1.001, about 0.999: not exactly collinear, but still refused.
  const F3 p1 = {0, 0, 0}, p2 = {1, 1, 0}, p3 = {2.001f, 2, 0};
  F3 out = {};
  EXPECT_FALSE(bΔΔ求圆心与半径坐标给f3四(p1.data(), p2.data(), p3.data(), out.data()));
  EXPECT_EQ(capture.out(), gbk("三点不构成圆\n"));
}

TEST(Plane, AngleAtTheThirdPoint) {
  // The z values 5 and -5 would open the angle to about 164 degrees if they counted; a right angle
  // shows that they do not.
  const F3 p1 = {1, 0, 5}, p2 = {0, 1, -5}, p3 = {0, 0, 0};
  EXPECT_NEAR(fΔΔ知三点求对角弧(p1.data(), p2.data(), p3.data()), pi / 2, 1e-6f);
  const F3 q1 = {2, 0, 0}, q2 = {1, std::sqrt(3.0f), 0};
  EXPECT_NEAR(fΔΔ知三点求对角弧(q1.data(), q2.data(), p3.data()), pi / 3, 1e-6f);
  // The corner coincides with the first point, so one side has no length and no angle is defined.
  EXPECT_TRUE(std::isnan(fΔΔ知三点求对角弧(p1.data(), p2.data(), p1.data())));
}

TEST(Plane, DistanceReadsXAndYOnly) {
  // With z the distance would be about 18.7 instead of 5.
  const F3 a = {0, 0, 9}, b = {3, -4, -9};
  EXPECT_EQ(fΔΔ求两点UV长(a.data(), b.data()), 5.0f);
}

TEST(Plane, AddedOrSubtractedArc) {
  struct Case {
    const char* name;
    std::array<float, 2> p, centre;
    float angle;
    bool add;
    float expected;
    const char* trace;
  };
  // Starting direction plus arc, less whole turns: down is 1.5 pi, so adding 3 pi gives 4.5 pi,
  // and two turns less leave pi / 2. A negative difference is not brought back into the turn.
  const Case cases[] = {
      {"up, added", {0, 1}, {0, 0}, 0.5f, true, pi / 2 + 0.5f, ""},
      {"up, subtracted", {0, 1}, {0, 0}, 0.5f, false, pi / 2 - 0.5f, ""},
      {"around the centre", {3, 5}, {3, 3}, 0.5f, true, pi / 2 + 0.5f, ""},
      {"down, added", {0, -1}, {0, 0}, 0.5f, true, 1.5f * pi + 0.5f, "y<=0\n"},
      {"wraps past a turn", {0, -1}, {0, 0}, pi, true, pi / 2, "y<=0\n"},
      {"past two turns", {0, -1}, {0, 0}, 3 * pi, true, pi / 2, "y<=0\n"},
      {"subtracted past zero stays negative", {1, 0}, {0, 0}, 0.5f, false, -0.5f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clib::console::Capture capture;
    EXPECT_NEAR(fΔΔ求加弧正真(c.p.data(), c.centre.data(), c.angle, c.add), c.expected, 2e-6f);
    EXPECT_EQ(capture.out(), gbk(c.trace));
  }
}

}  // namespace

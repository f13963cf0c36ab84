#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "frame/console.h"
#include "math/exports.h"
#include "support/console_bytes.h"

namespace {

using F4 = std::array<float, 4>;
using F33 = std::array<float, 9>;

const F33 identity33 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(Quaternion, DotAndScale) {
  F4 a = {1, 2, 3, 4};
  const F4 b = {-1, 0.5f, 2, 0.25f};
  EXPECT_EQ(fΔΔ四轴互相乘和f4一f4二(a.data(), b.data()), 7.0f);
  ΔΔ积各轴f一给f4二(-2, a.data());
  EXPECT_EQ(a, (F4{-2, -4, -6, -8}));
}

TEST(Quaternion, NormalizeReturnsTheFormerLength) {
  F4 q = {0, 3, 0, 4};
  EXPECT_EQ(normalize_q(q.data()), 5.0f);
  EXPECT_FLOAT_EQ(q[1], 0.6f);
  EXPECT_FLOAT_EQ(q[3], 0.8f);

  F4 zero = {0, 0, 0, 0};
  EXPECT_EQ(normalize_q(zero.data()), 0.0f);
  EXPECT_EQ(zero, (F4{0, 1, 0, 0}));
}

TEST(Quaternion, FromRotationByBranch) {
  struct Case {
    const char* name;
    F33 matrix;
    F4 expected;
  };
  const Case cases[] = {
      {"identity, trace", identity33, {1, 0, 0, 0}},
      {"identity scaled by 3", {3, 0, 0, 0, 3, 0, 0, 0, 3}, {1, 0, 0, 0}},
      {"half turn about x", {1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 1, 0, 0}},
      {"half turn about y", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 1, 0}},
      {"half turn about z, scaled", {-2, 0, 0, 0, -5, 0, 0, 0, 0.5f}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F4 q;
    q.fill(-9);
    ΔΔ变f33一为f4二向(c.matrix.data(), q.data());
    EXPECT_EQ(q, c.expected);

    float f44[16] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) f44[4 * i + j] = c.matrix[3 * i + j];
    f44[15] = 1;
    f44[12] = 40;
    q.fill(-9);
    ΔΔ变f44一为f4二向(f44, q.data());
    EXPECT_EQ(q, c.expected);
  }
}

// Just short of a half turn the trace test fails and w comes from the large-diagonal branches,
// whose sign of w is the opposite of the trace branch's for x and z (the same for y).
TEST(Quaternion, NearHalfTurnBranchSigns) {
  const double w = 1e-4, x = std::sqrt(1 - w * w);
  struct Case {
    const char* name;
    F4 q;
    float expected_w;
  };
  const Case cases[] = {
      {"about x", {float(w), float(x), 0, 0}, -float(w)},
      {"about y", {float(w), 0, float(x), 0}, float(w)},
      {"about z", {float(w), 0, 0, float(x)}, -float(w)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F33 matrix;
    ΔΔ转f4_f33(c.q.data(), matrix.data());
    F4 q;
    ΔΔ变f33一为f4二向(matrix.data(), q.data());
    EXPECT_NEAR(q[0], c.expected_w, 2e-6);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(q[i], c.q[i], 1e-6) << i;
  }
}

TEST(Quaternion, ToRotation) {
  const float h = static_cast<float>(std::sqrt(0.5));
  struct Case {
    const char* name;
    F4 q;
    F33 expected;
  };
  const Case cases[] = {
      {"identity", {1, 0, 0, 0}, identity33},
      {"quarter turn about z", {h, 0, 0, h}, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
      {"quarter turn about x", {h, h, 0, 0}, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {"half turn about y", {0, 0, 1, 0}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F33 matrix;
    ΔΔ转f4_f33(c.q.data(), matrix.data());
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(matrix[i], c.expected[i], 1e-7f) << i;
  }
}

TEST(Quaternion, ToRotationWarnsAboutNonUnitQuaternions) {
  struct Case {
    const char* name;
    F4 q;
    const char* warning;
  };
  const Case cases[] = {
      {"length 2",
       {2, 0, 0, 0},
       "Warning! ΔΔ变f4_f33() called with non-normalized: size 4.00000000 *** report a bug ***\n"},
      {"zero", {0, 0, 0, 0}, ""},
      {"unit", {0, 0.6f, 0.8f, 0}, ""},
      {"within tolerance", {1.00004f, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clib::console::Capture capture;
    F33 checked, unchecked;
    ΔΔ变f4_f33(c.q.data(), checked.data());
    EXPECT_EQ(capture.err(), clib::test::gbk(c.warning));
    capture.clear();
    ΔΔ转f4_f33(c.q.data(), unchecked.data());
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(checked, unchecked);
    EXPECT_EQ(capture.out(), "");
  }
  F33 matrix;
  clib::console::Capture capture;
  ΔΔ变f4_f33(F4{2, 0, 0, 0}.data(), matrix.data());
  EXPECT_EQ(matrix, identity33);
}

// Matrix to quaternion and back returns the same rotation, the quaternion up to its sign.
// Rotations close to a half turn (small w) are left to the branch tables above: there the
// trace test decides on rounding noise.
TEST(Quaternion, PropertyRoundTrip) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  int checked = 0;
  while (checked < 3000) {
    F4 q = {unit(random), unit(random), unit(random), unit(random)};
    if (normalize_q(q.data()) < 0.1f || std::fabs(q[0]) < 0.05f) continue;
    ++checked;
    F33 matrix;
    ΔΔ转f4_f33(q.data(), matrix.data());
    F4 back;
    ΔΔ变f33一为f4二向(matrix.data(), back.data());
    float sign = back[0] * q[0] + back[1] * q[1] + back[2] * q[2] + back[3] * q[3] < 0 ? -1 : 1;
    // The trace branch divides by 4w, which scales the rounding of the matrix by 1/w.
    float tolerance = 1e-6f + 2e-7f / std::fabs(q[0]);
    for (int i = 0; i < 4; ++i) ASSERT_NEAR(sign * back[i], q[i], tolerance) << checked << i;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "frame/console.h"
#include "math/exports.h"
#include "support/console_bytes.h"

namespace {

using F4 = std::array<float, 4>;
using F33 = std::array<float, 9>;

const F33 identity33 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The sign that brings a back onto b (q and -q are one rotation).
float quat_sign(const F4& a, const F4& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0 ? -1.0f : 1.0f;
}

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

// Just short of a half turn the large-diagonal branches compute w; its sign follows the trace
// branch's convention, so the rotation comes back as it went in, not turning the other way.
TEST(Quaternion, NearHalfTurnKeepsTheSenseOfTheRotation) {
  const double w = 1e-4, x = std::sqrt(1 - w * w);
  const F4 cases[] = {
      {float(w), float(x), 0, 0},
      {float(w), 0, float(x), 0},
      {float(w), 0, 0, float(x)},
      {float(-w), float(x), 0, 0},
  };
  for (const F4& in : cases) {
    SCOPED_TRACE(testing::Message() << in[0] << " " << in[1] << " " << in[2] << " " << in[3]);
    F33 matrix;
    ΔΔ转f4_f33(in.data(), matrix.data());
    F4 q;
    ΔΔ变f33一为f4二向(matrix.data(), q.data());
    const float sign = q[1] * in[1] + q[2] * in[2] + q[3] * in[3] < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(sign * q[i], in[i], 2e-6) << i;
  }
}

// The conversion as first written: the trace test against the float epsilon, then the largest
// diagonal element, with w of the x and z branches of the opposite sign. Where the trace
// branch is well conditioned (w the largest component) the library must give the same bits.
F4 literal_from_rotation(const F33& m) {
  float r[3][3];
  for (int i = 0; i < 3; ++i) {
    const float* row = &m[3 * i];
    const float length = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    for (int j = 0; j < 3; ++j) r[i][j] = length != 0 ? row[j] / length : 0;
  }
  F4 q;
  double trace = 0.25 * static_cast<double>(1.0f + r[0][0] + r[1][1] + r[2][2]);
  if (trace > 1.1920928955078125e-7) {
    double s = std::sqrt(trace);
    q[0] = static_cast<float>(s);
    s = 1.0 / (4.0 * s);
    q[1] = static_cast<float>((r[1][2] - r[2][1]) * s);
    q[2] = static_cast<float>((r[2][0] - r[0][2]) * s);
    q[3] = static_cast<float>((r[0][1] - r[1][0]) * s);
  } else {
    q = {0, 0, 0, 0};  // the other branches are not compared
  }
  normalize_q(q.data());
  return q;
}

TEST(Quaternion, WellConditionedTraceBranchKeepsItsBits) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1, 1);
  int checked = 0;
  while (checked < 5000) {
    F4 q = {unit(random), unit(random), unit(random), unit(random)};
    if (normalize_q(q.data()) < 0.1f) continue;
    if (std::fabs(q[0]) < std::max({std::fabs(q[1]), std::fabs(q[2]), std::fabs(q[3])}) + 0.01f)
      continue;
    ++checked;
    F33 matrix;
    ΔΔ转f4_f33(q.data(), matrix.data());
    for (float scale : {1.0f, 2.5f}) {
      F33 scaled = matrix;
      for (float& v : scaled) v *= scale;
      F4 got;
      ΔΔ变f33一为f4二向(scaled.data(), got.data());
      const F4 expected = literal_from_rotation(scaled);
      for (int i = 0; i < 4; ++i)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(expected[i]))
            << checked << " " << i;
    }
  }
}

// Half turns and near half turns whose diagonal carries the rounding that products of matrices
// leave: a diagonal element a few units in the last place off, so that the trace lands just
// above the float epsilon. The rotation must come back (the quaternion up to its sign).
TEST(Quaternion, HalfTurnsWithRoundedDiagonalsComeBack) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::uniform_int_distribution<int> ulps(0, 4);
  int checked = 0;
  while (checked < 3000) {
    F4 axis = {0, unit(random), unit(random), unit(random)};
    if (normalize_q(axis.data()) < 0.1f) continue;
    const float w = checked % 3 == 0 ? 0.0f : unit(random) * 1e-3f;
    F4 q = {w, axis[1], axis[2], axis[3]};
    normalize_q(q.data());
    F33 matrix;
    ΔΔ转f4_f33(q.data(), matrix.data());
    for (int d : {0, 4, 8}) {
      for (int n = ulps(random); n > 0; --n) matrix[d] = std::nextafter(matrix[d], 2.0f);
    }
    ++checked;
    F4 back;
    ΔΔ变f33一为f4二向(matrix.data(), back.data());
    const float sign = quat_sign(back, q);
    for (int i = 0; i < 4; ++i) ASSERT_NEAR(sign * back[i], q[i], 2e-5f) << checked << " " << i;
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

// Matrix to quaternion and back returns the same rotation, the quaternion up to its sign, for
// every rotation, half turns included.
TEST(Quaternion, PropertyRoundTrip) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  int checked = 0;
  while (checked < 3000) {
    F4 q = {unit(random), unit(random), unit(random), unit(random)};
    if (normalize_q(q.data()) < 0.1f) continue;
    ++checked;
    F33 matrix;
    ΔΔ转f4_f33(q.data(), matrix.data());
    F4 back;
    ΔΔ变f33一为f4二向(matrix.data(), back.data());
    const float sign = quat_sign(back, q);
    for (int i = 0; i < 4; ++i) ASSERT_NEAR(sign * back[i], q[i], 2e-6f) << checked << i;
  }
}

}  // namespace

/*
 * Checks the composition of a location, a quaternion and a size into one 4x4 matrix. Rows 0 to 2
 * hold the turned and scaled axes, row 3 holds the location, and column 3 is 0, 0, 0, 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "frame/console.h"
#include "math/exports.h"
#include "support/console_bytes.h"

namespace {

using F44 = std::array<float, 16>;

TEST(LocRotSize, Cases) {
  // Cosine and sine of 45 degrees: a quaternion holds half the angle, so this makes a quarter
  // turn.
  const float h = static_cast<float>(std::sqrt(0.5));
  struct Case {
    const char* name;
    std::array<float, 3> loc;
    // The scalar part comes first: {1, 0, 0, 0} is no rotation.
    std::array<float, 4> q;
    std::array<float, 3> size;
    F44 expected;
  };
  const Case cases[] = {
      {"no rotation",
       {1, 2, 3},
       {1, 0, 0, 0},
       {2, 3, 4},
       {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}},
      // Each axis row is scaled by its own size: the object's x axis, turned onto the world
      // y axis, is twice as long.
      {"quarter turn about z, size along x",
       {0, 0, 0},
       {h, 0, 0, h},
       {2, 1, 1},
       {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"quarter turn about x, size along z",
       {-1, 0, 5},
       {h, h, 0, 0},
       {1, 1, 3},
       {1, 0, 0, 0, 0, 0, 1, 0, 0, -3, 0, 0, -1, 0, 5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F44 out;
    out.fill(-9);
    ΔΔ变f3一位f4二向f3三缩为f44四(c.loc.data(), c.q.data(), c.size.data(), out.data());
    // h is rounded, so terms that should cancel may leave a tiny remainder.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(out[i], c.expected[i], 3e-7f) << i;
  }
}

// The warning reports the squared length, hence 4 for a quaternion of length 2. It goes to the
// error stream and does not stop the matrix from being written.
TEST(LocRotSize, WarnsAboutANonUnitQuaternionAndUsesItAsGiven) {
  clib::console::Capture capture;
  const float loc[3] = {0, 0, 0}, q[4] = {2, 0, 0, 0}, size[3] = {1, 1, 1};
  F44 out;
  ΔΔ变f3一位f4二向f3三缩为f44四(loc, q, size, out.data());
  EXPECT_EQ(capture.err(),
            clib::test::gbk(
                "Warning! ΔΔ变f4_f33() called with non-normalized: size 4.00000000 *** report a "
                "bug ***\n"));
  // The length 2 does not scale the axes: with x, y and z zero the result is still the identity.
  EXPECT_EQ(out, (F44{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

}  // namespace

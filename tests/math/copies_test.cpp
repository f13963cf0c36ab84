/*
 * Checks the plain float-array copies and the functions that write a fixed pattern. Targets are
 * filled beforehand with values the result does not expect, or zeroed, so an element that is
 * skipped or wrongly written shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "math/exports.h"

namespace {

TEST(Copies, CopyF33IntoF44KeepsRowAndColumnThree) {
  float f33[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  float f44[16];
  std::fill(f44, f44 + 16, -1.0f);
  // The row stride grows from 3 to 4: f33[3] = 4 lands in f44[4], and elements 3, 7, 11 and 12 to
  // 15 keep their -1.
  copy_f33_f44(f33, f44);
  const float expected[16] = {1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, -1, -1, -1, -1};
  EXPECT_TRUE(std::equal(f44, f44 + 16, expected));

  float back[9] = {};
  copy_f44_f33(f44, back);
  EXPECT_TRUE(std::equal(back, back + 9, f33));
}

TEST(Copies, WholeArrays) {
  float f44[16], out44[16] = {};
  // All values differ and are exact in float, so a misplaced element cannot pass.
  for (int i = 0; i < 16; ++i) f44[i] = static_cast<float>(i) + 0.5f;
  copy_f44_f44(f44, out44);
  EXPECT_TRUE(std::equal(f44, f44 + 16, out44));
  float out33[9] = {};
  // The longer array is just a source of nine consecutive floats here, not a 4x4 matrix.
  copy_f33_f33(f44, out33);
  EXPECT_TRUE(std::equal(out33, out33 + 9, f44));
  float out3[3] = {};
  copy_f3_f3(f44, out3);
  EXPECT_TRUE(std::equal(out3, out3 + 3, f44));
}

TEST(Copies, Constants) {
  float f3[3] = {1, 2, 3};
  ΔΔ归零f3B(f3);
  EXPECT_TRUE(std::all_of(f3, f3 + 3, [](float v) { return v == 0; }));

  float f44[16];
  std::fill(f44, f44 + 16, 7.0f);
  // This resets to the identity, unlike the three-float version above, which writes zeros.
  ΔΔ归零f44(f44);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_TRUE(std::equal(f44, f44 + 16, identity));

  const float size[3] = {2, 3, 4};
  float f33[9];
  // The 7s prove that the elements off the diagonal are cleared too.
  std::fill(f33, f33 + 9, 7.0f);
  ΔΔ赋f3一缩予f33二(size, f33);
  const float diagonal[9] = {2, 0, 0, 0, 3, 0, 0, 0, 4};
  EXPECT_TRUE(std::equal(f33, f33 + 9, diagonal));
}

}  // namespace

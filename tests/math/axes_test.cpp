/*
 * Checks the functions that build a matrix from three axes and fill in a missing one as the cross
 * product of the other two. In the vector versions a zero vector counts as missing and the
 * finished axes are written back to the caller's vectors; in the float-array version a null
 * pointer counts as missing. The 3x3 and float-array versions keep the raw cross product, while
 * the 4x4 vector version normalises axes once it has filled one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "math/exports.h"

namespace {

using Row = std::array<float, 3>;

Row row(const 卍Vector& v) {
  return {v.x, v.y, v.z};
}

// Serves both matrix types and reads three columns only, so column 3 of a 4x4 matrix needs its own
// check.
template <class Matrix>
Row row(const Matrix& matrix, int i) {
  return {matrix.v[i][0], matrix.v[i][1], matrix.v[i][2]};
}

TEST(AxesToM3, FillsTheCallersZeroAxis) {
  struct Case {
    const char* name;
    Row a, b, c;
    // A filled axis is not normalised: with b zero, c x a = (0, 0, 3) x (2, 0, 0) = (0, 6, 0). The
    // operand order keeps the axes right-handed.
    Row filled_a, filled_b, filled_c;
  };
  const Case cases[] = {
      {"a zero", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"b zero", {2, 0, 0}, {0, 0, 0}, {0, 0, 3}, {2, 0, 0}, {0, 6, 0}, {0, 0, 3}},
      {"c zero", {0, 2, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, 0, 2}},
      // b is filled from the new a: a = b x c = 0, then b = c x a = 0, then c = a x b = 0.
      {"a and b zero", {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
      {"none zero, not orthogonal",
       {1, 1, 0},
       {0, 2, 0},
       {0, 1, 1},
       {1, 1, 0},
       {0, 2, 0},
       {0, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    卍Vector a(k.a.data()), b(k.b.data()), c(k.c.data());
    m3 result = m3Δ两v生成m3(&a, &b, &c);
    EXPECT_EQ(row(result, 0), k.filled_a);
    EXPECT_EQ(row(result, 1), k.filled_b);
    EXPECT_EQ(row(result, 2), k.filled_c);
    // The caller's vectors must hold the same axes as the matrix, the filled one included.
    EXPECT_EQ(row(a), k.filled_a);
    EXPECT_EQ(row(b), k.filled_b);
    EXPECT_EQ(row(c), k.filled_c);
  }
}

TEST(AxesToM, KeepsOrNormalisesAxesByBranchAndAxisText) {
  struct Case {
    const char* name;
    Row a, b, c;
    // Decides whether the last given axis is normalised as well. With a zero, "Z" brings c from
    // length 3 to 1, while an empty text or "z" leaves it at 3, so case matters. With b zero, "X"
    // is the text that keeps c; with c zero, "Z" keeps b and "Y" normalises it. With no zero axis
    // the text has no effect.
    const char* axis;
    Row x, y, z;
  };
  // Given lengths 2 and 3 show which axis each branch leaves alone.
  const Case cases[] = {
      {"a zero", {0, 0, 0}, {0, 2, 0}, {0, 0, 3}, "", {1, 0, 0}, {0, 1, 0}, {0, 0, 3}},
      {"a zero, Z", {0, 0, 0}, {0, 2, 0}, {0, 0, 3}, "Z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"a zero, lower-case z",
       {0, 0, 0},
       {0, 2, 0},
       {0, 0, 3},
       "z",
       {1, 0, 0},
       {0, 1, 0},
       {0, 0, 3}},
      {"b zero", {2, 0, 0}, {0, 0, 0}, {0, 0, 3}, "Y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"b zero, X", {2, 0, 0}, {0, 0, 0}, {0, 0, 3}, "X", {1, 0, 0}, {0, 1, 0}, {0, 0, 3}},
      {"c zero", {2, 0, 0}, {0, 3, 0}, {0, 0, 0}, "Z", {1, 0, 0}, {0, 3, 0}, {0, 0, 1}},
      {"c zero, Y", {2, 0, 0}, {0, 3, 0}, {0, 0, 0}, "Y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"none zero", {1, 1, 0}, {0, 2, 0}, {0, 1, 1}, "Z", {1, 1, 0}, {0, 2, 0}, {0, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // loc is left at its default, which is the zero vector, so row 3 must come out as the origin.
    卍Vector a(k.a.data()), b(k.b.data()), c(k.c.data()), loc;
    m result = mΔ两v生成m(&a, &b, &c, &loc, k.axis);
    EXPECT_EQ(row(result, 0), k.x);
    EXPECT_EQ(row(result, 1), k.y);
    EXPECT_EQ(row(result, 2), k.z);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(result.v[i][3], i == 3 ? 1 : 0);
    EXPECT_EQ(row(result, 3), (Row{0, 0, 0}));
    EXPECT_EQ(row(a), k.x);
    EXPECT_EQ(row(b), k.y);
    EXPECT_EQ(row(c), k.z);
  }
}

// b = (0, 3, 4) leans towards c = (0, 0, 2). The missing a is b x c = (6, 0, 0), normalised to (1,
// 0, 0); b then loses its part along c and becomes (0, 1, 0), while c keeps its direction and
// length 2.
TEST(AxesToM, SkewedAxisIsMadePerpendicular) {
  卍Vector a, b(0, 3, 4), c(0, 0, 2), loc;
  m result = mΔ两v生成m(&a, &b, &c, &loc, "");
  const Row expected[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 2}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(result.v[i][j], expected[i][j], 1e-7f) << i << j;
}

TEST(AxesToM, LocationBecomesRowThree) {
  卍Vector a, b(0, 1, 0), c(0, 0, 1), loc(4, 5, 6);
  // A null axis text is accepted and the missing x axis is still filled.
  m result = mΔ两v生成m(&a, &b, &c, &loc, nullptr);
  EXPECT_EQ(row(result, 3), (Row{4, 5, 6}));
  EXPECT_EQ(result.v[3][3], 1);
  EXPECT_EQ(row(result, 0), (Row{1, 0, 0}));
}

// Lengths multiply because nothing is normalised: y x z has length 3 * 4 = 12, z x x has 4 * 2 = 8
// and x x y has 2 * 3 = 6.
TEST(F3AxesToM, FillsTheFirstNullAxisOnly) {
  const float x[3] = {2, 0, 0}, y[3] = {0, 3, 0}, z[3] = {0, 0, 4}, loc[3] = {7, 8, 9};
  struct Case {
    const char* name;
    const float *a, *b, *c;
    Row x, y, z;
  };
  const Case cases[] = {
      {"a null", nullptr, y, z, {12, 0, 0}, {0, 3, 0}, {0, 0, 4}},
      {"b null", x, nullptr, z, {2, 0, 0}, {0, 8, 0}, {0, 0, 4}},
      {"c null", x, y, nullptr, {2, 0, 0}, {0, 3, 0}, {0, 0, 6}},
      {"none null", x, y, z, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}},
      // Only a is filled; a missing b reads as zero.
      {"a and b null", nullptr, nullptr, z, {0, 0, 0}, {0, 0, 0}, {0, 0, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    m result = mΔ两f3生成m(k.a, k.b, k.c, loc);
    EXPECT_EQ(row(result, 0), k.x);
    EXPECT_EQ(row(result, 1), k.y);
    EXPECT_EQ(row(result, 2), k.z);
    EXPECT_EQ(row(result, 3), (Row{7, 8, 9}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(result.v[i][3], i == 3 ? 1 : 0);
  }
  // The filled axis goes to the matrix only; the input arrays keep their lengths.
  EXPECT_EQ(x[0], 2);
  EXPECT_EQ(y[1], 3);
}

}  // namespace

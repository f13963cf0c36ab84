/*
 * Checks ΔΔShapeKey插值, which eases between two recorded shapes and writes the points into an
 * object's second key block. The tests record shapes by name under MESH or CURVE, run the blend
 * for a frame, and read the key block back. The block is filled with -7 beforehand, so a point
 * that was not written can be told from one that was. The later tests cover missing input, frames
 * outside the node, and shapes or blocks of differing length.
 */
#include "nodes/shape_key_blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/console.h"
#include "support/console_bytes.h"
#include "support/curve_builder.h"
#include "support/curve_key_builder.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/recorded_shape_builder.h"
#include "support/shapekey_builder.h"

namespace clib::test {
namespace {

// Point 1 is the same in both shapes, so it has to stay put at every share; the other two move up
// on some axes and down on others.
const std::vector<Double3> kFrom = {{0, 0, 0}, {1, 2, 3}, {-4, 0, 8}};
const std::vector<Double3> kTo = {{10, 0, -10}, {1, 2, 3}, {4, 4, 0}};

class ShapeKeyBlendTest : public ::testing::Test {
 protected:
  // Sets block to the second key block, the one the blend writes. It has to run before points(),
  // which dereferences block, and each call replaces the block of the one before.
  Object* mesh_object(int vertices = 3) {
    std::vector<Float3> verts(vertices, Float3{0, 0, 0});
    Object* ob = add_mesh_object(host, {.verts = verts});
    Mesh* me = static_cast<Mesh*>(ob->data);
    add_key_block(host, me, "Basis");
    block = add_key_block(host, me, "Key 1", std::vector<Float3>(vertices, Float3{-7, -7, -7}));
    return ob;
  }

  // The node starts at frame 100, so the frames passed in are absolute: 105 with a total of 10 is
  // halfway.
  void blend(Object* ob, int frame, int total = 10, int count = 3, bool skip = false,
             const wchar_t* from = L"起点", const wchar_t* to = L"终点") {
    ΔΔShapeKey插值(count, frame, total, 100, 2, skip, from, to, ob);
  }

  std::vector<Float3> points() const { return key_block_coordinates(*block); }

  console::Capture console;
  Host host;
  KeyBlock* block = nullptr;
};

// Works in double and narrows only the finished sum, so the expected values carry a single
// rounding.
Float3 lerp(const Double3& a, const Double3& b, double share) {
  return {static_cast<float>(a[0] + share * (b[0] - a[0])),
          static_cast<float>(a[1] + share * (b[1] - a[1])),
          static_cast<float>(a[2] + share * (b[2] - a[2]))};
}

TEST_F(ShapeKeyBlendTest, MeshPointsEaseFromTheStartingToTheTargetShape) {
  Object* ob = mesh_object();
  record_shape(ob, "MESH", "起点", kFrom);
  record_shape(ob, "MESH", "终点", kTo);
  // The shares follow a quadratic ease: frame 103 gives 2 * 0.3 * 0.3 = 0.18 and frame 108 gives 1
  // - 2 * 0.2 * 0.2 = 0.92. One object serves all frames, because a blend starts from the recorded
  // shapes and not from what the last one left in the block.
  struct Case {
    int frame;
    double share;
  } cases[] = {{100, 0}, {103, 0.18}, {105, 0.5}, {108, 0.92}, {110, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    blend(ob, c.frame);
    const std::vector<Float3> got = points();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], lerp(kFrom[i], kTo[i], c.share)[j], 1e-5f);
    EXPECT_EQ(got[1], (Float3{1, 2, 3})) << "a point recorded twice at one place stays there";
  }
  EXPECT_EQ(console.out(), "");
  EXPECT_EQ(console.err(), "");
}

// Floats near 1e8 lie 8 apart, so both recorded coordinates would narrow to the same float, while
// in double their difference is exactly 1. Halfway that becomes 0.5, and the expected value is
// narrowed only after the sum.
TEST_F(ShapeKeyBlendTest, DifferenceAndSumAreFormedInDouble) {
  // 1e8 + 0.5 has no float; b - a and a + d in double keep the half.
  Object* ob = mesh_object(1);
  record_shape(ob, "MESH", "起点", {{1e8, 0, 0}});
  record_shape(ob, "MESH", "终点", {{1e8 + 1, 0, 0}});
  blend(ob, 105, 10, 1);
  const float d = 0.5f;  // the eased difference halfway
  EXPECT_EQ(points()[0][0], static_cast<float>(1e8 + static_cast<double>(d)));
}

TEST_F(ShapeKeyBlendTest, CurvePointsKeepTheirFourthFloat) {
  Object* ob = add_curve_object(host, {.splines = {{.points = {{}, {}, {}}}}});
  Curve* cu = static_cast<Curve*>(ob->data);
  add_curve_key_block(host, cu, "Basis", std::vector<Float4>(3, Float4{0, 0, 0, 0}));
  KeyBlock* target = add_curve_key_block(
      host, cu, "Key 1", {{-7, -7, -7, 0.25f}, {-7, -7, -7, 0.5f}, {-7, -7, -7, 2}});
  record_shape(ob, "CURVE", "起点", kFrom);
  record_shape(ob, "CURVE", "终点", kTo);
  // Were this group used, the target name would not be found in it and the points would stay at
  // -7. The object's type therefore has to select the CURVE group.
  record_shape(ob, "MESH", "起点", kTo);  // the mesh group is not consulted for a curve
  ΔΔShapeKey插值(3, 110, 10, 100, 2, false, L"起点", L"终点", ob);
  const std::vector<Float4> got = curve_key_block_points(*target);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(got[i][j], static_cast<float>(kTo[i][j]));
  }
  // Only the first three floats of a curve point are blended. The fourth floats differ from point
  // to point, so a swapped or overwritten one shows.
  EXPECT_EQ(got[0][3], 0.25f);
  EXPECT_EQ(got[1][3], 0.5f);
  EXPECT_EQ(got[2][3], 2.0f);
}

// Each of these cases ends silently, unlike a mismatch in the number of points, which is reported.
TEST_F(ShapeKeyBlendTest, WhatIsMissingLeavesTheKeyBlockAlone) {
  struct Case {
    const char* what;
    bool skip;
    const wchar_t* to;
    short type;
    bool record;
  } cases[] = {
      {"skip set", true, L"终点", 1, true},
      {"target not recorded", false, L"没有", 1, true},
      {"no recorded shapes", false, L"终点", 1, false},
      {"an object of type 3", false, L"终点", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* ob = mesh_object();
    if (c.record) {
      record_shape(ob, "MESH", "起点", kFrom);
      record_shape(ob, "MESH", "终点", kTo);
    }
    // The type is changed after the shapes are recorded, so in the last case everything else is in
    // place and the type alone stops the blend.
    ob->type = c.type;
    console.clear();
    blend(ob, 105, 10, 3, c.skip, L"起点", c.to);
    EXPECT_EQ(points(), std::vector<Float3>(3, Float3{-7, -7, -7}));
    EXPECT_EQ(console.out(), "");
    EXPECT_EQ(console.err(), "");
  }
}

// The only block is the basis, and it must not be used in place of the second one. A blend into it
// would be visible, since halfway from 0 to 1 is 0.5.
TEST_F(ShapeKeyBlendTest, WithoutASecondKeyBlockNothingHappens) {
  Object* ob = add_mesh_object(host, {.verts = {{0, 0, 0}}});
  KeyBlock* basis = add_key_block(host, static_cast<Mesh*>(ob->data), "Basis");
  record_shape(ob, "MESH", "起点", {{0, 0, 0}});
  record_shape(ob, "MESH", "终点", {{1, 1, 1}});
  blend(ob, 105, 10, 1);
  EXPECT_EQ(key_block_coordinates(*basis), (std::vector<Float3>{{0, 0, 0}}));
}

TEST_F(ShapeKeyBlendTest, FramesOutsideTheNodeAndANodeWithoutFramesHoldTheEnds) {
  Object* ob = mesh_object();
  record_shape(ob, "MESH", "起点", kFrom);
  record_shape(ob, "MESH", "终点", kTo);
  // A node without frames counts as finished from its start frame on. Dividing the elapsed frames
  // by the total would give 0/0 at frame 100, which is what the NaN check below guards against.
  struct Case {
    int frame, total;
    const std::vector<Double3>* expected;
  } cases[] = {{90, 10, &kFrom}, {130, 10, &kTo}, {100, 0, &kTo}, {104, 0, &kTo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " total " << c.total);
    blend(ob, c.frame, c.total);
    const std::vector<Float3> got = points();
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        EXPECT_FALSE(std::isnan(got[i][j]));
        EXPECT_EQ(got[i][j], static_cast<float>((*c.expected)[i][j]));
      }
    }
  }
}

// The number of blended points is the smallest of the count asked, the two shapes and the key
// block, and never less than 0. A target of 2 points against 3 elsewhere gives 2, and the third
// point keeps its -7.
TEST_F(ShapeKeyBlendTest, OnlyThePointsAllThreeHoldAreBlendedAndTheMismatchIsReportedOnce) {
  struct Case {
    const char* what;
    int count, vertices;
    std::size_t from_points, to_points;
    int blended;
    std::string err;
  } cases[] = {
      {"count beyond the shapes and the block", 50, 3, 3, 3, 3,
       ": 50 points asked, the shapes hold 3 and 3, the key block 3; blending 3 points\n"},
      {"a shorter target shape", 3, 3, 3, 2, 2,
       ": 3 points asked, the shapes hold 3 and 2, the key block 3; blending 2 points\n"},
      {"a smaller key block", 3, 2, 3, 3, 2,
       ": 3 points asked, the shapes hold 3 and 3, the key block 2; blending 2 points\n"},
      {"a negative count", -1, 3, 3, 3, 0,
       ": -1 points asked, the shapes hold 3 and 3, the key block 3; blending 0 points\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* ob = mesh_object(c.vertices);
    record_shape(ob, "MESH", "起点", {kFrom.begin(), kFrom.begin() + c.from_points});
    record_shape(ob, "MESH", "终点", {kTo.begin(), kTo.begin() + c.to_points});
    console.clear();
    blend(ob, 110, 10, c.count);
    const std::vector<Float3> got = points();
    for (int i = 0; i < c.vertices; ++i) {
      const Float3 expected = i < c.blended ? lerp(kFrom[i], kTo[i], 1) : Float3{-7, -7, -7};
      EXPECT_EQ(got[i], expected) << "point " << i;
    }
    // Comparing the whole error text proves that the line appears once for the call and not once
    // for each point.
    EXPECT_EQ(console.err(), gbk("ΔΔShapeKey插值") + c.err);
  }
}

}  // namespace
}  // namespace clib::test

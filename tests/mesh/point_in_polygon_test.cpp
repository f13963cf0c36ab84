#include "mesh/point_in_polygon.h"

#include <gtest/gtest.h>

#include "mesh/values.h"

namespace clib::test {
namespace {

struct Case {
  const char* name;
  std::initializer_list<Float3> polygon;
  Float3 point;
  bool exact;
  bool expected;
};

const std::initializer_list<Float3> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// Flat along x: tested in the y-z plane, x never compared.
const std::initializer_list<Float3> kPlaneX2 = {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 0, 1}};
// Flat along y: tested in the x-z plane, y never compared.
const std::initializer_list<Float3> kPlaneY2 = {{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}};
// Its box is [0, 2] x [0, 2]; the square (1, 2] x (1, 2] is missing.
const std::initializer_list<Float3> kL = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                          {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
// Both the x and the y extent are below the tolerance: the y-z plane is taken.
const std::initializer_list<Float3> kThinAlongZ = {{0, 0, 0}, {0.0005f, 0, 1}, {0, 0.0005f, 2}};

TEST(PointInPolygon, ProjectionBoxAndCrossing) {
  const Case cases[] = {
      {"square: centre", kUnitSquare, {0.5f, 0.5f, 0}, true, true},
      {"square: right of it", kUnitSquare, {1.5f, 0.5f, 0}, true, false},
      {"square: right of it, box only", kUnitSquare, {1.5f, 0.5f, 0}, false, false},
      {"square: z is not compared, box only", kUnitSquare, {0.9f, 0.9f, 5}, false, true},
      {"square: z is not compared, exact", kUnitSquare, {0.9f, 0.9f, 5}, true, true},
      {"square: box corner passes the box", kUnitSquare, {1, 1, 0}, false, true},
      {"x = 2: inside", kPlaneX2, {2, 0.5f, 0.5f}, true, true},
      {"x = 2: x is not compared", kPlaneX2, {7, 0.5f, 0.5f}, true, true},
      {"x = 2: beyond z", kPlaneX2, {2, 0.5f, 1.5f}, true, false},
      {"x = 2: beyond y", kPlaneX2, {2, 1.5f, 0.5f}, false, false},
      {"y = 2: inside", kPlaneY2, {0.5f, 2, 0.5f}, true, true},
      {"y = 2: y is not compared", kPlaneY2, {0.5f, 9, 0.5f}, true, true},
      {"y = 2: beyond x", kPlaneY2, {1.5f, 2, 0.5f}, true, false},
      {"y = 2: beyond z", kPlaneY2, {0.5f, 2, 1.5f}, false, false},
      {"L: missing corner, box only", kL, {1.5f, 1.5f, 0}, false, true},
      {"L: missing corner, exact", kL, {1.5f, 1.5f, 0}, true, false},
      {"L: in its foot", kL, {1.5f, 0.5f, 0}, true, true},
      {"L: in its leg", kL, {0.5f, 1.5f, 0}, true, true},
      {"thin: y is tested", kThinAlongZ, {0.0002f, 5, 0.5f}, false, false},
      {"thin: x is not tested", kThinAlongZ, {9, 0.0002f, 0.5f}, false, true},
      {"no corners", {}, {0, 0, 0}, true, false},
      {"no corners, box only", {}, {0, 0, 0}, false, false},
  };
  for (const Case& c : cases) {
    Vv polygon = points_of(c.polygon);
    卍Vector point(c.point[0], c.point[1], c.point[2]);
    EXPECT_EQ(bΔΔ是在多边形内LIB(&point, &polygon, 0.001f, c.exact), c.expected) << c.name;
    polygon.release();
  }
}

TEST(PointInPolygon, CrossingMultipliesTheWDifferenceByTheQuotient) {
  // Edge from A = (0, 0) to B = (0.1, 5); the point lies on it by the other order of the same
  // operations, (dw * du) / dv, and just left of it by dw * (du / dv). A third corner far to
  // the right closes a triangle around the point.
  const float pu = 1.11f;
  const float other_order = (0.1f - 0.0f) * (pu - 0.0f) / (5.0f - 0.0f) + 0.0f;
  const float this_order = (0.1f - 0.0f) * ((pu - 0.0f) / (5.0f - 0.0f)) + 0.0f;
  ASSERT_GT(this_order, other_order) << "the fixture needs the two orders to differ";

  Vv polygon = points_of({{0.1f, 5, 0}, {0, 0, 0}, {100, 2.5f, 0}});
  卍Vector on_edge(other_order, pu, 0);
  EXPECT_FALSE(bΔΔ是在多边形内LIB(&on_edge, &polygon, 0.001f, true));
  卍Vector right_of_edge(this_order, pu, 0);
  EXPECT_TRUE(bΔΔ是在多边形内LIB(&right_of_edge, &polygon, 0.001f, true));
  polygon.release();
}

}  // namespace
}  // namespace clib::test

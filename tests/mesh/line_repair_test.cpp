// Side directions of a polyline over a mesh and their repair point by point: the first
// segment not parallel to the normal, the flip and pull ranges of the turning angle, the
// fallbacks of a missing direction and what is written when none is left.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "mesh/line_repair.h"
#include "support/console_bytes.h"
#include "support/host.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

using Direction = std::array<float, 3>;
using Points = std::vector<float>;  // 3 floats per point

constexpr double kPi = 3.141592653589793;

// The unit square in z = 0 (normal +z, in-plane direction corner 0 - corner 1 = (-1, 0, 0)),
// then a triangle with a repeated corner (no normal and no in-plane direction).
MeshSpec square_and_degenerate() {
  return {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
          .polys = {{0, 1, 2, 3}, {0, 0, 2}},
          .edges = {{0, 1}}};
}

// Unit vector in the square's plane. For 0 to 180 degrees the argument is also the turning angle
// against the previous direction (1, 0, 0) used below.
Direction at_angle(double degrees) {
  const double r = degrees * kPi / 180.0;
  return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r)), 0.0f};
}

// Expected values such as those of at_angle and pulled are worked out in double and then rounded,
// so their last float digits may differ from the repair's own.
void expect_near(const Direction& actual, const Direction& expected, float tolerance = 1e-6f) {
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(actual[a], expected[a], tolerance) << "axis " << a;
}

// The result is the polygon normal crossed with the segment and is not made unit: (0, 0, 1) x (2,
// 0, 0) = (0, 2, 0). end counts points, so a segment is used only when both of its points lie
// below end. When no segment qualifies the result is zero.
TEST(SideDirection, FirstSegmentNotParallelToTheNormal) {
  Host host;
  Mesh* mesh = add_mesh(host, square_and_degenerate());
  const MPoly* square = &mesh->mpoly[0];
  struct Case {
    const char* name;
    Points points;
    int end, start;
    Direction expected;
  };
  const std::vector<Case> cases = {
      {"first segment", {0, 0, 0, 2, 0, 0}, 2, 0, {0, 2, 0}},
      {"segments along the normal are passed over",
       {0, 0, 0, 0, 0, 1, 0, 0, 3, 0, 1, 3},
       4,
       0,
       {-1, 0, 0}},
      {"from the start given", {0, 0, 0, 1, 0, 0, 1, 1, 0}, 3, 1, {-1, 0, 0}},
      {"every segment along the normal", {0, 0, 0, 0, 0, 1, 0, 0, -2}, 3, 0, {0, 0, 0}},
      {"no segment before the end", {0, 0, 0, 1, 0, 0}, 1, 0, {0, 0, 0}},
      {"start at the last point", {0, 0, 0, 1, 0, 0}, 2, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    卍Vector v = vΔ寻找不平行Г(mesh, mesh->mvert, square, c.points.data(), nullptr, c.end, c.start);
    EXPECT_EQ((Direction{v.x, v.y, v.z}), c.expected);
  }
}

TEST(SideDirection, NegativeStartAndNullAddressesAreReported) {
  Host host;
  Mesh* mesh = add_mesh(host, square_and_degenerate());
  const Points points = {0, 0, 0, 1, 0, 0};
  console::Capture capture;
  // A start of -1 names a point before the array, so the call must give zero and a message instead
  // of a direction.
  EXPECT_TRUE(
      vΔ寻找不平行Г(mesh, mesh->mvert, mesh->mpoly, points.data(), nullptr, 2, -1).is_zero());
  EXPECT_TRUE(vΔ寻找不平行Г(mesh, mesh->mvert, mesh->mpoly, nullptr, nullptr, 2, 0).is_zero());
  // With end 1 there is no segment to search, so this call stays silent despite its null addresses
  // and just the two calls before it print a line.
  EXPECT_TRUE(vΔ寻找不平行Г(nullptr, nullptr, nullptr, nullptr, nullptr, 1, 0).is_zero());
  EXPECT_EQ(capture.err(), gbk("vΔ寻找不平行Г: start -1 is negative; no direction searched\n"
                               "vΔ寻找不平行Г: points is null\n"));
}

// One polyline on a fresh mesh, with the arguments a repair needs. previous and current are both
// read and written by the call, so a test sets them up front and inspects them afterwards. Every
// point starts on polygon 0, the square.
struct Line {
  Host host;
  Object* object;
  Points points;
  std::vector<int> faces;
  Direction previous, current;

  // points must stay declared before faces: members are initialised in declaration order, and
  // faces takes its size from the member because p has been moved from by then. Six floats give
  // two points and two faces.
  explicit Line(Points p, Direction prev = {0, 0, 0}, Direction cur = {0, 0, 0})
      : points(std::move(p)), faces(points.size() / 3, 0), previous(prev), current(cur) {
    object = add_mesh_object(host, square_and_degenerate());
  }
  void repair(int index, bool adjust = false) {
    // The point count is taken from faces, so a test that replaces faces has to keep one entry per
    // point.
    RepairFrontBackLinesCrossF(object, index, static_cast<int>(faces.size()), points.data(),
                               faces.data(), adjust, previous.data(), current.data());
  }
};

// a + t (b - a) made unit, t = K / sin(half) / |b - a|, in double.
Direction pulled(const Direction& a, const Direction& b, double half) {
  // half is the base angle of the isosceles triangle formed by a, b and the origin, not half the
  // angle between a and b. For a at 60 degrees and b at 0 it is 60 degrees, |b - a| is 1 and t =
  // 0.7071 / 0.8660 = 0.8165, which leaves about 10 degrees between the result and b.
  double s[3], r[3], length = 0, n = 0;
  for (int i = 0; i < 3; ++i) s[i] = double{b[i]} - a[i], length += s[i] * s[i];
  const double t = std::sin(kPi / 4) / std::sin(half) / std::sqrt(length);
  for (int i = 0; i < 3; ++i) r[i] = a[i] + t * s[i], n += r[i] * r[i];
  // A point on the chord between two unit vectors lies inside the unit sphere, so it has to be
  // made unit again.
  n = std::sqrt(n);
  return {float(r[0] / n), float(r[1] / n), float(r[2] / n)};
}

Direction negated(const Direction& d) {
  return {-d[0], -d[1], -d[2]};
}

// From 90 degrees up the direction is negated. With adjust, the cases at 60 and 100 degrees are
// also pulled towards the previous direction, while those at 30 and 179 are not. Point 0 has no
// predecessor, so it keeps even 179 degrees.
TEST(LineRepair, TurningAngleRanges) {
  const Direction previous{1, 0, 0};
  struct Case {
    const char* name;
    int index;
    double degrees;
    bool adjust;
    Direction expected;
  };
  // Both are base angles for pulled(). 100 degrees becomes 80 once negated, which leaves (180 -
  // 80) / 2 = 50, the same as 100 / 2; 60 degrees is not negated and leaves (180 - 60) / 2 = 60.
  const double h100 = 100 * kPi / 180 / 2, f60 = (kPi - 60 * kPi / 180) / 2;
  const std::vector<Case> cases = {
      {"179 degrees is negated", 1, 179, false, negated(at_angle(179))},
      {"179 degrees is negated, not pulled", 1, 179, true, negated(at_angle(179))},
      {"a right angle is negated", 1, 90, false, {0, -1, 0}},
      {"100 degrees without adjust is only negated", 1, 100, false, negated(at_angle(100))},
      {"100 degrees with adjust is negated and pulled", 1, 100, true,
       pulled(negated(at_angle(100)), previous, h100)},
      {"60 degrees without adjust is kept", 1, 60, false, at_angle(60)},
      {"60 degrees with adjust is pulled", 1, 60, true, pulled(at_angle(60), previous, f60)},
      {"30 degrees is kept", 1, 30, true, at_angle(30)},
      {"point 0 is never compared", 0, 179, true, at_angle(179)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line({0, 0, 0, 1, 0, 0}, previous, at_angle(c.degrees));
    line.repair(c.index, c.adjust);
    expect_near(line.current, c.expected);
    // The result is also written back as the previous direction, so the next point of a line is
    // compared with the repaired direction and not with the one first given.
    EXPECT_EQ(line.previous, line.current);
  }
}

TEST(LineRepair, AngleIsRoundedToFloatBeforeTheBoundsAreTested) {
  // Both directions lie a hair inside a bound; their angle in single precision rounds onto it
  // (an angle computed in double would stay inside and take the other range).
  struct Case {
    const char* name;
    Direction current;
    bool adjust;
    Direction expected;
  };
  // Floats near 1.57 lie about 1.2e-7 apart, so in the first case an angle 1.5e-8 short of a right
  // angle rounds to the same float as the right angle itself.
  const std::vector<Case> cases = {
      {"just inside a right angle is negated", {1.5e-8f, 1, 0}, false, {-1.5e-8f, -1, 0}},
      {"just inside three eighths of a turn is negated, not pulled",
       {-0.707106709f, 0.707106888f, 0},
       true,
       {0.707106709f, -0.707106888f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line({0, 0, 0, 1, 0, 0}, {1, 0, 0}, c.current);
    line.repair(1, c.adjust);
    expect_near(line.current, c.expected);
  }
}

TEST(LineRepair, GivenDirectionIsOnlyMadeUnit) {
  // A direction of non-zero length is used as given: no polygon is read, so a face the search
  // left unset does not matter.
  Line line({0, 0, 0, 1, 0, 0}, {0, 0, 0}, {0, 3, 4});
  // -1 names no polygon, so a call that looked up the face would have to report it; the empty
  // error output below checks that none was looked up.
  line.faces = {-1, -1};
  console::Capture capture;
  line.repair(1);
  // (0, 3, 4) has length 5. The previous direction is zero, so there is no angle to flip or pull
  // by.
  EXPECT_EQ(line.current, (Direction{0, 0.6f, 0.8f}));
  EXPECT_EQ(line.previous, line.current);
  EXPECT_EQ(capture.err(), "");
}

TEST(LineRepair, ExactReversalIsFlipped) {
  // For about a quarter of unit directions the float dot product with the exact reverse falls
  // below -1; the clamped cosine still gives a half turn.
  std::mt19937 random(12);
  // Independent normal components spread the directions evenly over the sphere, and the fixed seed
  // repeats the same sequence on each run.
  std::normal_distribution<float> gauss;
  for (int i = 0; i < 2000; ++i) {
    卍Vector v = 卍Vector(gauss(random), gauss(random), gauss(random)).normalized();
    Line line({0, 0, 0, 1, 0, 0}, {v.x, v.y, v.z}, {-v.x, -v.y, -v.z});
    line.repair(1);
    // After the flip current matches v again and the dot product is near 1; a reversal left as it
    // was would give about -1.
    const float agree = line.current[0] * v.x + line.current[1] * v.y + line.current[2] * v.z;
    ASSERT_GT(agree, 0.99999f) << "direction " << i;
  }
}

TEST(LineRepair, MissingDirectionIsSearchedOnThePointsPolygon) {
  struct Case {
    const char* name;
    Points points;
    int index;
    Direction expected;
  };
  // The search starts at the point itself: its segment is (1, 2, 0), and the normal crossed with
  // it gives (-2, 1, 0) of length sqrt(5). In the second case the only segment after point 2 runs
  // along the normal, so the search begins again at point 0, whose segment (1, 0, 0) gives (0, 1,
  // 0).
  const std::vector<Case> cases = {
      {"from the point on",
       {0, 0, 0, 1, 0, 0, 2, 2, 0},
       1,
       {-2 / std::sqrt(5.0f), 1 / std::sqrt(5.0f), 0}},
      {"from the first point when none follows",
       {0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 2},
       2,
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.points);
    line.repair(c.index);
    expect_near(line.current, c.expected);
    EXPECT_EQ(line.previous, line.current);
  }
}

TEST(LineRepair, InPlaneFallbackIsCarriedAsADirection) {
  // Every segment runs along the normal; the in-plane direction (-1, 0, 0) goes through the
  // object's rotation and scale only, not its translation.
  Line line({0, 0, 0, 0, 0, 1, 0, 0, 2});
  set_matrix(line.object->obmat, {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {100, 200, 300, 1}}});
  line.repair(0);
  // The first matrix row times -1 is (0, -2, 0), made unit (0, -1, 0). Adding the location would
  // have led to (100, 198, 300) instead.
  EXPECT_EQ(line.current, (Direction{0, -1, 0}));
  EXPECT_EQ(line.previous, line.current);
}

TEST(LineRepair, NoDirectionAfterEveryFallbackIsNeverWrittenAsNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Direction previous, expected;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a usable previous direction is kept",
       {0, 0, 1},
       {0, 0, 1},
       "the previous direction is kept"},
      {"without one zero is written", {0, 0, 0}, {0, 0, 0}, "zero is written"},
      {"a previous direction that is not a number is not usable",
       {nan, 0, 0},
       {0, 0, 0},
       "zero is written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line({0, 0, 0, 0, 0, 1}, c.previous);
    line.faces = {1, 1};  // the triangle with a repeated corner
    console::Capture capture;
    // current is zero and the polygon yields neither a normal nor an in-plane direction, so the
    // previous direction is the last fallback before zero.
    line.repair(1, true);
    // NaN compares unequal to everything, itself included, so these equality checks fail if one is
    // ever written.
    EXPECT_EQ(line.current, c.expected);
    EXPECT_EQ(line.previous, c.expected);
    EXPECT_EQ(capture.err(), gbk(std::string("RepairFrontBackLinesCrossF: point 1 has no side "
                                             "direction; ") +
                                 c.message + "\n"));
  }
}

TEST(LineRepair, UnreadablePolygonOrPointIsReportedAndNothingWritten) {
  struct Case {
    const char* name;
    int face, index;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"face the search left unset", -1, 1,
       "RepairFrontBackLinesCrossF: polygon -1 of point 1 is outside the mesh (2 polygons); "
       "nothing written\n"},
      {"face past the mesh", 2, 1,
       "RepairFrontBackLinesCrossF: polygon 2 of point 1 is outside the mesh (2 polygons); "
       "nothing written\n"},
      {"point past the line", 0, 2,
       "RepairFrontBackLinesCrossF: point 2 is outside the 2 points of the line; nothing "
       "written\n"},
      {"negative point", 0, -1,
       "RepairFrontBackLinesCrossF: point -1 is outside the 2 points of the line; nothing "
       "written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // current is left at zero so that the call needs the polygon, and previous is not of unit
    // length, so normalising or overwriting it would show.
    Line line({0, 0, 0, 1, 0, 0}, {7, 8, 9});
    line.faces = {c.face, c.face};
    console::Capture capture;
    line.repair(c.index);
    EXPECT_EQ(line.current, (Direction{0, 0, 0}));
    EXPECT_EQ(line.previous, (Direction{7, 8, 9}));
    EXPECT_EQ(capture.err(), gbk(c.message));
  }
}

TEST(LineRepair, NullAddressesAreReported) {
  Line line({0, 0, 0, 1, 0, 0});
  console::Capture capture;
  // Each call has exactly one null address, and the expected messages follow the order of the
  // calls.
  RepairFrontBackLinesCrossF(line.object, 0, 2, line.points.data(), line.faces.data(), false,
                             nullptr, line.current.data());
  RepairFrontBackLinesCrossF(nullptr, 0, 2, line.points.data(), line.faces.data(), false,
                             line.previous.data(), line.current.data());
  RepairFrontBackLinesCrossF(line.object, 0, 2, line.points.data(), nullptr, false,
                             line.previous.data(), line.current.data());
  EXPECT_EQ(line.current, (Direction{0, 0, 0}));
  EXPECT_EQ(capture.err(), gbk("RepairFrontBackLinesCrossF: previous direction is null\n"
                               "RepairFrontBackLinesCrossF: object is null\n"
                               "RepairFrontBackLinesCrossF: faces is null\n"));
}

TEST(LineRepair, PullConstantIsSinOfAnEighthTurn) {
  // This is the 0.7071 in the factor t that pulled() recomputes in double. The literal below pins
  // the exact float independently of std::sin.
  EXPECT_EQ(mesh::pull_constant, static_cast<float>(std::sin(kPi / 4)));
  EXPECT_EQ(mesh::pull_constant, 0.70710677f);
}

}  // namespace
}  // namespace clib::test

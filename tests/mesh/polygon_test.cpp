/*
 * Checks the normal, centre and direction of a single mesh polygon, and the normal of a bare point
 * list, against values worked out by hand. The mesh cases build a mesh in a Host and pass its
 * vertex and polygon arrays to the library; the list cases build a Vv, capture the console where
 * output matters and release the list by hand. The two normals differ on input without a
 * direction: the mesh one gives zeros or +z, the list one not-a-number, or +z with a console
 * report when points are missing.
 */
#include "mesh/polygon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame/console.h"
#include "mesh/values.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

// A mesh holding the single polygon corners[0], corners[1], ...
Mesh* single_polygon(Host& host, const std::vector<Float3>& corners) {
  // Corner i is vertex i, so the order of the corners sets the winding and with it the sign of the
  // normal.
  std::vector<int> polygon;
  for (int i = 0; i < static_cast<int>(corners.size()); ++i) polygon.push_back(i);
  return add_mesh(host, {.verts = corners, .polys = {polygon}});
}

Float3 mesh_normal(const Mesh* mesh) {
  // No expected normal has a component of -9, so a component the call leaves unwritten shows up as
  // a failure.
  float out[3] = {-9, -9, -9};
  Δ求面法线LIB(mesh, mesh->mvert, mesh->mpoly, out);
  return {out[0], out[1], out[2]};
}

TEST(MeshPolygonNormal, ByCornerCount) {
  // For the tilted quad: its diagonals (1, 1, 1) and (-1, 1, 1) have the cross product (0, -2, 2),
  // which at unit length is (0, -s, s).
  const float s = 1 / std::sqrt(2.0f);
  // What a polygon without area gives depends on its corner count: zeros for three or four
  // corners, +z for five in a line and for only two.
  struct Case {
    const char* name;
    std::vector<Float3> corners;
    Float3 expected;
  } cases[] = {
      {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
      {"triangle, reversed", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}},
      {"square by its diagonals", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1}},
      {"tilted quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}, {0, -s, s}},
      {"pentagon in the plane x = 3",
       {{3, 0, 0}, {3, 2, 0}, {3, 2, 1}, {3, 1, 2}, {3, 0, 1}},
       {1, 0, 0}},
      {"degenerate triangle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0}},
      {"degenerate quad", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {0, 0, 0}},
      {"degenerate pentagon", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {0, 0, 1}},
      {"tiny triangle below the unit-length threshold",
       {{0, 0, 0}, {1e-10f, 0, 0}, {0, 1e-10f, 0}},
       {0, 0, 0}},
      {"two corners", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Host host;
    Float3 normal = mesh_normal(single_polygon(host, c.corners));
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_FLOAT_EQ(normal[axis], c.expected[axis]) << c.name << " axis " << axis;
  }
}

// The export measures a quad on a path of its own: bit for bit what the library's own
// whole-mesh loops compute, on quads without symmetry to hide a swapped corner.
TEST(MeshPolygonNormal, QuadsMatchTheInlineMeasureExactly) {
  const std::vector<std::vector<Float3>> quads = {
      {{0.1f, 0.2f, 0.3f}, {1.7f, -0.4f, 0.9f}, {2.2f, 1.9f, -0.6f}, {-0.3f, 1.1f, 0.8f}},
      {{5, 1, -2}, {3.25f, 7.5f, 1}, {-4, 2.5f, 6.125f}, {0.5f, -3, 0.75f}},
      {{1e-3f, 0, 0}, {0, 2e-3f, 0}, {0, 0, 3e-3f}, {1e-3f, 1e-3f, 1e-3f}},
  };
  for (std::size_t q = 0; q < quads.size(); ++q) {
    Host host;
    const Mesh* mesh = single_polygon(host, quads[q]);
    const 卍Vector inline_normal = mesh::polygon_normal(mesh, mesh->mvert, mesh->mpoly[0]);
    // No tolerance here, unlike the table above: a different order of operations that moves one
    // component by an ulp fails.
    EXPECT_EQ(mesh_normal(mesh), Float3({inline_normal.x, inline_normal.y, inline_normal.z}))
        << "quad " << q;
  }
}

TEST(MeshPolygonNormal, ReadsTheGivenVertexArray) {
  Host host;
  Mesh* mesh = single_polygon(host, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  MVert moved[3] = {};
  moved[1].co[2] = 1, moved[2].co[1] = 1;  // the triangle (0,0,0), (0,0,1), (0,1,0)
  float out[3];
  // The mesh's own vertices would give (0, 0, 1); only the moved ones give -x, as (0, 0, 1) x (0,
  // 1, 0) = (-1, 0, 0).
  Δ求面法线LIB(mesh, moved, mesh->mpoly, out);
  EXPECT_EQ(Float3({out[0], out[1], out[2]}), Float3({-1, 0, 0}));
}

TEST(PolygonCentreAndDirection, OfASquare) {
  Host host;
  Mesh* mesh = single_polygon(host, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  EXPECT_EQ(xyz(vΔ求面位LIB(mesh, mesh->mvert, mesh->mpoly)), Float3({1, 1, 0}));
  // The first corner minus the second, not scaled to unit length: (0, 0, 0) - (2, 0, 0).
  EXPECT_EQ(xyz(vΔΔ求面x方向(mesh, mesh->mvert, mesh->mpoly)), Float3({-2, 0, 0}));
}

TEST(PolygonCentreAndDirection, CentreDividesTheSumByTheCornerCount) {
  Host host;
  Mesh* mesh = single_polygon(host, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const float third = 1.0f / 3.0f;
  EXPECT_EQ(xyz(vΔ求面位LIB(mesh, mesh->mvert, mesh->mpoly)), Float3({third, third, 0}));
  // In the square, corner 3 minus corner 2 gives the same vector as corner 0 minus corner 1; in
  // this triangle only the latter gives (-1, 0, 0).
  EXPECT_EQ(xyz(vΔΔ求面x方向(mesh, mesh->mvert, mesh->mpoly)), Float3({-1, 0, 0}));
}

// Found by fuzz/fuzz_mesh: the direction of a last polygon of one corner read a loop past the
// end of the mesh's loop array.
TEST(PolygonCentreAndDirection, APolygonOfFewerThanTwoCornersHasNoDirection) {
  for (const std::vector<int>& corners : {std::vector<int>{}, std::vector<int>{1}}) {
    Host host;
    // The short polygon comes last, after the triangle's three loops, so no later loops exist to
    // stand in for its missing corners.
    Mesh* mesh =
        add_mesh(host, {.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .polys = {{0, 1, 2}, corners}});
    EXPECT_EQ(xyz(vΔΔ求面x方向(mesh, mesh->mvert, &mesh->mpoly[1])), Float3({0, 0, 0}));
  }
}

TEST(PointListNormal, UsesThreePointsOrTheDiagonalsOfFour) {
  struct Case {
    const char* name;
    std::initializer_list<Float3> points;
    Float3 expected;
  } cases[] = {
      {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
      {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1}},
      {"fifth point ignored", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 9}}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Vv points = points_of(c.points);
    console::Capture capture;
    EXPECT_EQ(xyz(vΔ求面法线LIB(&points)), c.expected) << c.name;
    EXPECT_EQ(capture.out(), "") << c.name;
    // The checks above are EXPECT, not ASSERT, so a failed case still reaches this release.
    points.release();
  }
}

TEST(PointListNormal, NoDirectionGivesNotANumber) {
  Vv points = points_of({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  // Both diagonals are (2, 0, 0), so their cross product is zero and has no length to divide by.
  // The mesh normal returns zeros for such a quad.
  卍Vector normal = vΔ求面法线LIB(&points);
  EXPECT_TRUE(std::isnan(normal.x) && std::isnan(normal.y) && std::isnan(normal.z));
  points.release();
}

TEST(PointListNormal, FewerThanThreePointsReportsEachMissingOneAndPointsUp) {
  struct Case {
    std::initializer_list<Float3> points;
    // Indices reported, in this order. A short list is asked for all of 0 to 3, so two points
    // report 2 and 3, although a list of exactly three passes silently.
    std::vector<int> missing;
  } cases[] = {
      {{{1, 2, 3}, {4, 5, 6}}, {2, 3}},
      {{{1, 2, 3}}, {1, 2, 3}},
      {{}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    Vv points = points_of(c.points);
    std::string expected;
    for (int index : c.missing)
      expected += out_of_range(static_cast<int>(points.size()), index, "struct 卍Vector");
    // Opened after the list is built, so that only the output of the normal call is compared.
    console::Capture capture;
    EXPECT_EQ(xyz(vΔ求面法线LIB(&points)), Float3({0, 0, 1})) << points.size();
    EXPECT_EQ(capture.out(), expected) << points.size();
    points.release();
  }
}

}  // namespace
}  // namespace clib::test

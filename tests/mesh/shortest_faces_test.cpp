// The nearest polygon per point: the search rules on small meshes (stop rule, window, gate,
// ties, a search that finds nothing), then the fast search against the plain procedure of
// tests/mesh/shortest_faces_reference.h on random and adversarial meshes and polylines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "mesh/shortest_faces.h"
#include "mesh/shortest_faces_reference.h"
#include "support/blend_mesh.h"
#include "support/console_bytes.h"
#include "support/host.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

constexpr int kUntouched = -7;

// One unit square per listed lower-left corner, in the plane z = 0; the centre of square k
// is its corner plus (0.5, 0.5, 0).
MeshSpec squares(const std::vector<Float3>& corners) {
  MeshSpec recipe;
  for (const Float3& c : corners) {
    const int v = static_cast<int>(recipe.verts.size());
    recipe.verts.push_back({c[0], c[1], c[2]});
    recipe.verts.push_back({c[0] + 1, c[1], c[2]});
    recipe.verts.push_back({c[0] + 1, c[1] + 1, c[2]});
    recipe.verts.push_back({c[0], c[1] + 1, c[2]});
    recipe.polys.push_back({v, v + 1, v + 2, v + 3});
  }
  return recipe;
}

std::vector<int> run(const Object* object, const std::vector<Float3>& points, float window,
                     std::vector<int> faces = {}) {
  if (faces.empty()) faces.assign(points.size(), kUntouched);
  GetShortestFacesF(object, 0.0f, 0.0f, points.empty() ? nullptr : points[0].data(),
                    static_cast<int>(points.size()), window, faces.data());
  return faces;
}

std::vector<int> reference(const Mesh* mesh, const std::vector<Float3>& points, float window) {
  std::vector<int> faces(points.size(), kUntouched);
  reference_shortest_faces(mesh, points.empty() ? nullptr : points[0].data(),
                           static_cast<int>(points.size()), window, faces.data());
  return faces;
}

struct RuleCase {
  const char* name;
  std::vector<Float3> corners;  // squares, centre = corner + (0.5, 0.5)
  std::vector<Float3> points;
  float window;
  std::vector<int> expected;
};

TEST(ShortestFaces, SearchRules) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<RuleCase> cases = {
      {"nearest centre wins",
       {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}},
       {{6.4f, 0.5f, 0}, {0.2f, 0.1f, 0}, {3.9f, 0.4f, 0.3f}},
       2.0f,
       {2, 0, 1}},
      {"a point without a centre in its window stops the search",
       {{0, 0, 0}, {10, 0, 0}},
       {{0.5f, 0.5f, 0}, {5.5f, 0.5f, 0}, {10.5f, 0.5f, 0}, {10.5f, 0.5f, 0}},
       1.0f,
       {0, kUntouched, 0, 0}},
      {"a first point without a centre leaves every point alone",
       {{0, 0, 0}, {10, 0, 0}},
       {{5.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {10.5f, 0.5f, 0}},
       1.0f,
       {kUntouched, kUntouched, kUntouched}},
      {"window 0 takes only a centre equal to the point",
       {{0, 0, 0}, {2, 0, 0}},
       {{2.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.001f}, {2.5f, 0.5f, 0}},
       0.0f,
       {1, 0, kUntouched, 0}},
      {"the window is tested per axis, so a far diagonal centre passes",
       {{0, 0, 0}, {20, 20, 20}},
       {{19.5f, 19.5f, 19.5f}},
       1.0f,
       {1}},
      {"a centre on the window's edge passes",
       {{0, 0, 0}, {4, 0, 0}},
       {{2.5f, 0.5f, 0}},
       2.0f,
       {0}},
      {"the window is tested on the float offset, which can round onto it",
       {{0, 0, 0}, {1, 0, 0}},
       {{-1e-9f, 0.5f, 0}},
       0.5f,
       {0}},
      {"equal distances keep the lower polygon",
       {{2, 0, 0}, {0, 0, 0}, {1, 0, 0}},
       {{1.5f, 0.5f, 0}, {2.0f, 0.5f, 0}},
       5.0f,
       {2, 0}},
      {"centres at or beyond the gate are never taken",
       {{1000000, 0, 0}, {2000000, 0, 0}},
       {{-0.5f, 0.5f, 0}, {999999.5f + 1000000.0f, 0.5f, 0}},
       inf,
       {kUntouched, kUntouched}},
      {"a window that is not a number lets every centre through",
       {{50, 0, 0}, {90, 0, 0}},
       {{80.5f, 0.5f, 0}},
       nan,
       {1}},
      {"a negative window lets no centre through",
       {{0, 0, 0}},
       {{0.5f, 0.5f, 0}},
       -1.0f,
       {kUntouched}},
      {"a point that is not a number finds nothing",
       {{0, 0, 0}},
       {{nan, 0.5f, 0}, {0.5f, 0.5f, 0}},
       inf,
       {kUntouched, kUntouched}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    Object* ob = add_mesh_object(host, squares(c.corners));
    EXPECT_EQ(run(ob, c.points, c.window), c.expected);
    EXPECT_EQ(reference(static_cast<Mesh*>(ob->data), c.points, c.window), c.expected);
  }
}

TEST(ShortestFaces, GateCountsAsNearerThanAnythingAtItsDistance) {
  // The gate is a running minimum the first polygon must beat: a centre at 1e6 is refused
  // however wide the window, one just inside is taken.
  Host host;
  Object* ob = add_mesh_object(host, squares({{999999.5f, -0.5f, 0}, {-1000001.0f, -0.5f, 0}}));
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(run(ob, {{0, 0, 0}}, inf), std::vector<int>{kUntouched});
  EXPECT_EQ(run(ob, {{1, 0, 0}}, inf), std::vector<int>{0});
}

TEST(ShortestFaces, CentresStayInTheMeshsOwnSpace) {
  // The points are compared with the centres as the vertices hold them; the object's world
  // matrix (scale 2, moved by 10 along x) moves neither.
  Host host;
  Object* ob = add_mesh_object(host, squares({{0, 0, 0}, {3, 0, 0}}));
  set_matrix(ob->obmat, {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {10, 0, 0, 1}}});
  EXPECT_EQ(run(ob, {{3.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, 0.0f), (std::vector<int>{1, 0}));
  EXPECT_EQ(run(ob, {{11, 1, 0}, {17, 1, 0}}, 1.0f), (std::vector<int>{kUntouched, kUntouched}));
}

TEST(ShortestFaces, EmptyMeshAndNullArgumentsWriteNothing) {
  Host host;
  Object* empty = add_mesh_object(host, MeshSpec{});
  EXPECT_EQ(run(empty, {{0, 0, 0}, {1, 1, 1}}, 1e9f), (std::vector<int>{kUntouched, kUntouched}));

  Object* ob = add_mesh_object(host, squares({{0, 0, 0}}));
  Object no_mesh{};
  no_mesh.type = clib::host::kObjectMesh;
  std::vector<int> faces{kUntouched};
  const float point[3] = {0.5f, 0.5f, 0};
  console::Capture capture;
  GetShortestFacesF(nullptr, 0, 0, point, 1, 1.0f, faces.data());
  GetShortestFacesF(ob, 0, 0, nullptr, 1, 1.0f, faces.data());
  GetShortestFacesF(ob, 0, 0, point, 1, 1.0f, nullptr);
  GetShortestFacesF(&no_mesh, 0, 0, point, 1, 1.0f, faces.data());
  GetShortestFacesF(ob, 0, 0, point, 0, 1.0f, faces.data());
  GetShortestFacesF(ob, 0, 0, point, -3, 1.0f, faces.data());
  EXPECT_EQ(faces, std::vector<int>{kUntouched});
  EXPECT_EQ(capture.err(), gbk("GetShortestFacesF: object is null\n"
                               "GetShortestFacesF: points is null\n"
                               "GetShortestFacesF: faces is null\n"
                               "GetShortestFacesF: object  has no mesh; nothing read or "
                               "written\n"));
}

// ---- The fast search against the plain procedure ----

struct Scenario {
  std::string name;
  MeshSpec mesh;
  std::vector<Float3> points;
  std::vector<float> windows;
};

// Random polygons of 3 to 6 corners over random vertices in a box at an offset.
Scenario random_soup(unsigned seed, int vertex_count, int polygon_count, int point_count,
                     float extent, float offset) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> coordinate(-extent, extent);
  std::uniform_int_distribution<int> vertex(0, vertex_count - 1), corners(3, 6);
  Scenario s{"random soup " + std::to_string(seed), {}, {}, {}};
  for (int v = 0; v < vertex_count; ++v) {
    s.mesh.verts.push_back(
        {offset + coordinate(random), offset + coordinate(random), offset + coordinate(random)});
  }
  for (int p = 0; p < polygon_count; ++p) {
    std::vector<int> poly(corners(random));
    for (int& v : poly) v = vertex(random);
    s.mesh.polys.push_back(poly);
  }
  s.mesh.edges = {{0, 1}};
  for (int i = 0; i < point_count; ++i) {
    s.points.push_back(
        {offset + coordinate(random), offset + coordinate(random), offset + coordinate(random)});
  }
  s.windows = {0.0f,          extent * 0.01f, extent * 0.1f,
               extent * 0.3f, extent * 3.0f,  std::numeric_limits<float>::infinity()};
  return s;
}

// A w x h grid of unit squares listed in shuffled order; points on the lattice (four equal
// distances), on edge midpoints (two), at centres and at random, windows exactly 0.5 and 1.5
// so that centres sit on the window's edge.
Scenario shuffled_lattice(unsigned seed, int w, int h, float z_of_points) {
  std::mt19937 random(seed);
  std::vector<Float3> corners;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) corners.push_back({float(x), float(y), 0});
  std::shuffle(corners.begin(), corners.end(), random);
  Scenario s{"lattice " + std::to_string(seed), squares(corners), {}, {}};
  s.mesh.edges = {{0, 1}};
  std::uniform_int_distribution<int> ux(-1, w + 1), uy(-1, h + 1);
  std::uniform_real_distribution<float> jitter(0.0f, 1.0f);
  for (int i = 0; i < 400; ++i) {
    const float x = float(ux(random)), y = float(uy(random));
    switch (i % 4) {
      case 0:
        s.points.push_back({x, y, z_of_points});
        break;
      case 1:
        s.points.push_back({x + 0.5f, y, z_of_points});
        break;
      case 2:
        s.points.push_back({x + 0.5f, y + 0.5f, z_of_points});
        break;
      default:
        s.points.push_back({x + jitter(random), y + jitter(random), z_of_points});
    }
  }
  s.windows = {0.0f, 0.5f, std::nextafter(0.5f, 0.0f), 1.0f, 1.5f, 3.0f, 1e9f};
  return s;
}

// Every polygon's centre at one point, or on a few points: nothing but ties.
Scenario stacked(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Float3> corners;
  for (int i = 0; i < 300; ++i) corners.push_back({float(i % 3) * 2, 0, 0});
  Scenario s{"stacked " + std::to_string(seed), squares(corners), {}, {}};
  s.mesh.edges = {{0, 1}};
  std::uniform_real_distribution<float> coordinate(-1.0f, 6.0f);
  for (int i = 0; i < 200; ++i) s.points.push_back({coordinate(random), 0.5f, coordinate(random)});
  s.windows = {0.0f, 0.25f, 1.0f, 2.0f, 100.0f};
  return s;
}

// Centres far from the origin, so offsets round: windows near a unit in the last place.
Scenario far_from_origin(unsigned seed) {
  Scenario s = random_soup(seed, 200, 400, 300, 2.0f, 3.0e6f);
  s.name = "far from origin " + std::to_string(seed);
  s.windows = {0.0f, 0.25f, 0.5f, 1.0f, 4.0f};
  for (int i = 0; i < 100; ++i) {
    // Points one unit in the last place from a centre on each axis.
    const std::vector<int>& poly = s.mesh.polys[i];
    Float3 c{0, 0, 0};
    for (int v : poly)
      for (int a = 0; a < 3; ++a) c[a] += s.mesh.verts[v][a];
    for (int a = 0; a < 3; ++a) c[a] /= static_cast<float>(poly.size());
    for (int a = 0; a < 3; ++a) c[a] = std::nextafter(c[a], (i & (1 << a)) ? 1e9f : -1e9f);
    s.points.push_back(c);
  }
  return s;
}

// Points far outside the mesh, so that most windows are empty and the search stops early.
Scenario mostly_outside(unsigned seed) {
  Scenario s = random_soup(seed, 100, 200, 200, 1.0f, 0.0f);
  s.name = "mostly outside " + std::to_string(seed);
  for (Float3& p : s.points) p[0] *= 40.0f;
  s.windows = {0.5f, 2.0f, 50.0f};
  return s;
}

// A dense cluster of tiny polygons near the origin (offsets whose squares underflow) among
// centres at huge magnitudes and at infinity: cells of very unequal occupancy, offsets that
// overflow, centres the loop can never take. Without the far centres the grid's cells are
// themselves about 1e-20 wide.
Scenario extreme_magnitudes(unsigned seed, bool far_centres) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> tiny(-1e-19f, 1e-19f), unit(-1.0f, 1.0f);
  const float inf = std::numeric_limits<float>::infinity();
  Scenario s{"extreme magnitudes " + std::to_string(seed), {}, {}, {}};
  auto triangle = [&s](Float3 a, Float3 b, Float3 c) {
    const int v = static_cast<int>(s.mesh.verts.size());
    s.mesh.verts.insert(s.mesh.verts.end(), {a, b, c});
    s.mesh.polys.push_back({v, v + 1, v + 2});
  };
  for (int i = 0; i < 150; ++i) {
    const Float3 c{tiny(random), tiny(random), tiny(random)};
    triangle(c, c, c);
  }
  for (float big : {3e38f, -3e38f, 1e30f, -2e20f, 5e6f, inf, -inf}) {
    if (!far_centres) break;
    triangle({big, 0, 0}, {big, 1, 0}, {big, 0, 1});
    triangle({0, big, unit(random)}, {0, big, 0}, {0, big, 0});
  }
  s.mesh.edges = {{0, 1}};
  for (int i = 0; i < 150; ++i) s.points.push_back({tiny(random), tiny(random), tiny(random)});
  for (int i = 0; i < 30; ++i) s.points.push_back({unit(random), unit(random), 0});
  s.points.push_back({3e38f, 0.3f, 0.3f});
  s.points.push_back({-3e38f, 0, 0});
  s.points.push_back({0, 1e30f, 0});
  s.windows = {0.0f, 1e-20f, 1e-19f, 1e-18f, 1.0f, 1e30f, inf};
  return s;
}

TEST(ShortestFaces, FastSearchMatchesThePlainProcedure) {
  std::vector<Scenario> scenarios = {
      random_soup(1, 60, 120, 200, 1.0f, 0.0f),
      random_soup(2, 500, 1000, 300, 10.0f, 5.0f),
      random_soup(3, 8, 6, 100, 1.0f, -2.0f),
      shuffled_lattice(4, 13, 9, 0.0f),
      shuffled_lattice(5, 30, 2, 0.7f),
      stacked(6),
      far_from_origin(7),
      mostly_outside(8),
      extreme_magnitudes(9, true),
      extreme_magnitudes(10, false),
  };
  for (const Scenario& s : scenarios) {
    Host host;
    Object* ob = add_mesh_object(host, s.mesh);
    const Mesh* mesh = static_cast<Mesh*>(ob->data);
    for (float window : s.windows) {
      SCOPED_TRACE(s.name + ", window " + std::to_string(window));
      // Each point alone, so a stop does not hide the later ones, then the whole line.
      for (const Float3& p : s.points) {
        ASSERT_EQ(run(ob, {p}, window), reference(mesh, {p}, window))
            << "point " << p[0] << " " << p[1] << " " << p[2];
      }
      ASSERT_EQ(run(ob, s.points, window), reference(mesh, s.points, window));
    }
  }
}

TEST(ShortestFaces, SampleMeshesMatchThePlainProcedure) {
  // Points on vertices (equal distances to the polygons around a vertex of a regular mesh),
  // on polygon centres (window 0 finds them) and scattered around the surface.
  for (const auto& [file, name] :
       {std::pair{"suzanne-2.79.blend", "Suzanne"}, std::pair{"suzanne-2.79.blend", "Icosphere"},
        std::pair{"sphere-2.79.blend", "PbrtSphere"}}) {
    Host host;
    std::string why;
    Mesh* mesh = load_blend_mesh(host, file, name, &why);
    if (mesh == nullptr) GTEST_SKIP() << "sample file not available: " << why;
    Object* ob = host.object_with_data({}, host::kObjectMesh, mesh, name);
    std::mt19937 random(21);
    std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
    std::vector<Float3> points;
    for (int v = 0; v < mesh->totvert; v += 3) {
      const float* co = mesh->mvert[v].co;
      points.push_back({co[0], co[1], co[2]});
      points.push_back({co[0] + jitter(random), co[1] + jitter(random), co[2] + jitter(random)});
    }
    for (const auto& c : mesh::polygon_centres(mesh)) points.push_back({c[0], c[1], c[2]});
    for (float window : {0.0f, 0.03f, 0.2f, 1.0f, std::numeric_limits<float>::infinity()}) {
      SCOPED_TRACE(std::string(name) + ", window " + std::to_string(window));
      for (const Float3& p : points) ASSERT_EQ(run(ob, {p}, window), reference(mesh, {p}, window));
      ASSERT_EQ(run(ob, points, window), reference(mesh, points, window));
    }
  }
}

TEST(ShortestFaces, PolygonWithoutCornersIsNeverTaken) {
  // A polygon of no corners has a centre that is not a number.
  Host host;
  MeshSpec recipe = squares({{0, 0, 0}, {3, 0, 0}});
  recipe.polys.insert(recipe.polys.begin(), std::vector<int>{});
  recipe.edges = {{0, 1}};
  Object* ob = add_mesh_object(host, recipe);
  const std::vector<Float3> points = {{0.5f, 0.5f, 0}, {3.2f, 0.5f, 0}};
  EXPECT_EQ(run(ob, points, std::numeric_limits<float>::quiet_NaN()), (std::vector<int>{1, 2}));
  EXPECT_EQ(
      reference(static_cast<Mesh*>(ob->data), points, std::numeric_limits<float>::quiet_NaN()),
      (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace clib::test

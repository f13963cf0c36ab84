/*
 * Checks the fan triangulation and corner collection of mesh objects against hand-written index
 * lists. Each test builds meshes in a Host and runs a collector. The triangle collector returns a
 * count and leaves its triangles in the global V三角面序Vi面点ξtemp, which triangle_list() turns into
 * plain vectors for comparison. Since that global outlives a test, the tests that fill it clear it
 * at the end.
 */
#include "mesh/triangles.h"

#include <gtest/gtest.h>

#include "mesh/corner_lists.h"
#include "mesh/values.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

using Lists = std::vector<std::vector<int>>;

std::vector<Float3> vertices(int count) {
  // Every vertex sits at the origin: the expected lists depend on corner indices alone. The count
  // only has to exceed the highest index a polygon uses.
  return std::vector<Float3>(static_cast<std::size_t>(count), Float3{0, 0, 0});
}

Lists triangle_list() {
  return items(V三角面序Vi面点ξtemp.v);
}

TEST(TriangleList, FansEveryPolygonFromItsFirstCorner) {
  struct Case {
    const char* name;
    Lists polys;
    // A polygon of n corners gives n - 2 triangles, all starting at its first corner: {4, 7, 9, 2}
    // gives (4, 7, 9) and (4, 9, 2).
    Lists expected;
  } cases[] = {
      {"quad", {{4, 7, 9, 2}}, {{4, 7, 9}, {4, 9, 2}}},
      {"pentagon", {{0, 1, 2, 3, 4}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
      {"triangle then quad", {{0, 1, 2}, {2, 1, 3, 4}}, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}},
      {"polygons of fewer than three corners give none", {{0, 1}, {5, 6, 7}, {}}, {{5, 6, 7}}},
  };
  for (const Case& c : cases) {
    Host host;
    Object* ob = add_mesh_object(host, {.verts = vertices(10), .polys = c.polys});
    EXPECT_EQ(iΔ收集三角面点ξLIB(ob), static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(triangle_list(), c.expected) << c.name;
  }
  V三角面序Vi面点ξtemp.v.clear();
}

TEST(TriangleList, EachCallReplacesTheList) {
  Host host;
  Object* mixed = add_mesh_object(host, {.verts = vertices(5), .polys = {{0, 1, 2}, {1, 2, 3, 4}}});
  Object* single = add_mesh_object(host, {.verts = vertices(3), .polys = {{2, 1, 0}}});
  EXPECT_EQ(iΔ收集三角面点ξLIB(mixed), 3);
  // The same mesh again must give 1 + 2 = 3 triangles, not 6: a call replaces the list instead of
  // appending to it.
  EXPECT_EQ(iΔ收集三角面点ξLIB(mixed), 3);
  EXPECT_EQ(triangle_list().size(), 3u);
  EXPECT_EQ(iΔ收集三角面点ξLIB(single), 1);
  EXPECT_EQ(triangle_list(), (Lists{{2, 1, 0}}));
  V三角面序Vi面点ξtemp.v.clear();
}

// Successive calls rewrite the entries they keep and release or add the rest: whatever the
// previous list held, the new one is exactly the fan of the new mesh.
TEST(TriangleList, ListsOfAnyPreviousLengthAreReplacedExactly) {
  Host host;
  const Lists two_pentagons = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}};
  const Lists quad = {{3, 2, 1, 0}};
  const Lists hexagon_and_triangle = {{5, 4, 3, 2, 1, 0}, {0, 2, 4}};
  struct Step {
    const char* name;
    Lists polys;
    Lists expected;
  } steps[] = {
      {"six from empty",
       two_pentagons,
       {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {4, 3, 2}, {4, 2, 1}, {4, 1, 0}}},
      {"two over six", quad, {{3, 2, 1}, {3, 1, 0}}},
      {"five over two",
       hexagon_and_triangle,
       {{5, 4, 3}, {5, 3, 2}, {5, 2, 1}, {5, 1, 0}, {0, 2, 4}}},
      {"five over five",
       hexagon_and_triangle,
       {{5, 4, 3}, {5, 3, 2}, {5, 2, 1}, {5, 1, 0}, {0, 2, 4}}},
      {"none over five", {{0, 1}}, {}},
      {"two over none", quad, {{3, 2, 1}, {3, 1, 0}}},
  };
  // The steps depend on their order: the list is not cleared in between, so each call works over
  // what the step before it left.
  for (const Step& step : steps) {
    Object* ob = add_mesh_object(host, {.verts = vertices(6), .polys = step.polys});
    EXPECT_EQ(iΔ收集三角面点ξLIB(ob), static_cast<int>(step.expected.size())) << step.name;
    EXPECT_EQ(triangle_list(), step.expected) << step.name;
    for (const Vi& entry : V三角面序Vi面点ξtemp.v) EXPECT_EQ(entry.size(), 3u) << step.name;
  }
  // An entry left without storage (its allocation failed) is filled anew.
  V三角面序Vi面点ξtemp.v[0].release();
  // The last step left two entries, the first of which now has no storage, so this call meets one
  // unusable and one reusable entry.
  Object* ob = add_mesh_object(host, {.verts = vertices(6), .polys = quad});
  EXPECT_EQ(iΔ收集三角面点ξLIB(ob), 2);
  EXPECT_EQ(triangle_list(), (Lists{{3, 2, 1}, {3, 1, 0}}));
  V三角面序Vi面点ξtemp.v.clear();
}

TEST(TriangleList, CopiesAreIndependentAndCallerOwned) {
  Host host;
  Object* ob = add_mesh_object(host, {.verts = vertices(4), .polys = {{0, 1, 2, 3}}});
  iΔ收集三角面点ξLIB(ob);
  Vec<Vi> copy = VΔΔ得V三角面序Vi面点ξtempLIBGLIB();
  EXPECT_EQ(items(copy), (Lists{{0, 1, 2}, {0, 2, 3}}));
  // Both levels must be separate: the outer array of entries and the corner storage inside an
  // entry.
  EXPECT_NE(copy.data(), V三角面序Vi面点ξtemp.v.data());
  EXPECT_NE(copy[0].data(), V三角面序Vi面点ξtemp.v[0].data());
  copy[0][0] = 99;
  EXPECT_EQ(triangle_list()[0][0], 0);
  copy.release();  // the caller's: element storage and the container's own come from malloc
  V三角面序Vi面点ξtemp.v.clear();
}

TEST(TriangleList, FacePositionCopyIsAlwaysEmpty) {
  Host host;
  Object* ob = add_mesh_object(host, {.verts = vertices(3), .polys = {{0, 1, 2}}});
  // The second round shows that taking the copy once does not change what the next one gives.
  for (int call = 0; call < 2; ++call) {
    iΔ收集三角面点ξLIB(ob);
    Vv copy = VΔΔ得V三角面序v面位tempLIBGLIB();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.data(), nullptr);
  }
  V三角面序Vi面点ξtemp.v.clear();
}

TEST(CornerLists, KeepAtMostFiveCornersAndReuseEntries) {
  Host host;
  Object* ob = add_mesh_object(
      host, {.verts = vertices(8), .polys = {{0, 1, 2, 3, 4, 5}, {7, 6, 5}, {1, 2, 3, 4}}});
  Vec<Vi> out{};
  // Five old entries of seven corners meet three polygons, so the call must drop two entries and
  // shorten the others to 5, 3 and 4 corners. The six-corner polygon loses its last corner, 5.
  for (int i = 0; i < 5; ++i) {  // stale entries: more of them than polygons, one too long
    Vi stale{};
    for (int k = 0; k < 7; ++k) stale.push_back(-1);
    out.push_back(stale);
  }
  Δ收集面点ξLIB(ob, &out);
  EXPECT_EQ(items(out), (Lists{{0, 1, 2, 3, 4}, {7, 6, 5}, {1, 2, 3, 4}}));
  out.release();
}

}  // namespace
}  // namespace clib::test

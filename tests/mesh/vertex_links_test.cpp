/*
 * Checks the links collected for each vertex: its neighbours along edges, the ring of vertices
 * within three edges, and the triangles that use it. The triangles come from the global list
 * rather than from the object passed in, so an object has to be triangulated before its links are
 * collected. The tests cover the order and repeats of entries, the replacement of old output, and
 * the text written to the console.
 */
#include "mesh/vertex_links.h"

#include <gtest/gtest.h>

#include "frame/console.h"
#include "mesh/triangles.h"
#include "mesh/values.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

using List = std::vector<int>;

// The links of ob after triangulating it.
Vec<卍点> links_of(Object* ob) {
  // This has to come first: the face numbers stored in the links are positions in the list it
  // fills.
  iΔ收集三角面点ξLIB(ob);
  Vec<卍点> links{};
  ΔΔ收集连点点面LIB(ob, &links);
  return links;
}

// Clean-up sits in TearDown because a failed ASSERT leaves the test body early; this way the links
// and the global triangle list are still emptied.
class VertexLinks : public ::testing::Test {
 protected:
  void TearDown() override {
    links.release();
    V三角面序Vi面点ξtemp.v.clear();
  }
  Host host;
  Vec<卍点> links{};
};

TEST_F(VertexLinks, OfATriangle) {
  links = links_of(
      add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .polys = {{0, 1, 2}}}));
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(items(links[0].neighbours), (List{1, 2}));  // edges (0,1), (1,2), (2,0)
  EXPECT_EQ(items(links[1].neighbours), (List{0, 2}));
  EXPECT_EQ(items(links[2].neighbours), (List{1, 0}));
  for (int v = 0; v < 3; ++v) {
    // Each vertex is in its own ring here, because three edges lead round the triangle and back,
    // as in 0-1-2-0.
    EXPECT_EQ(items(links[v].ring), (List{0, 1, 2})) << v;
    EXPECT_EQ(items(links[v].faces), (List{0})) << v;
  }
}

TEST_F(VertexLinks, OfASquareWithoutDiagonal) {
  links = links_of(add_mesh_object(
      host, {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, .polys = {{0, 1, 2, 3}}}));
  ASSERT_EQ(links.size(), 4u);
  // No vertex is in its own ring, which shows that the diagonal (0, 2) of the triangulation is not
  // walked as an edge: with it, 0-1-2-0 would lead back to 0 in three steps.
  const List rings[4] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  const List faces[4] = {{0, 1}, {0}, {0, 1}, {1}};  // triangles (0,1,2), (0,2,3)
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(items(links[v].ring), rings[v]) << v;
    EXPECT_EQ(items(links[v].faces), faces[v]) << v;
  }
}

TEST_F(VertexLinks, RingReachesThreeEdgesOutAndRepeatedEdgesRepeatNeighbours) {
  // A path 0-1-2-3-4 with the edge (1, 2) listed twice.
  links = links_of(add_mesh_object(host, {.verts = std::vector<Float3>(5, Float3{0, 0, 0}),
                                          .edges = {{0, 1}, {1, 2}, {2, 1}, {2, 3}, {3, 4}}}));
  EXPECT_EQ(items(links[1].neighbours), (List{0, 2, 2}));
  // From 0 the walk ends at 3, since 4 is four edges away. The doubled edge repeats 2 among the
  // neighbours of 1 but not in any ring.
  EXPECT_EQ(items(links[0].ring), (List{1, 2, 3}));
  EXPECT_EQ(items(links[1].ring), (List{0, 2, 3, 4}));
  EXPECT_EQ(items(links[4].ring), (List{1, 2, 3}));
  EXPECT_TRUE(links[0].faces.empty());
}

TEST_F(VertexLinks, ReplacesWhatTheOutputHeld) {
  Object* ob =
      add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .polys = {{0, 1, 2}}});
  // Called directly instead of through links_of, which would start from an empty vector and never
  // meet the stale entries.
  iΔ收集三角面点ξLIB(ob);
  for (int i = 0; i < 5; ++i) {
    卍点 stale{};
    stale.faces.push_back(7), stale.neighbours.push_back(8), stale.ring.push_back(9);
    links.push_back(stale);
  }
  ΔΔ收集连点点面LIB(ob, &links);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(items(links[0].neighbours), (List{1, 2}));
  EXPECT_EQ(items(links[0].faces), (List{0}));
  EXPECT_EQ(items(links[0].ring), (List{0, 1, 2}));
}

TEST_F(VertexLinks, RingOfVertex35IsTracedOnTheConsole) {
  // Vertex 35 joins 36, which joins 37.
  Object* ob = add_mesh_object(
      host, {.verts = std::vector<Float3>(38, Float3{0, 0, 0}), .edges = {{35, 36}, {36, 37}}});
  // With no polygons this leaves the triangle list empty. It runs before the capture starts, so
  // the captured text comes from collecting the links alone.
  iΔ收集三角面点ξLIB(ob);
  console::Capture capture;
  ΔΔ收集连点点面LIB(ob, &links);
  EXPECT_EQ(capture.out(), gbk("1 i连点ξ2=37 ViP3.push_back36\n"
                               "i点ξ=35  ViP3.size=2\n"
                               "----vector ViP3＝ ------------------------\n "
                               "Vi[ i ] =   36     \n"
                               "Vi[ i ] =   37     \n"
                               "--------------------\n"));
  EXPECT_EQ(items(links[35].ring), (List{36, 37}));
}

TEST_F(VertexLinks, TrianglesOfALargerMeshAreReportedNotWritten) {
  Object* large = add_mesh_object(
      host, {.verts = std::vector<Float3>(5, Float3{0, 0, 0}), .polys = {{0, 1, 4}}});
  Object* small = add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}}, .edges = {{0, 1}}});
  // Only the large mesh is triangulated, so the list still holds (0, 1, 4) when the links of the
  // two-vertex mesh are collected. Corners 0 and 1 get face 0, while corner 4 is reported as index
  // 4 in a vector of size 2.
  iΔ收集三角面点ξLIB(large);
  console::Capture capture;
  ΔΔ收集连点点面LIB(small, &links);
  EXPECT_EQ(capture.out(), out_of_range(2, 4, "struct 卍点"));
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(items(links[0].faces), (List{0}));
  EXPECT_EQ(items(links[1].faces), (List{0}));
  EXPECT_EQ(items(links[1].ring), (List{0}));
}

}  // namespace
}  // namespace clib::test

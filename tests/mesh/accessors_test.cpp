/*
 * Builds small meshes in a fresh Host and checks what the mesh accessors return, write and print.
 * The active element comes from the selection history, while the polygon accessors deal with the
 * first polygon alone. Console output is captured around the polygon calls because the printed
 * corners are checked along with the written ones.
 */
#include "mesh/accessors.h"

#include <gtest/gtest.h>

#include "frame/console.h"
#include "mesh/values.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

constexpr int kVertex = 0, kEdge = 1, kFace = 2;

TEST(ActiveSelection, OnlyTheLastHistoryRecordCounts) {
  struct Case {
    const char* name;
    std::vector<MSelect> history;
    int type;
    int expected;
  } cases[] = {
      {"empty history, vertex", {}, kVertex, -1},
      {"empty history, edge", {}, kEdge, -1},
      {"empty history, face", {}, kFace, -1},
      {"last is an edge, face asked", {{5, kFace}, {3, kEdge}}, kFace, -1},
      {"last is an edge, edge asked", {{5, kFace}, {3, kEdge}}, kEdge, 3},
      {"last is a face", {{1, kVertex}, {7, kFace}}, kFace, 7},
      {"last is a vertex", {{7, kFace}, {0, kVertex}}, kVertex, 0},
  };
  // An index comes back only when the last record has the type asked for. With face 5 followed by
  // edge 3, asking for a face gives -1; the search does not go back to the earlier face.
  for (const Case& c : cases) {
    Host host;
    Mesh* mesh = add_mesh(host, {.verts = {{0, 0, 0}}, .selection = c.history});
    EXPECT_EQ(iΔΔBKE_mesh_mselect_active_get(mesh, c.type), c.expected) << c.name;
  }
}

TEST(VertexCount, IsTheMeshVertexCount) {
  Host host;
  Object* ob = add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  EXPECT_EQ(iΔ返回网点数LIB(ob), 3);
}

TEST(FirstPolygon, WritesAndPrintsEveryCorner) {
  Host host;
  std::vector<Float3> verts(10, Float3{0, 0, 0});
  Object* ob = add_mesh_object(host, {.verts = verts, .polys = {{3, 8, 9, 4}, {0, 1, 2}}});
  // One slot more than the quad has corners, so the remaining -1 shows that writing stops at the
  // polygon's own corner count.
  int out[5] = {-1, -1, -1, -1, -1};
  console::Capture capture;
  ΔΔrna_MeshPoly_vertices_get(ob, out);
  EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{3, 8, 9, 4, -1}));
  EXPECT_EQ(capture.out(), gbk("面点ξ为=  3 \n面点ξ为=  8 \n面点ξ为=  9 \n面点ξ为=  4 \n"));
  EXPECT_EQ(iΔΔrna_MeshPolygon_index_get(ob), 0);
}

TEST(FirstPolygon, MeshWithoutPolygonsWritesAndPrintsNothing) {
  Host host;
  Object* ob = add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}}, .edges = {{0, 1}}});
  int out[1] = {-1};
  console::Capture capture;
  ΔΔrna_MeshPoly_vertices_get(ob, out);
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(capture.out(), "");
  // The index is 0 here too, so a 0 does not tell a caller that a polygon exists.
  EXPECT_EQ(iΔΔrna_MeshPolygon_index_get(ob), 0);
}

}  // namespace
}  // namespace clib::test

// Face centres and normals: per polygon and per fan triangle, local and world space, from a key
// block or MVert.co; a triangle list of another mesh and faces without a direction.
#include "strands/face_collection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/console.h"
#include "mesh/triangles.h"
#include "support/console_bytes.h"
#include "support/mesh_builder.h"
#include "support/shapekey_builder.h"

namespace clib::test {
namespace {

// Doubles each axis, then moves by {1, 2, 3}, which is stored in the last row: local {1, 1, 0}
// becomes {3, 4, 3}.
constexpr Matrix4 kScaledTwiceMoved = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}};

struct Faces {
  std::vector<Float3> centres, normals;
};

// Expects the collection to succeed, so cases that must fail call the function directly. The
// capture swallows the face count printed in polygon mode.
Faces collected(const Object* ob, bool triangles, bool world, int key) {
  ScopedVec<卍Vector> c, n;
  console::Capture quiet;
  EXPECT_TRUE(strands::collect_face_centres_normals(ob, triangles, world, key, c.v, n.v));
  Faces faces;
  for (const 卍Vector& v : c.v) faces.centres.push_back({v.x, v.y, v.z});
  for (const 卍Vector& v : n.v) faces.normals.push_back({v.x, v.y, v.z});
  return faces;
}

class FaceCollection : public ::testing::Test {
 protected:
  // The triangle list is global and outlives a test. Left in place, it would be reused for the
  // next mesh with the same number of vertices.
  void TearDown() override { V三角面序Vi面点ξtemp.v.clear(); }
  Host host;
};

TEST_F(FaceCollection, TriangleCentreAndNormal) {
  Object* ob =
      add_mesh_object(host, {.verts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, .polys = {{0, 1, 2}}});
  // A triangle's fan is the triangle itself, so both modes must agree: the centre is (0 + 3 + 0) /
  // 3 = 1 in x and in y.
  for (bool triangles : {false, true}) {
    Faces faces = collected(ob, triangles, false, -1);
    EXPECT_EQ(faces.centres, (std::vector<Float3>{{1, 1, 0}})) << triangles;
    EXPECT_EQ(faces.normals, (std::vector<Float3>{{0, 0, 1}})) << triangles;
  }
}

TEST_F(FaceCollection, WorldSpaceMovesCentresAndScalesNormals) {
  Object* ob =
      add_mesh_object(host, {.verts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, .polys = {{0, 1, 2}}},
                      {.obmat = kScaledTwiceMoved});
  Faces faces = collected(ob, false, true, -1);
  EXPECT_EQ(faces.centres, (std::vector<Float3>{{3, 4, 3}}));
  // World normals aren't made unit length again: the scale of 2 stays in them, while the
  // translation affects centres only.
  EXPECT_EQ(faces.normals, (std::vector<Float3>{{0, 0, 2}}));
}

TEST_F(FaceCollection, PolygonOfSixCornersCountsItsFirstFive) {
  // A hexagon whose sixth corner is far out: the centre is the mean of the first five.
  Object* ob = add_mesh_object(
      host, {.verts = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 2, 0}, {-50, 1, 0}},
             .polys = {{0, 1, 2, 3, 4, 5}}});
  Faces faces = collected(ob, false, false, -1);
  // x is (0 + 1 + 2 + 1 + 0) / 5 and y is (0 + 0 + 1 + 2 + 2) / 5. Counting the sixth corner would
  // drag x down to -46 / 6.
  EXPECT_FLOAT_EQ(faces.centres[0][0], 4.0f / 5.0f);
  EXPECT_FLOAT_EQ(faces.centres[0][1], 1.0f);
  EXPECT_EQ(faces.normals[0], (Float3{0, 0, 1}));  // diagonals of the first four
}

TEST_F(FaceCollection, PerPolygonReportsTheFaceCount) {
  Object* ob = add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                      .polys = {{0, 1, 2}, {0, 2, 3}}});
  ScopedVec<卍Vector> c, n;
  console::Capture capture;
  strands::collect_face_centres_normals(ob, false, false, -1, c.v, n.v);
  EXPECT_EQ(capture.out(), gbk("V面序Vi面点ξ= 2\n"));
  // Cleared so that the second call is judged alone; triangle mode prints no count.
  capture.clear();
  strands::collect_face_centres_normals(ob, true, false, -1, c.v, n.v);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(FaceCollection, KeyBlockPositionsOnlyWhenAKeyIsNamed) {
  // The three positions differ only in z, 0 in the mesh and in Basis and 6 in Moved, so the
  // centre's z shows where it was read from.
  Mesh* me = add_mesh(host, {.verts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, .polys = {{0, 1, 2}}});
  add_key_block(host, me, "Basis");
  add_key_block(host, me, "Moved", {{0, 0, 6}, {3, 0, 6}, {0, 3, 6}});
  Object* ob = host.object({.type = 1, .data = me});
  EXPECT_EQ(collected(ob, false, false, -1).centres[0], (Float3{1, 1, 0}));
  EXPECT_EQ(collected(ob, false, false, 1).centres[0], (Float3{1, 1, 6}));
  EXPECT_EQ(collected(ob, false, false, -2).centres[0], (Float3{1, 1, 0}));
  EXPECT_EQ(collected(ob, false, false, 7).centres[0], (Float3{1, 1, 0}));  // no such block
}

TEST_F(FaceCollection, TriangleListIsBuiltOnFirstUseThenReused) {
  Object* quad = add_mesh_object(
      host, {.verts = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, .polys = {{0, 1, 2, 3}}});
  // A quad fans into two triangles, and this first call fills the global list with them.
  EXPECT_EQ(collected(quad, true, false, -1).centres.size(), 2u);
  EXPECT_EQ(V三角面序Vi面点ξtemp.v.size(), 2u);
  // Another mesh with as many vertices: the list in place is taken as its own.
  Object* other = add_mesh_object(
      host, {.verts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {9, 9, 9}}, .polys = {{0, 1, 2}}});
  // The second mesh has one triangle, yet two centres come back. Code that moves on to another
  // mesh has to clear or rebuild the list first, as matching vertex counts hide the change.
  EXPECT_EQ(collected(other, true, false, -1).centres.size(), 2u);
}

TEST_F(FaceCollection, TriangleListOfABiggerMeshIsNeverReadThrough) {
  Object* big = add_mesh_object(
      host, {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 0}, {6, 5, 0}},
             .polys = {{0, 1, 2, 3}, {3, 4, 5}}});
  Object* small =
      add_mesh_object(host, {.verts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, .polys = {{0, 1, 2}}});
  // Fills the list with three triangles whose corners go up to vertex 5. The small mesh has
  // vertices 0 to 2, so following the list would read past its end.
  iΔ收集三角面点ξLIB(big);
  // Nine floats hold all three listed triangles, so any that were written would show up as a
  // changed 7.
  std::vector<float> centres(9, 7.0f), normals(9, 7.0f);
  console::Capture capture;
  ΔΔΔ收集面位法(small, true, false, -1, centres.data(), normals.data());
  EXPECT_EQ(centres, std::vector<float>(9, 7.0f));
  EXPECT_EQ(normals, std::vector<float>(9, 7.0f));
  EXPECT_NE(capture.err().find("another mesh"), std::string::npos) << capture.err();
  ScopedVec<卍Vector> c, n;
  EXPECT_FALSE(strands::collect_face_centres_normals(small, true, false, -1, c.v, n.v));
}

TEST_F(FaceCollection, FacesWithoutADirectionGetAZeroNormal) {
  // All corners lie on the x axis, and the last polygon also repeats one. The edges or diagonals
  // are parallel, their cross product is zero, and there is no length to divide by; the result has
  // to be zero rather than NaN, after the matrix as well.
  Object* ob = add_mesh_object(host,
                               {.verts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                .polys = {{0, 1, 2}, {0, 1, 2, 3}, {0, 0, 1}}},
                               {.obmat = kScaledTwiceMoved});
  for (bool world : {false, true}) {
    Faces faces = collected(ob, false, world, -1);
    for (const Float3& n : faces.normals) EXPECT_EQ(n, (Float3{0, 0, 0})) << world;
  }
}

TEST_F(FaceCollection, ExportWritesThreeFloatsPerFace) {
  Object* ob = add_mesh_object(
      host, {.verts = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, .polys = {{0, 1, 2, 3}}},
      {.obmat = kScaledTwiceMoved});
  std::vector<float> centres(9, 7.0f), normals(9, 7.0f);
  console::Capture quiet;
  ΔΔΔ收集面位法(ob, true, true, -1, centres.data(), normals.data());
  // The fan is {0, 1, 2} and {0, 2, 3}. The first centre is {4/3, 2/3, 0} locally and {11/3, 10/3,
  // 3} in world space. Two faces take six floats, so the last three stay 7.
  EXPECT_EQ(centres, (std::vector<float>{4.0f / 3 * 2 + 1, 2.0f / 3 * 2 + 2, 3, 2.0f / 3 * 2 + 1,
                                         4.0f / 3 * 2 + 2, 3, 7, 7, 7}));
  EXPECT_EQ(normals, (std::vector<float>{0, 0, 2, 0, 0, 2, 7, 7, 7}));
}

TEST_F(FaceCollection, NullArgumentsAreReportedAndNothingIsWritten) {
  Object* ob =
      add_mesh_object(host, {.verts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, .polys = {{0, 1, 2}}});
  float out[3] = {7, 7, 7};
  console::Capture capture;
  ΔΔΔ收集面位法(nullptr, false, false, -1, out, out);
  // Only the normals are null here, yet the centres must stay untouched too: the arguments are
  // checked before anything is written.
  ΔΔΔ收集面位法(ob, false, false, -1, out, nullptr);
  EXPECT_EQ(out[0], 7.0f);
  EXPECT_EQ(capture.err().rfind(gbk("ΔΔΔ收集面位法: "), 0), 0u) << capture.err();
  EXPECT_NE(capture.err().find("is null"), std::string::npos);
}

}  // namespace
}  // namespace clib::test

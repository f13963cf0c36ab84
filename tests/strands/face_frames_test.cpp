// Face frames of a template on strands: the worked cases, the faces that get nothing, the
// limits, and the indexed search against the exhaustive one and against the reference
// procedure on random, tied and real meshes.
#include "strands/face_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "mesh/triangles.h"
#include "strands/face_frames_reference.h"
#include "support/blend_mesh.h"
#include "support/console_bytes.h"
#include "support/curve_builder.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

using strands::SplineSearch;

constexpr Matrix4 kScaledTwice = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}};

// The offset sits in the fourth row, so the first three rows are the images of the axes and a
// point is multiplied from the left as a row.
Matrix4 moved(float x, float y, float z) {
  return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

// Squares in the plane z = 0, side `sides[i]`, their lower-left corners at x = 10 i.
MeshSpec squares(const std::vector<float>& sides) {
  MeshSpec recipe;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const float x = 10.0f * i, a = sides[i];
    // The first vertex index of this square, 4 * i. The corners run counter-clockwise seen from
    // above, which makes every normal point along +z.
    const int v = static_cast<int>(recipe.verts.size());
    recipe.verts.insert(recipe.verts.end(), {{x, 0, 0}, {x + a, 0, 0}, {x + a, a, 0}, {x, a, 0}});
    recipe.polys.push_back({v, v + 1, v + 2, v + 3});
  }
  return recipe;
}

// A triangle and a quad sharing an edge, and one vertex no polygon uses.
MeshSpec small_template() {
  // Six vertices, so the output for vertex v of face f is at position 6 * f + v. The unused sixth
  // vertex must keep its sentinel in every block.
  return {.name = "Template",
          .verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {9, 9, 9}},
          .polys = {{0, 1, 2}, {0, 1, 4, 3}}};
}

// Each point is computed from the start and not from the previous point, so rounding does not
// build up along the strand. The fourth coordinate is set to 1 throughout.
SplineSpec line(Float3 from, Float3 step, int count) {
  SplineSpec s;
  for (int i = 0; i < count; ++i) {
    s.points.push_back({from[0] + step[0] * i, from[1] + step[1] * i, from[2] + step[2] * i, 1});
  }
  return s;
}

// Calls the inner function and not the export, because only this one lets the caller choose the
// search. The arrays start out full of sentinels, so whatever the call leaves alone can be
// recognised afterwards.
FaceFrameOutputs run(const Object* base, const Object* shape, float scale, const Object* curve,
                     int key = -1, SplineSearch search = SplineSearch::indexed) {
  FaceFrameOutputs o = sentinel_outputs(base, shape);
  console::Capture capture;
  o.result = strands::place_template_on_faces(
      base, shape, scale, curve, key,
      {o.vertices.data(), o.polygons.data(), o.directions.data(), o.normals.data()}, search);
  o.out = capture.out();
  return o;
}

// Stricter than ==: it tells 0 from -0 and accepts a NaN with identical bits. The sizes are
// compared first, so memcmp never reads past the shorter array.
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Leaves out the console text, because the reference procedure produces none. Tests that compare
// two library runs check the text themselves.
void expect_same(const FaceFrameOutputs& a, const FaceFrameOutputs& b, const std::string& what) {
  EXPECT_EQ(a.result, b.result) << what;
  EXPECT_TRUE(same_bits(a.vertices, b.vertices)) << what;
  EXPECT_EQ(a.polygons, b.polygons) << what;
  EXPECT_TRUE(same_bits(a.directions, b.directions)) << what;
  EXPECT_TRUE(same_bits(a.normals, b.normals)) << what;
}

Float3 at3(const std::vector<float>& v, std::size_t i) {
  return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

void expect_near3(Float3 a, Float3 b, float tolerance, const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tolerance) << what << " axis " << k;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class FaceFrames : public ::testing::Test {
 protected:
  // The triangle list is global, so it has to be emptied here or it would carry one test's
  // triangles into the next.
  void TearDown() override { V三角面序Vi面点ξtemp.v.clear(); }
  Host host;
};

TEST_F(FaceFrames, StrandOfThreePointsPointsTowardsItsFirstPoint) {
  Object* base = add_mesh_object(host, squares({2}));
  Object* shape = add_mesh_object(host, small_template());
  // The strand goes through (1,3,1), (1,2,1) and (1,1,1). The last point is nearest to the centre
  // (1,1,0), and looking back along the strand from there gives (0,1,0). The frame's first axis is
  // that direction crossed with the normal: (0,1,0) x (0,0,1) = (1,0,0).
  Object* curve = add_curve_object(host, {.splines = {line({1, 3, 1}, {0, -1, 0}, 3)}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  EXPECT_TRUE(o.result);
  EXPECT_EQ(at3(o.directions, 0), (Float3{0, 1, 0}));
  EXPECT_EQ(at3(o.normals, 0), (Float3{0, 0, 1}));
  // Frame rows (1,0,0), (0,1,0), (0,0,1) at the centre (1, 1, 0).
  EXPECT_EQ(at3(o.vertices, 1), (Float3{2, 1, 0}));
  EXPECT_EQ(at3(o.vertices, 4), (Float3{2, 1, 1}));
  EXPECT_EQ(at3(o.vertices, 5), (Float3{kSentinel, kSentinel, kSentinel}));  // unused vertex
  // Every placed polygon owns 20 integers whatever its corner count. The triangle fills three and
  // leaves the fourth alone, and the quad starts at 20.
  EXPECT_EQ(std::vector<int>(o.polygons.begin(), o.polygons.begin() + 3),
            (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(o.polygons[3], kSentinelIndex);
  EXPECT_EQ(std::vector<int>(o.polygons.begin() + 20, o.polygons.begin() + 24),
            (std::vector<int>{0, 1, 4, 3}));
  EXPECT_EQ(o.out, gbk("V面序Vi面点ξ= 1\n") + std::string(30, '-') + "\n" +
                       "-------------------------------------------------->>>>    \n");
}

TEST_F(FaceFrames, StraightStrandAlongXGivesMinusXInTheFacePlane) {
  Object* base = add_mesh_object(host, squares({2}));
  Object* shape = add_mesh_object(host, small_template());
  // The strand climbs by 0.1 for every 0.5 along x. Looking back along it gives a slope in z as
  // well, and the expected direction has none, so the part along the normal must be removed before
  // the vector is brought to unit length.
  Object* curve = add_curve_object(host, {.splines = {line({-3, 1, 0.5f}, {0.5f, 0, 0.1f}, 13)}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  expect_near3(at3(o.directions, 0), {-1, 0, 0}, 1e-6f, "direction");
}

TEST_F(FaceFrames, AllBezierCurveLeavesEveryArrayUntouched) {
  Object* base = add_mesh_object(host, squares({1, 1}));
  Object* shape = add_mesh_object(host, small_template());
  Object* curve = add_curve_object(host, {.splines = {{.points = {{}, {}, {}}, .bezier = true},
                                                      {.points = {{}}, .bezier = true}}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  FaceFrameOutputs untouched = sentinel_outputs(base, shape);
  // Finding no strand is not a failure: the call still returns true, and only the arrays stay as
  // they were.
  untouched.result = true;
  expect_same(o, untouched, "all Bezier");
  // Each message appears twice because there are two faces: every face reports both splines as not
  // found, then reports that it has none at all.
  EXPECT_EQ(count_of(o.out, gbk("这  样条  找不到 0\n")), 2u);
  EXPECT_EQ(count_of(o.out, gbk("这  样条  找不到 1\n")), 2u);
  EXPECT_EQ(count_of(o.out, gbk("此面样条数等于0   -------\n")), 2u);
}

TEST_F(FaceFrames, CurveWithoutSplinesLeavesEveryArrayUntouched) {
  Object* base = add_mesh_object(host, squares({1, 1, 1}));
  Object* shape = add_mesh_object(host, small_template());
  Object* curve = add_curve_object(host, {});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  FaceFrameOutputs untouched = sentinel_outputs(base, shape);
  untouched.result = true;
  expect_same(o, untouched, "no spline");
  // With no splines there is nothing to report one by one, so each of the three faces prints only
  // its closing line.
  EXPECT_EQ(count_of(o.out, gbk("此面样条数等于0   -------\n")), 3u);
}

TEST_F(FaceFrames, FaceTwiceTheMeanPathIsTwiceAsLarge) {
  // Paths 3, 3, 6, 12: the mean is 6.
  Object* base = add_mesh_object(host, squares({1, 1, 2, 4}));
  Object* shape = add_mesh_object(host, small_template());
  CurveSpec strands;
  // One strand per square, running down its left edge from y = 5 to y = 0, gives all four faces
  // the same direction, so their frames differ only in size.
  for (int i = 0; i < 4; ++i) strands.splines.push_back(line({10.0f * i, 5, 0}, {0, -1, 0}, 6));
  Object* curve = add_curve_object(host, strands);
  FaceFrameOutputs o = run(base, shape, 0.5f, curve);
  const std::size_t T = 6;
  // Vertex 0 is the template's origin and lands on the centre at any scale, and vertex 5 is
  // unused, so neither can show the ratio.
  for (std::size_t v : {1u, 2u, 3u, 4u}) {
    // The centres follow from squares(): face 2 starts at x = 20 with side 2, face 3 at x = 30
    // with side 4. Their paths of 6 and 12 against the mean of 6 give the factors 1 and 2.
    const Float3 c2 = {21, 1, 0}, c3 = {32, 2, 0};
    const Float3 p2 = at3(o.vertices, 2 * T + v), p3 = at3(o.vertices, 3 * T + v);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(p3[k] - c3[k], 2 * (p2[k] - c2[k])) << v;
    }
  }
  // Unscaled at the mean: template vertex 4 at (1, 0, 1) * 0.5 in the frame x = (1,0,0).
  expect_near3(at3(o.vertices, 2 * T + 4), {21.5f, 1, 0.5f}, 1e-6f, "face at the mean");
}

TEST_F(FaceFrames, TemplatePolygonOfMoreThanTwentyCornersEndsTheCall) {
  Object* base = add_mesh_object(host, squares({1, 1}));
  Object* curve = add_curve_object(host, {.splines = {line({0, 5, 0}, {1, -1, 0}, 20)}});
  // One run on the limit and one just past it, with everything else equal. The step of 0.3 radians
  // keeps even 21 corners within one turn, since 20 * 0.3 = 6 is less than 2 pi.
  for (int corners : {20, 21}) {
    MeshSpec ring{.name = "Ring"};
    std::vector<int> polygon;
    for (int i = 0; i < corners; ++i) {
      ring.verts.push_back({std::cos(0.3f * i), std::sin(0.3f * i), 0});
      polygon.push_back(i);
    }
    // The triangle comes first so that one polygon is already placed when the ring of 21 corners
    // stops the call.
    ring.polys = {{0, 1, 2}, polygon};
    Object* shape = add_mesh_object(host, ring);
    FaceFrameOutputs o = run(base, shape, 1.0f, curve);
    EXPECT_EQ(o.result, corners == 20);
    EXPECT_EQ(count_of(o.out, gbk("!!!!i环数总>20 = 21\n")), corners == 20 ? 0u : 1u);
    // The direction, normal and first polygon of face 0 stay written; face 1 gets nothing.
    EXPECT_NE(o.directions[0], kSentinel) << corners;
    EXPECT_NE(o.polygons[0], kSentinelIndex) << corners;
    EXPECT_EQ(o.directions[3] == kSentinel, corners == 21);
    EXPECT_EQ(o.polygons[20] == kSentinelIndex, corners == 21);
  }
}

TEST_F(FaceFrames, FacesWithoutStrandsKeepThePolygonSlotsPacked) {
  // Face 1 lies more than 1000 from every strand point.
  MeshSpec recipe = squares({1, 1, 1});
  // Face 1 moves from x = 10 to 5010 and face 2 from 20 to 10020. The two strands stand at x = 0
  // and x = 10020, so each reaches exactly one face and the middle face has none.
  for (int v = 4; v < 8; ++v) recipe.verts[v][0] += 5000;
  for (int v = 8; v < 12; ++v) recipe.verts[v][0] += 10000;
  Object* base = add_mesh_object(host, recipe);
  Object* shape = add_mesh_object(host, small_template());
  Object* curve = add_curve_object(
      host, {.splines = {line({0, 3, 0}, {0, -1, 0}, 4), line({10020, 3, 0}, {0, -1, 0}, 4)}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  EXPECT_TRUE(o.result);
  EXPECT_EQ(at3(o.directions, 1), (Float3{kSentinel, kSentinel, kSentinel}));
  EXPECT_EQ(at3(o.normals, 1), (Float3{kSentinel, kSentinel, kSentinel}));
  for (std::size_t v = 6; v < 12; ++v) EXPECT_EQ(o.vertices[3 * v], kSentinel);
  // Placed polygons 0, 1 from face 0, 2, 3 from face 2 (vertex block 12).
  EXPECT_EQ(o.polygons[40], 12);
  EXPECT_EQ(std::vector<int>(o.polygons.begin() + 60, o.polygons.begin() + 64),
            (std::vector<int>{12, 13, 16, 15}));
  EXPECT_EQ(o.polygons[80], kSentinelIndex);
  EXPECT_EQ(count_of(o.out, gbk("这  样条  找不到 1\n")), 2u);  // faces 0 and 1
  EXPECT_EQ(count_of(o.out, gbk("这  样条  找不到 0\n")), 2u);  // faces 1 and 2
  EXPECT_EQ(count_of(o.out, gbk("此面样条数等于0   -------\n")), 1u);
}

TEST_F(FaceFrames, StrandAlongTheNormalGivesNoFrameAndWritesNothing) {
  Object* base = add_mesh_object(host, squares({2}));
  Object* shape = add_mesh_object(host, small_template());
  // The strand drops straight onto the centre (1,1,0) along the face normal, so nothing of its
  // direction remains in the face plane. The face then counts as having no strand: not even its
  // normal is written, and the same closing line is printed.
  Object* curve = add_curve_object(host, {.splines = {line({1, 1, 4}, {0, 0, -1}, 4)}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  FaceFrameOutputs untouched = sentinel_outputs(base, shape);
  untouched.result = true;
  expect_same(o, untouched, "strand along the normal");
  EXPECT_EQ(count_of(o.out, gbk("此面样条数等于0   -------\n")), 1u);
}

TEST_F(FaceFrames, FaceWithoutANormalGivesNoFrame) {
  // The three corners lie on one line, so the normal has zero length. Dividing by that length
  // would give NaN, which the loop over the vertices would catch.
  Object* base =
      add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, .polys = {{0, 1, 2}}});
  Object* shape = add_mesh_object(host, small_template());
  Object* curve = add_curve_object(host, {.splines = {line({0, 3, 0}, {0, -1, 0}, 4)}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  EXPECT_TRUE(o.result);
  EXPECT_EQ(o.directions[0], kSentinel);
  EXPECT_EQ(o.vertices[0], kSentinel);
  for (float v : o.vertices) EXPECT_FALSE(std::isnan(v));
}

TEST_F(FaceFrames, StrandsAreComparedWithCentresInWorldSpace) {
  // The base moved by 100 along x with the strand beside its world position: the same frame
  // as the base at the origin with the strand moved back.
  Object* shape = add_mesh_object(host, small_template());
  Object* moved_base = add_mesh_object(host, squares({2}), {.obmat = moved(100, 0, 0)});
  Object* near_moved = add_curve_object(host, {.splines = {line({101, 3, 1}, {0.2f, -1, 0}, 5)}});
  Object* base = add_mesh_object(host, squares({2}));
  Object* near_origin = add_curve_object(host, {.splines = {line({1, 3, 1}, {0.2f, -1, 0}, 5)}});
  FaceFrameOutputs a = run(moved_base, shape, 1.0f, near_moved);
  FaceFrameOutputs b = run(base, shape, 1.0f, near_origin);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.directions[k], b.directions[k], 1e-6f);
  // Vertex 5 is left out because its slots still hold the sentinel in both runs, and taking 100
  // off one of them would break the comparison.
  for (std::size_t v = 0; v < 5; ++v) {
    const Float3 pa = at3(a.vertices, v), pb = at3(b.vertices, v);
    // The looser tolerance is needed for positions near 100, where neighbouring floats are about
    // 7.6e-6 apart; the directions are short vectors and keep 1e-6.
    expect_near3({pa[0] - 100, pa[1], pa[2]}, pb, 1e-5f, "moved base");
  }
}

TEST_F(FaceFrames, ScaledBaseStretchesNoAxisOfTheFrame) {
  Object* shape = add_mesh_object(host, small_template());
  // The object matrix doubles the unit square, so its world centre is (1, 1, 0). The collected
  // normal doubles in length too; a frame built on it directly would put template vertex 3 at
  // height 2 and not 1.
  Object* base = add_mesh_object(host, squares({1}), {.obmat = kScaledTwice});
  Object* curve = add_curve_object(host, {.splines = {line({1, 3, 1}, {0, -1, 0}, 5)}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  EXPECT_EQ(at3(o.normals, 0), (Float3{0, 0, 2}));  // the normal as collected
  // Template vertex 3 at (0, 0, 1): one unit above the world centre (1, 1, 0).
  expect_near3(at3(o.vertices, 3), {1, 1, 1}, 1e-6f, "vertex on the normal");
  expect_near3(at3(o.vertices, 1), {2, 1, 0}, 1e-6f, "vertex on x");
}

TEST_F(FaceFrames, DiagnosticsForFace224Only) {
  // 226 faces give the indices 0 to 225, so face 224 exists and is not the last one. It starts at
  // x = 2240, right where the first strand stands.
  std::vector<float> sides(226, 1.0f);
  Object* base = add_mesh_object(host, squares(sides));
  Object* shape = add_mesh_object(host, small_template());
  Object* curve = add_curve_object(
      host, {.splines = {line({2240, 5, 0}, {0, -1, 0}, 4), line({0, 5, 0}, {3, -1, 0}, 3)}});
  FaceFrameOutputs o = run(base, shape, 1.0f, curve);
  EXPECT_EQ(count_of(o.out, gbk("----V v元素位thisΠ＝ ------------------------\n")), 1u);
  // One line for every point of both splines, 4 + 3 = 7, although the second spline is too far
  // away to be used.
  EXPECT_EQ(count_of(o.out, gbk("----V V样条序Vv点位[i样条ξ][i]＝ ------------------------\n")),
            7u);
  EXPECT_EQ(count_of(o.out, gbk("(V样条序Vv点位[i样条ξ][i]-v元素位thisΠ)  length  =    ")), 7u);
  // The first strand has its points at y = 5, 4, 3 and 2, and the centre is at y = 0.5. The
  // nearest points are therefore 3, 2 and 1, in that order.
  EXPECT_EQ(count_of(o.out, gbk("i样条ξ= 0  i点ξ前 3   i点ξ中 2  i点ξ后 1     f距离前 ")), 1u);
  EXPECT_EQ(count_of(o.out, gbk("i样条ξ=")), 1u);  // the second spline is out of reach
  // Every face without a base of more than 224 polygons prints none.
  Object* small = add_mesh_object(host, squares(std::vector<float>(224, 1.0f)));
  EXPECT_EQ(count_of(run(small, shape, 1.0f, curve).out, gbk("v元素位thisΠ")), 0u);
}

TEST_F(FaceFrames, NullArgumentsAreReported) {
  Object* base = add_mesh_object(host, squares({1}));
  float f[64] = {};
  int p[64] = {};
  console::Capture capture;
  // The same sound mesh serves as base and template, leaving the null curve as the only thing to
  // refuse. The message has to name both the export and the argument.
  EXPECT_FALSE(bΔΔ收集面法Γ样条矩阵(nullptr, base, base, 1.0f, nullptr, 0, 0, -1, f, p, f, f));
  EXPECT_NE(capture.err().find(gbk("bΔΔ收集面法Γ样条矩阵: curve object is null")),
            std::string::npos)
      << capture.err();
}

// Random strands over random bumpy grids, and strands whose points sit on a lattice so that
// many distances tie.
struct Scene {
  Object* base;
  Object* shape;
  Object* curve;
};

Scene random_scene(Host& host, std::mt19937& rng, bool lattice, int faces_side, int splines,
                   int points) {
  // One generator feeds the whole scene, so the order of the draws decides its content. Adding or
  // moving a draw changes everything that follows, also in later scenes built with the same
  // generator.
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto coordinate = [&](float scale) {
    return lattice ? std::round(unit(rng) * scale) : unit(rng) * scale;
  };
  MeshSpec grid;
  for (int y = 0; y <= faces_side; ++y) {
    for (int x = 0; x <= faces_side; ++x) {
      grid.verts.push_back(
          {static_cast<float>(x), static_cast<float>(y), lattice ? 0 : 0.2f * unit(rng)});
    }
  }
  for (int y = 0; y < faces_side; ++y) {
    for (int x = 0; x < faces_side; ++x) {
      // The lower-left corner of the cell; a row holds faces_side + 1 vertices, so v + faces_side
      // + 1 is the corner straight above it. Every third diagonal of cells holds a triangle over
      // half its cell, which mixes polygons of three and four corners.
      const int v = y * (faces_side + 1) + x;
      if ((x + y) % 3 == 0) {
        grid.polys.push_back({v, v + 1, v + faces_side + 2});
      } else {
        grid.polys.push_back({v, v + 1, v + faces_side + 2, v + faces_side + 1});
      }
    }
  }
  CurveSpec strands;
  for (int s = 0; s < splines; ++s) {
    SplineSpec spline;
    spline.cyclic = s % 4 == 3;
    Float3 p = {coordinate(faces_side), coordinate(faces_side), coordinate(3)};
    for (int i = 0; i < points; ++i) {
      spline.points.push_back({p[0], p[1], p[2], 1});
      // On the lattice the steps are whole numbers and often zero on an axis, so points can
      // repeat. Off it the steps are fractions, and equal distances are unlikely.
      for (float& c : p) c += lattice ? std::round(unit(rng) * 1.5f) : unit(rng);
    }
    // These splines keep their points but are marked Bezier, so they must be passed over without
    // shifting the numbers of the splines after them.
    if (s % 5 == 4) spline.bezier = true;
    strands.splines.push_back(spline);
  }
  // The offset is exact in binary, so lattice points stay exact in world space. It puts them level
  // in x with the quad centres at x + 0.5, where a point one unit to the left ties exactly with
  // one the same distance to the right.
  Matrix4 curve_matrix = moved(0.5f, 0.25f, 0);
  Object* base = add_mesh_object(host, grid);
  // The template is turned and moved, so a difference from the reference in the use of its matrix
  // would show.
  Object* shape =
      add_mesh_object(host, small_template(),
                      {.obmat = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {7, 7, 7, 1}}}});
  Object* curve = add_curve_object(host, strands, {.obmat = curve_matrix});
  return {base, shape, curve};
}

TEST_F(FaceFrames, IndexedSearchAgreesWithTheReference) {
  std::mt19937 rng(12);
  for (int round = 0; round < 12; ++round) {
    const bool lattice = round % 2 == 1;
    // The grid grows from 6 x 6 to 17 x 17 faces and the strands from 5 to 82 points. From round 9
    // on, with 15 x 15 = 225 faces, face 224 exists and its diagnostics enter the console
    // comparison. Odd rounds use the lattice.
    Scene s = random_scene(host, rng, lattice, 6 + round, 6 + round % 4, 5 + 7 * round);
    const std::string what = "round " + std::to_string(round);
    FaceFrameOutputs indexed = run(s.base, s.shape, 0.75f, s.curve, -1, SplineSearch::indexed);
    FaceFrameOutputs exhaustive =
        run(s.base, s.shape, 0.75f, s.curve, -1, SplineSearch::exhaustive);
    expect_same(indexed, exhaustive, what);
    EXPECT_EQ(indexed.out, exhaustive.out) << what;
    expect_same(indexed,
                reference_face_frames(s.base, s.shape, 0.75f, s.curve, -1, Variant::as_built),
                what);
  }
}

TEST_F(FaceFrames, ManySplinesSearchFewerFacesAtATime) {
  struct Case {
    int splines;
    const char* runs;
  } cases[] = {
      {1200, "64 faces, 48 faces per run: a short last run"},
      {9000, "64 faces, a batch of 8 faces per run: the fewest a run holds"},
  };
  // The labels give the run sizes meant for the 64 faces: 48 leaves a last run of 16, while 8
  // divides them evenly. The result must not depend on this split. The generator is seeded anew
  // for each case, so one case does not influence the other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs);
    std::mt19937 rng(8);
    Scene s = random_scene(host, rng, false, 8, c.splines, 4);
    FaceFrameOutputs indexed = run(s.base, s.shape, 1.0f, s.curve, -1, SplineSearch::indexed);
    FaceFrameOutputs exhaustive = run(s.base, s.shape, 1.0f, s.curve, -1, SplineSearch::exhaustive);
    expect_same(indexed, exhaustive, "many splines");
    EXPECT_EQ(indexed.out, exhaustive.out);
  }
}

// Faces scattered far apart (consecutive faces share nothing), strands that the window cuts,
// points exactly on the window's edge, points tied around a centre, repeated points and
// points on a centre: the indexed search agrees with the exhaustive one and the reference,
// diagnostics of face 224 included.
TEST_F(FaceFrames, IndexedSearchAgreesOnScatteredFacesAndWindowEdges) {
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> corner(-1400, 1400);
  MeshSpec recipe;
  std::vector<Float3> centres;
  for (int i = 0; i < 300; ++i) {
    // Whole-number corners keep the centres at exact halves, which the points placed exactly 1000
    // away depend on. Faces with consecutive numbers usually lie far apart, so a search cannot
    // profit from what it found for the face before.
    const float x = static_cast<float>(corner(rng)), y = static_cast<float>(corner(rng) / 8);
    const int v = static_cast<int>(recipe.verts.size());
    recipe.verts.insert(recipe.verts.end(),
                        {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}});
    recipe.polys.push_back({v, v + 1, v + 2, v + 3});
    centres.push_back({x + 0.5f, y + 0.5f, 0});
  }
  CurveSpec strands;
  // 101 points from x = -1200 to x = 2200. The strand is longer than the reach of 1000 to either
  // side, so no face has the whole of it within range.
  strands.splines.push_back(line({-1200, 0.5f, 0.25f}, {34, 0.01f, 0.02f}, 101));
  SplineSpec edges;  // on the window's edge of the first faces, on each axis
  for (int f = 0; f < 8; ++f) {
    const Float3& c = centres[static_cast<std::size_t>(f)];
    edges.points.push_back({c[0] + 1000, c[1], c[2], 1});
    edges.points.push_back({c[0], c[1] - 1000, c[2] + 3, 1});
    edges.points.push_back({c[0] + 2, c[1] + 1, c[2] + 1000, 1});
  }
  strands.splines.push_back(edges);
  SplineSpec tied;  // four at distance 1 around face 5, a fifth farther, repeated points
  const Float3& t = centres[5];
  // The last offset repeats the second, so five points lie at distance 1 while only three can be
  // chosen. The searches must break the tie the same way, or the chosen points and the frame would
  // differ.
  for (Float3 d : {Float3{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 3}, {0, 1, 0}}) {
    tied.points.push_back({t[0] + d[0], t[1] + d[1], t[2] + d[2], 1});
  }
  strands.splines.push_back(tied);
  SplineSpec on_centre;  // a point on face 7's centre
  const Float3& o = centres[7];
  // The middle point has distance zero, and its neighbours tie in pairs at distances 1 and 2.
  for (int i = -2; i <= 2; ++i) on_centre.points.push_back({o[0] + i, o[1], o[2], 1});
  strands.splines.push_back(on_centre);
  SplineSpec walk;
  // Starts half a unit above the centre of face 224, so the face with diagnostics has a dense
  // strand of 300 points close by.
  Float3 p = {centres[224][0], centres[224][1], 0.5f};
  std::uniform_real_distribution<float> step(-1, 1);
  for (int i = 0; i < 300; ++i) {
    walk.points.push_back({p[0], p[1], p[2], 1});
    for (float& c : p) c += step(rng);
  }
  strands.splines.push_back(walk);
  // Comes last and adds no line to the count of lengths at the end of the test.
  strands.splines.push_back({.points = {{}, {}, {}}, .bezier = true});
  Object* base = add_mesh_object(host, recipe);
  Object* shape = add_mesh_object(host, small_template());
  Object* curve = add_curve_object(host, strands);
  FaceFrameOutputs indexed = run(base, shape, 1.0f, curve, -1, SplineSearch::indexed);
  FaceFrameOutputs exhaustive = run(base, shape, 1.0f, curve, -1, SplineSearch::exhaustive);
  expect_same(indexed, exhaustive, "scattered");
  EXPECT_EQ(indexed.out, exhaustive.out);
  expect_same(indexed, reference_face_frames(base, shape, 1.0f, curve, -1, Variant::as_built),
              "scattered");
  // The terms are the points of the splines in the order they were added: the long line, three
  // edge points for each of eight faces, the tied points, the points through a centre, and the
  // walk. Points out of reach are listed as well.
  EXPECT_EQ(count_of(indexed.out, gbk("(V样条序Vv点位[i样条ξ][i]-v元素位thisΠ)  length  =    ")),
            101u + 24u + 6u + 5u + 300u);
}

TEST_F(FaceFrames, AtTheIdentityAsFirstDescribedWithinRounding) {
  std::mt19937 rng(5);
  Scene s = random_scene(host, rng, false, 8, 5, 30);
  // The base is not moved, so carrying the strand points through its matrix once more changes
  // nothing, and its normals are already close to unit length. What still separates the two
  // variants is rounding, hence exact polygons and normals but tolerances for vertices and
  // directions.
  FaceFrameOutputs built = run(s.base, s.shape, 1.5f, s.curve);
  FaceFrameOutputs first =
      reference_face_frames(s.base, s.shape, 1.5f, s.curve, -1, Variant::as_first_described);
  EXPECT_EQ(built.polygons, first.polygons);
  EXPECT_TRUE(same_bits(built.normals, first.normals));
  for (std::size_t i = 0; i < built.vertices.size(); ++i) {
    EXPECT_NEAR(built.vertices[i], first.vertices[i], 2e-5f) << i;
  }
  for (std::size_t i = 0; i < built.directions.size(); ++i) {
    EXPECT_NEAR(built.directions[i], first.directions[i], 1e-6f) << i;
  }
}

TEST_F(FaceFrames, RealMeshesAsBaseAndTemplate) {
  std::string why;
  Mesh* sphere = load_blend_mesh(host, "sphere-2.79.blend", "", &why);
  Mesh* suzanne = load_blend_mesh(host, "suzanne-2.79.blend", "", &why);
  // The skip leaves the test at once, so the null meshes are not used below. The message carries
  // the reason the loader gave.
  if (sphere == nullptr || suzanne == nullptr) GTEST_SKIP() << "sample file not available: " << why;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(-1.5f, 1.5f);
  CurveSpec strands;
  for (int s = 0; s < 12; ++s) {
    SplineSpec spline;
    Float3 p = {unit(rng), unit(rng), unit(rng)};
    for (int i = 0; i < 40; ++i) {
      spline.points.push_back({p[0], p[1], p[2], 1});
      // Steps of at most 0.15 per axis make smooth strands that wind through the region around
      // both meshes.
      for (float& c : p) c += 0.1f * unit(rng);
    }
    strands.splines.push_back(spline);
  }
  Object* curve = add_curve_object(host, strands);
  // Each mesh serves once as base and once as template. The base is moved slightly along x, so
  // that its world centres differ from its local ones.
  for (auto [b, t] : {std::pair{sphere, suzanne}, std::pair{suzanne, sphere}}) {
    Object* base = host.object({.type = 1, .data = b, .obmat = moved(0.1f, 0, 0)});
    Object* shape = host.object({.type = 1, .data = t});
    FaceFrameOutputs indexed = run(base, shape, 0.05f, curve);
    FaceFrameOutputs exhaustive = run(base, shape, 0.05f, curve, -1, SplineSearch::exhaustive);
    expect_same(indexed, exhaustive, "real");
    EXPECT_EQ(indexed.out, exhaustive.out);
    expect_same(indexed, reference_face_frames(base, shape, 0.05f, curve, -1, Variant::as_built),
                "real");
    EXPECT_TRUE(indexed.result);
  }
}

}  // namespace
}  // namespace clib::test

// The spherical brush on a shape key: the strict edges of the sphere and of the clamp, the key
// index and mesh checks, and the whole-mesh loop against a step-by-step reference.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "math/vector.h"
#include "shapekey/brush.h"
#include "shapekey_fixture.h"

namespace clib::test {
namespace {

using Positions = std::vector<Float3>;

// The brush one vertex at a time with 卍Vector values. Local lengths (world_lengths false):
// the displacement is measured as it stands in the mesh's coordinates. World lengths: it is
// carried by the 3x3 part of the matrix first, component by component in the order of the
// point transform.
void reference_brush(const float loc[3], float radius, const float m[4][4], const MVert* base,
                     float* key, int count, bool world_lengths) {
  for (int i = 0; i < count; ++i) {
    卍Vector c(base[i].co);
    卍Vector d(key + 3 * i);
    卍Vector a = transform_point(m, c);
    卍Vector b = transform_point(m, d);
    卍Vector l(loc);
    if (!(radius > (b - l).length())) continue;
    卍Vector g = d - c;
    卍Vector h = l - a;
    float g_length = g.length();
    if (world_lengths) {
      卍Vector carried(g.x * m[0][0] + g.y * m[1][0] + g.z * m[2][0],
                       g.x * m[0][1] + g.y * m[1][1] + g.z * m[2][1],
                       g.x * m[0][2] + g.y * m[1][2] + g.z * m[2][2]);
      g_length = carried.length();
    }
    if (g_length > h.length()) {
      float s = h.length() / g_length;
      (c + g * s).copy_to(key + 3 * i);
    }
  }
}

std::vector<std::uint32_t> bits(const float* values, int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(std::bit_cast<std::uint32_t>(values[i]));
  return out;
}

// A single-vertex mesh at base with a key block at key, brushed from loc with radius.
class BrushEdges : public ::testing::Test {
 protected:
  Host host;
  console::Capture capture;

  Float3 brushed(Float3 base, Float3 key, Float3 loc, float radius,
                 const Matrix4& obmat = kIdentity) {
    Object* target = add_mesh_object(host, {.verts = {base}}, {.obmat = obmat});
    KeyBlock* block = add_key_block(host, static_cast<Mesh*>(target->data), "Basis");
    add_key_block(host, static_cast<Mesh*>(target->data), "Key", {key});
    Object* brush = host.object({.name = "Brush", .loc = loc});
    ΔΔ物体笔刷应用到SK(brush, 1, radius, target);
    EXPECT_EQ(key_block_coordinates(*block), (Positions{base})) << "the reference key moved";
    return key_block_coordinates(*static_cast<KeyBlock*>(block->next))[0];
  }
};

TEST_F(BrushEdges, TheSphereAndTheClampAreStrict) {
  struct Case {
    const char* what;
    Float3 base, key, loc;
    float radius;
    Float3 expected;
  } cases[] = {
      {"inside and displaced too far: pulled back to |h|",
       {0, 0, 0},
       {4, 0, 0},
       {3, 0, 0},
       2,
       {3, 0, 0}},
      {"key exactly at the radius: outside", {0, 0, 0}, {4, 0, 0}, {3, 0, 0}, 1, {4, 0, 0}},
      {"key just inside the radius",
       {0, 0, 0},
       {4, 0, 0},
       {3, 0, 0},
       std::nextafter(1.0f, 2.0f),
       {3, 0, 0}},
      {"no displacement: never changed", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 5, {1, 1, 1}},
      {"brush at the base: moved onto the base", {1, 2, 3}, {1, 2, 4}, {1, 2, 3}, 5, {1, 2, 3}},
      {"|g| equal to |h|: unchanged", {0, 0, 0}, {0, 3, 0}, {0, 0, 3}, 10, {0, 3, 0}},
      {"|g| shorter than |h|: unchanged", {0, 0, 0}, {0, 1, 0}, {0, 0, 3}, 10, {0, 1, 0}},
      {"radius 0", {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 0, {4, 0, 0}},
      {"negative radius", {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, -1, {4, 0, 0}},
      {"not-a-number radius",
       {0, 0, 0},
       {4, 0, 0},
       {4, 0, 0},
       std::numeric_limits<float>::quiet_NaN(),
       {4, 0, 0}},
      {"clamped along the displacement", {0, 0, 0}, {0, 6, 8}, {0, 3, 4}, 6, {0, 3, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(brushed(c.base, c.key, c.loc, c.radius), c.expected) << c.what;
  }
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
}

TEST_F(BrushEdges, TheSphereIsTestedAtTheWorldKeyPosition) {
  Matrix4 moved = kIdentity;
  moved[3] = {10, 0, 0, 1};
  // World key position (14, 0, 0), world base (10, 0, 0): a brush at (13, 0, 0) pulls it to 13.
  EXPECT_EQ(brushed({0, 0, 0}, {4, 0, 0}, {13, 0, 0}, 2, moved), (Float3{3, 0, 0}));
  // The same brush in local coordinates is far from the world key position.
  EXPECT_EQ(brushed({0, 0, 0}, {4, 0, 0}, {3, 0, 0}, 2, moved), (Float3{4, 0, 0}));
}

TEST_F(BrushEdges, AScaledTargetIsClampedAtTheBrushDistanceInTheWorld) {
  Matrix4 doubled = kIdentity;
  doubled[0][0] = doubled[1][1] = doubled[2][2] = 2;
  // Local displacement 2 is 4 in the world; the world distance from base to brush is 3, so the
  // world displacement is cut to 3: local 1.5. Compared as local against world lengths it
  // would be left at 2 (2 < 3).
  EXPECT_EQ(brushed({0, 0, 0}, {2, 0, 0}, {3, 0, 0}, 2, doubled), (Float3{1.5f, 0, 0}));
  Matrix4 halved = kIdentity;
  halved[0][0] = halved[1][1] = halved[2][2] = 0.5f;
  // Local displacement 8 is 4 in the world and shorter than the world distance 5: unchanged.
  EXPECT_EQ(brushed({0, 0, 0}, {8, 0, 0}, {5, 0, 0}, 2, halved), (Float3{8, 0, 0}));
}

class Brush : public ShapeKeyFixture {
 protected:
  Object* brush = host.object({.name = "Brush", .loc = {0, 0, 0.5f}});
};

TEST_F(Brush, NoKeyBlockNoMeshOrNoBrushChangesNothing) {
  for (int index : {-1, 3, -3}) {
    capture.clear();
    ΔΔ物体笔刷应用到SK(brush, index, 100, ob);
    EXPECT_NE(capture.err(), "") << index;
  }
  ΔΔ物体笔刷应用到SK(nullptr, 1, 100, ob);
  ΔΔ物体笔刷应用到SK(brush, 1, 100, nullptr);
  ob->type = 2;
  ΔΔ物体笔刷应用到SK(brush, 1, 100, ob);
  ob->type = 1;
  void* data = frown->data;
  frown->data = nullptr;
  ΔΔ物体笔刷应用到SK(brush, 2, 100, ob);
  frown->data = data;
  MVert* vertices = me->mvert;
  me->mvert = nullptr;
  ΔΔ物体笔刷应用到SK(brush, 2, 100, ob);
  me->mvert = vertices;
  EXPECT_EQ(key_block_coordinates(*frown), kFrown);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(Brush, AShortKeyBlockIsBrushedAsFarAsItGoes) {
  smile->totelem = 2;
  ΔΔ物体笔刷应用到SK(brush, 1, 100, ob);
  smile->totelem = 4;
  Positions expected = kSmile;
  const float* data = static_cast<const float*>(smile->data);
  expected[0] = {data[0], data[1], data[2]};
  expected[1] = {data[3], data[4], data[5]};
  EXPECT_EQ(expected[0], (Float3{0, 0, 0.5f}));  // inside and clamped
  EXPECT_EQ(key_block_coordinates(*smile), expected);
  EXPECT_EQ(expected[2], kSmile[2]);
  EXPECT_EQ(expected[3], kSmile[3]);
  EXPECT_NE(capture.err(), "");
}

// Random and adversarial meshes: with an identity 3x3 part (any translation) the brush gives
// bit for bit the positions of the step-by-step procedure with local lengths; with any other
// matrix those of the procedure with world lengths.
class BrushAgainstReference : public ::testing::TestWithParam<bool> {};

TEST_P(BrushAgainstReference, EveryVertexAsTheStepByStepProcedure) {
  const bool identity_axes = GetParam();
  std::mt19937 random(identity_axes ? 61 : 62);
  std::uniform_real_distribution<float> coordinate(-3, 3);
  std::uniform_int_distribution<int> pick(0, 9);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float specials[] = {0.0f,   -0.0f, 1.0f,
                            kInf,   -kInf, std::numeric_limits<float>::quiet_NaN(),
                            1e-30f, 1e30f, std::numeric_limits<float>::denorm_min()};
  for (int round = 0; round < 200; ++round) {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int k = 0; k < 3; ++k) m[3][k] = coordinate(random);
    if (!identity_axes) {
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) m[r][k] = (r == k ? 1.5f : 0.0f) + 0.5f * coordinate(random);
    }
    const int count = 64;
    std::vector<MVert> base(count);
    std::vector<float> key(3 * count);
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < 3; ++k) {
        base[i].co[k] = coordinate(random);
        float displaced = base[i].co[k] + coordinate(random) * (pick(random) < 5 ? 0.1f : 1.0f);
        key[3 * i + k] = displaced;
      }
      switch (pick(random)) {
        case 0:  // no displacement
          for (int k = 0; k < 3; ++k) key[3 * i + k] = base[i].co[k];
          break;
        case 1:  // a special value somewhere
          key[3 * i + pick(random) % 3] = specials[pick(random) % 9];
          break;
        case 2:
          base[i].co[pick(random) % 3] = specials[pick(random) % 9];
          break;
        default:
          break;
      }
    }
    float loc[3] = {coordinate(random), coordinate(random), coordinate(random)};
    float radius = round % 10 == 0 ? 0.0f : std::fabs(coordinate(random)) * 1.5f;
    if (round % 7 == 0) {  // brush centre on a world base position
      卍Vector a = transform_point(m, 卍Vector(base[round % count].co));
      a.copy_to(loc);
    }
    std::vector<float> expected = key;
    reference_brush(loc, radius, m, base.data(), expected.data(), count, !identity_axes);
    shapekey::Brush sphere{{loc[0], loc[1], loc[2]}, radius};
    shapekey::apply_brush(sphere, m, base.data(), key.data(), count);
    ASSERT_EQ(bits(key.data(), 3 * count), bits(expected.data(), 3 * count)) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Matrices, BrushAgainstReference, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "IdentityAxes" : "AnyAxes"; });

}  // namespace
}  // namespace clib::test

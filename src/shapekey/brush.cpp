/*
 * Pulls shape key vertices back towards their base positions inside a sphere. The export checks
 * the objects, the key block and the vertex array, limits the count to what both arrays hold, and
 * passes the sphere on. The matrix is then tested once to choose a loop, which rewrites the key
 * positions in place and only reads the base mesh.
 */
#include "shapekey/brush.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "shapekey/inputs.h"
#include "shapekey/key_blocks.h"

namespace clib::shapekey {
namespace {

struct Xyz {
  float x, y, z;
};

inline float length(const Xyz& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// p.x*m[0] + p.y*m[1] + p.z*m[2] + m[3], in that order (the point transform of 卍Vector).
inline Xyz transform_point(const float m[4][4], const float* p) {
  return {p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0],
          p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1],
          p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2] + m[3][2]};
}

// Leaves out the translation row, because a displacement is a difference of two points and moving
// the object doesn't change it.
inline Xyz transform_direction(const float m[4][4], const Xyz& d) {
  return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0],
          d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
          d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

// The comparison is exact, so a nearly identity matrix takes the general path. Translation isn't
// looked at; both loops still apply it to points.
bool has_identity_axes(const float m[4][4]) {
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      if (m[row][column] != (row == column ? 1.0f : 0.0f)) return false;
  return true;
}

// The flag is fixed at compile time, so the identity loop measures displacements without a matrix
// product per vertex.
template <bool kIdentityAxes>
void clamp_all(const Brush& brush, const float m[4][4], const MVert* base, float* key, int count) {
  const float* centre = brush.centre;
  for (int i = 0; i < count; ++i) {
    float* d = key + 3 * static_cast<std::ptrdiff_t>(i);
    const float* c = base[i].co;
    Xyz world_key = transform_point(m, d);
    Xyz to_key{world_key.x - centre[0], world_key.y - centre[1], world_key.z - centre[2]};
    // Written as a negated "greater than" so that a NaN distance also skips the vertex. A vertex
    // exactly on the radius is outside.
    if (!(brush.radius > length(to_key))) continue;
    Xyz world_base = transform_point(m, c);
    Xyz g{d[0] - c[0], d[1] - c[1], d[2] - c[2]};
    Xyz h{centre[0] - world_base.x, centre[1] - world_base.y, centre[2] - world_base.z};
    float g_length = kIdentityAxes ? length(g) : length(transform_direction(m, g));
    float h_length = length(h);
    // Passing this test means g_length is above zero, so the division below is defined.
    if (!(g_length > h_length)) continue;
    // A ratio of world lengths can scale the local displacement because the matrix is linear. With
    // scale 2, base 0, key x = 3, centre x = 4 and radius 3, the world lengths are 6 and 4, so s =
    // 2/3 and the key moves to x = 2, which is 4 in the world.
    float s = h_length / g_length;
    d[0] = c[0] + g.x * s;
    d[1] = c[1] + g.y * s;
    d[2] = c[2] + g.z * s;
  }
}

}  // namespace

void apply_brush(const Brush& brush, const float obmat[4][4], const MVert* base, float* key,
                 int count) {
  if (has_identity_axes(obmat)) {
    clamp_all<true>(brush, obmat, base, key, count);
  } else {
    clamp_all<false>(brush, obmat, base, key, count);
  }
}

}  // namespace clib::shapekey

extern "C" {

CLIB_EXPORT void ΔΔ物体笔刷应用到SK(const Object* brush, int key_index, float radius,
                                    const Object* target) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name, {{brush, "brush"}})) return;
    const Mesh* mesh = clib::shapekey::mesh_of(export_name, target);
    if (mesh == nullptr) return;
    float obmat[4][4];
    std::copy(&target->obmat[0][0], &target->obmat[0][0] + 16, &obmat[0][0]);
    KeyBlock* block = clib::shapekey::key_block(target, key_index);
    if (block == nullptr || block->data == nullptr) {
      clib::console::error("%s: key index %d designates no key block with data; nothing changed\n",
                           clib::console::literal(export_name).c_str(), key_index);
      return;
    }
    if (mesh->mvert == nullptr) {
      clib::console::error("%s: mesh %.66s has no vertex array; nothing changed\n",
                           clib::console::literal(export_name).c_str(), mesh->id.name);
      return;
    }
    // The inner max keeps the clamp's upper bound from falling below zero. A block of 100 elements
    // on a mesh of 120 vertices gives 100 and the message below; a block larger than the mesh is
    // cut to totvert silently.
    int count = std::clamp(block->totelem, 0, std::max(mesh->totvert, 0));
    if (count < mesh->totvert) {
      clib::console::error(
          "%s: key block %.64s holds %d of the mesh's %d vertices; the rest are "
          "left alone\n",
          clib::console::literal(export_name).c_str(), block->name, block->totelem, mesh->totvert);
    }
    clib::shapekey::Brush sphere{{brush->loc[0], brush->loc[1], brush->loc[2]}, radius};
    clib::shapekey::apply_brush(sphere, obmat, mesh->mvert, static_cast<float*>(block->data),
                                count);
  });
}

}  // extern "C"

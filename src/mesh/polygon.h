// Measurements of one polygon of a mesh (its unit normal, centre and an in-plane direction)
// and the normal of a polygon given as a point list. Corner positions come from a vertex array
// in MVert layout, normally Mesh.mvert. The per-polygon measurements are inline so that
// whole-mesh loops pay no call per polygon.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/export.h"
#include "frame/host.h"
#include "frame/host_checks.h"
#include "math/container.h"
#include "mesh/mesh.h"

namespace clib::mesh {

inline 卍Vector corner_point(const Mesh* mesh, const MVert* vertices, const MPoly& polygon, int k) {
  return 卍Vector(corner_position(mesh, vertices, polygon, k));
}

// Newell's sum over the corners made unit, or (0, 0, 1) when the sum has no direction.
卍Vector newell_normal(const Mesh* mesh, const MVert* vertices, const MPoly& polygon);

// cross(a - b, c - d) made unit, or (0, 0, 0) when it has no direction; the same float
// arithmetic as the 卍Vector operations, on plain floats so that a whole-mesh loop builds one
// vector per polygon.
inline 卍Vector unit_cross_of_differences(const float* a, const float* b, const float* c,
                                          const float* d) {
  const float u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  const float v[3] = {c[0] - d[0], c[1] - d[1], c[2] - d[2]};
  const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                      u[0] * v[1] - u[1] * v[0]};
  const float squared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  if (!(squared > 1.0e-35f)) return {};
  const float len = std::sqrt(squared);
  return {n[0] / len, n[1] / len, n[2] / len};
}

// Unit normal by corner count: triangle edges, quad diagonals, Newell's sum beyond four
// corners, (0, 0, 1) below three corners. A triangle or quad without a direction gives
// (0, 0, 0).
inline 卍Vector polygon_normal(const Mesh* mesh, const MVert* vertices, const MPoly& polygon) {
  auto p = [&](int k) { return corner_position(mesh, vertices, polygon, k); };
  switch (polygon.totloop) {
    case 3:
      return unit_cross_of_differences(p(0), p(1), p(1), p(2));
    case 4:
      return unit_cross_of_differences(p(0), p(2), p(1), p(3));
    default:
      return polygon.totloop > 4 ? newell_normal(mesh, vertices, polygon)
                                 : 卍Vector(0.0f, 0.0f, 1.0f);
  }
}

// The mean of the corner positions.
inline 卍Vector polygon_centre(const Mesh* mesh, const MVert* vertices, const MPoly& polygon) {
  卍Vector sum;
  for (int k = 0; k < polygon.totloop; ++k) sum += corner_position(mesh, vertices, polygon, k);
  return sum / polygon.totloop;
}

// Corner 0 minus corner 1, not normalised; (0, 0, 0) for a polygon of fewer than two corners,
// whose second corner would be a loop of another polygon or past the mesh's loops.
inline 卍Vector polygon_direction(const Mesh* mesh, const MVert* vertices, const MPoly& polygon) {
  if (polygon.totloop < 2) return {};
  return corner_point(mesh, vertices, polygon, 0) - corner_point(mesh, vertices, polygon, 1);
}

// The normal of the first three points (exactly three) or of the diagonals of the first four,
// normalised without a guard: points without a direction give not-a-number components. A list
// of fewer than three points reports each missing point as an out-of-range access and gives
// (0, 0, 1).
卍Vector point_list_normal(const Vv& points);

// Whether the polygon exports can read a polygon: the mesh, vertex array and polygon are not
// null, the mesh is not an object or other data in its place (by its ID code) and has its
// loop array, and the polygon's loops lie inside Mesh.mloop and name vertices below
// Mesh.totvert (checked whichever vertex array in MVert layout is given). Silent and inline:
// a sound polygon costs a few comparisons per call.
inline bool polygon_readable(const Mesh* mesh, const MVert* vertices, const MPoly* polygon) {
  const bool all_given = (mesh != nullptr) & (vertices != nullptr) & (polygon != nullptr);
  return all_given && host::has_id_code_or_none(mesh->id, 'M', 'E') &&
         host::polygon_sound(*mesh, *polygon);
}

// The loops of a quad that polygon_readable accepts, loaded once for the check and the
// measure; null for any other polygon, which takes polygon_readable's path.
inline const MLoop* readable_quad(const Mesh* mesh, const MVert* vertices, const MPoly* polygon) {
  if (mesh == nullptr || vertices == nullptr || polygon == nullptr) return nullptr;
  if (polygon->totloop != 4 || !host::has_id_code_or_none(mesh->id, 'M', 'E')) return nullptr;
  const auto start = static_cast<std::uint32_t>(polygon->loopstart);
  const auto loop_count = static_cast<std::uint32_t>(mesh->totloop);
  if (((start | loop_count) >> 31) != 0 || start + 4 > loop_count || mesh->mloop == nullptr) {
    return nullptr;
  }
  const MLoop* loops = mesh->mloop + start;
  const auto at = [&](int k) { return static_cast<std::uint32_t>(loops[k].v); };
  const bool inside =
      std::max(std::max(at(0), at(1)), std::max(at(2), at(3))) < host::vertex_limit(*mesh);
  return inside ? loops : nullptr;
}

// Reports on standard error why polygon_readable refused the polygon.
[[gnu::cold]] void report_unreadable_polygon(const char* export_name, const Mesh* mesh,
                                             const MVert* vertices, const MPoly* polygon) noexcept;

}  // namespace clib::mesh

extern "C" {

// The polygon exports read nothing of a polygon polygon_readable refuses: the normal export
// writes nothing (nor for a null output), the others give (0, 0, 0). A null point list gives
// (0, 0, 0), reported.
CLIB_EXPORT void Δ求面法线LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                              float* out);
// 卍Vector results travel as their C record (frame/records.h), which converts to 卍Vector.
CLIB_EXPORT clib_vector vΔ求面法线LIB(const Vv* points);
CLIB_EXPORT clib_vector vΔ求面位LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon);
CLIB_EXPORT clib_vector vΔΔ求面x方向(const Mesh* mesh, const MVert* vertices, const MPoly* polygon);
}

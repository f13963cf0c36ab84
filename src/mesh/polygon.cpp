/*
 * Derives polygon normals from mesh corners or from a plain point list, and exports these and the
 * inline measurements of the header. The mesh normal goes through polygon_normal, which turns to
 * newell_normal only beyond four corners; the list normal has its own path and other rules for
 * degenerate input.
 */
#include "mesh/polygon.h"

#include "frame/guard.h"

namespace clib::mesh {

卍Vector newell_normal(const Mesh* mesh, const MVert* vertices, const MPoly& polygon) {
  卍Vector sum;
  // Starting from the last corner brings in the closing edge, so at least one corner is needed.
  // The unit square (0,0), (1,0), (1,1), (0,1) sums to z = 2, twice its area, facing +z.
  const float* prev = corner_position(mesh, vertices, polygon, polygon.totloop - 1);
  for (int k = 0; k < polygon.totloop; ++k) {
    const float* cur = corner_position(mesh, vertices, polygon, k);
    sum.x += (prev[1] - cur[1]) * (prev[2] + cur[2]);
    sum.y += (prev[2] - cur[2]) * (prev[0] + cur[0]);
    sum.z += (prev[0] - cur[0]) * (prev[1] + cur[1]);
    prev = cur;
  }
  卍Vector unit = sum.unit_or_zero();
  return unit.is_zero() ? 卍Vector(0.0f, 0.0f, 1.0f) : unit;
}

卍Vector point_list_normal(const Vv& points) {
  // Points are read in index order through the bounds-checked access, so each missing point
  // is reported once and reads as (0, 0, 0).
  const bool triangle = points.size() == 3;
  卍Vector p0 = points[0], p1 = points[1], p2 = points[2];
  // A triangle skips index 3, which would be reported as missing. These reads stay ahead of the
  // size test so that short lists are reported.
  卍Vector p3 = triangle ? 卍Vector() : points[3];
  if (points.size() < 3) return {0.0f, 0.0f, 1.0f};
  // Points after the fourth have no influence.
  卍Vector normal = triangle ? (p0 - p1).cross(p1 - p2) : (p0 - p2).cross(p1 - p3);
  normal.normalize();
  return normal;
}

}  // namespace clib::mesh

extern "C" {

CLIB_EXPORT void Δ求面法线LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                              float* out) {
  clib::guarded(__func__,
                [&] { clib::mesh::polygon_normal(mesh, vertices, *polygon).copy_to(out); });
}

CLIB_EXPORT clib_vector vΔ求面法线LIB(const Vv* points) {
  return clib::guarded(__func__, 卍Vector{},
                       [&]() -> 卍Vector { return clib::mesh::point_list_normal(*points); })
      .record();
}

CLIB_EXPORT clib_vector vΔ求面位LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon) {
  return clib::guarded(
             __func__, 卍Vector{},
             [&]() -> 卍Vector { return clib::mesh::polygon_centre(mesh, vertices, *polygon); })
      .record();
}

CLIB_EXPORT clib_vector vΔΔ求面x方向(const Mesh* mesh, const MVert* vertices,
                                     const MPoly* polygon) {
  return clib::guarded(
             __func__, 卍Vector{},
             [&]() -> 卍Vector { return clib::mesh::polygon_direction(mesh, vertices, *polygon); })
      .record();
}
}

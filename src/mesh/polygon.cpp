/*
 * Computes polygon normals, centres and directions for the exports, and the normal of a bare point
 * list. The mesh exports first run a silent check and go to the reporting path only when it
 * refuses, so a readable polygon pays for no messages. Readable quads have a short path of their
 * own through the normal export; other polygons go through the general measurement.
 */
#include "mesh/polygon.h"

#include "frame/arguments.h"
#include "frame/guard.h"
#include "frame/host_checks.h"

namespace clib::mesh {

// Needs at least one corner, since prev starts at corner totloop - 1; starting there brings in the
// closing edge from the last corner to the first. For the unit square (0,0), (1,0), (1,1), (0,1)
// in the xy plane only the edge from (1,1) to (0,1) adds to z, (1 - 0) * (1 + 1) = 2, and the unit
// normal is (0, 0, 1).
卍Vector newell_normal(const Mesh* mesh, const MVert* vertices, const MPoly& polygon) {
  卍Vector sum;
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
  卍Vector p3 = triangle ? 卍Vector() : points[3];
  // Comes after the reads on purpose: returning earlier would drop the reports of the missing
  // points.
  if (points.size() < 3) return {0.0f, 0.0f, 1.0f};
  卍Vector normal = triangle ? (p0 - p1).cross(p1 - p2) : (p0 - p2).cross(p1 - p3);
  normal.normalize();
  return normal;
}

}  // namespace clib::mesh

namespace clib::mesh {

// Repeats the refused check with reporting tests. The && chain stops at the first failure, so mesh
// and polygon are dereferenced only once the tests before have passed.
void report_unreadable_polygon(const char* export_name, const Mesh* mesh, const MVert* vertices,
                               const MPoly* polygon) noexcept {
  guarded(export_name, [&] {
    (void)(host::mesh_arrays_present(export_name, mesh, "mesh", host::kLoopArray) &&
           all_present(export_name, {{vertices, "vertex array"}, {polygon, "polygon"}}) &&
           host::polygon_fits(export_name, *mesh, *polygon));
  });
}

}  // namespace clib::mesh

namespace {

// Tells the two refusals apart: when the polygon itself is readable, the null output is what
// remains to report.
[[gnu::cold]] void report_unreadable_normal(const char* export_name, const Mesh* mesh,
                                            const MVert* vertices, const MPoly* polygon,
                                            const float* out) noexcept {
  if (!clib::mesh::polygon_readable(mesh, vertices, polygon)) {
    clib::mesh::report_unreadable_polygon(export_name, mesh, vertices, polygon);
  } else {
    clib::guarded(export_name, [&] { clib::all_present(export_name, {{out, "out"}}); });
  }
}

// Δ求面法线LIB of a polygon that is not a readable quad: out of line, so that the quad's path
// keeps its arguments in the registers they arrive in.
[[gnu::noinline]] void normal_of_any_polygon(const char* export_name, const Mesh* mesh,
                                             const MVert* vertices, const MPoly* polygon,
                                             float* out) noexcept {
  if (!clib::mesh::polygon_readable(mesh, vertices, polygon) || out == nullptr) {
    return report_unreadable_normal(export_name, mesh, vertices, polygon, out);
  }
  clib::guarded(export_name,
                [&] { clib::mesh::polygon_normal(mesh, vertices, *polygon).copy_to(out); });
}

}  // namespace

extern "C" {

CLIB_EXPORT void Δ求面法线LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                              float* out) {
  // The loops come back already checked, so the vertex indices can be used directly. The
  // differences 0 - 2 and 1 - 3 match the quad case of polygon_normal; keep the two in step or
  // quads would get different normals by path.
  const MLoop* quad = clib::mesh::readable_quad(mesh, vertices, polygon);
  if (quad != nullptr && out != nullptr) [[likely]] {
    clib::mesh::unit_cross_of_differences(vertices[quad[0].v].co, vertices[quad[2].v].co,
                                          vertices[quad[1].v].co, vertices[quad[3].v].co)
        .copy_to(out);
    return;
  }
  normal_of_any_polygon(__func__, mesh, vertices, polygon, out);
}

CLIB_EXPORT clib_vector vΔ求面法线LIB(const Vv* points) {
  // Taken outside the lambda, where __func__ would name the lambda's call operator instead of the
  // export.
  const char* name = __func__;
  return clib::guarded(name, 卍Vector{},
                       [&]() -> 卍Vector {
                         if (!clib::all_present(name, {{points, "points"}})) return {};
                         return clib::mesh::point_list_normal(*points);
                       })
      .record();
}

CLIB_EXPORT clib_vector vΔ求面位LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon) {
  if (!clib::mesh::polygon_readable(mesh, vertices, polygon)) {
    clib::mesh::report_unreadable_polygon(__func__, mesh, vertices, polygon);
    return 卍Vector{}.record();
  }
  return clib::guarded(
             __func__, 卍Vector{},
             [&]() -> 卍Vector { return clib::mesh::polygon_centre(mesh, vertices, *polygon); })
      .record();
}

CLIB_EXPORT clib_vector vΔΔ求面x方向(const Mesh* mesh, const MVert* vertices,
                                     const MPoly* polygon) {
  if (!clib::mesh::polygon_readable(mesh, vertices, polygon)) {
    clib::mesh::report_unreadable_polygon(__func__, mesh, vertices, polygon);
    return 卍Vector{}.record();
  }
  // The result keeps the edge's length: corners (3,0,0) and (1,0,0) give (2,0,0).
  return clib::guarded(
             __func__, 卍Vector{},
             [&]() -> 卍Vector { return clib::mesh::polygon_direction(mesh, vertices, *polygon); })
      .record();
}
}

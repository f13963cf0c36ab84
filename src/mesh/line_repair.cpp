#include "mesh/line_repair.h"

#include <algorithm>
#include <cmath>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/polygon.h"

namespace clib::mesh {

const float pull_constant = 0.70710678118654752f;

namespace {

// Angle bounds in radians, compared in double precision.
constexpr double kEighthTurn = 0.7853981633974483;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kThreeEighthsTurn = 2.356194490192345;
constexpr double kHalfTurn = 3.141592653589793;

卍Vector point_at(const float* points, int i) {
  return 卍Vector(points + 3 * static_cast<std::ptrdiff_t>(i));
}

bool usable(const 卍Vector& v) {
  const float length = v.length();
  return length > 0.0f && std::isfinite(length);
}

// Pulls the unit direction a toward b: a + t (b - a) made unit, t = K / sine / |b - a|, with
// t in the precision of the sine (float for the half angle, double for the half complement).
template <class Real>
卍Vector pulled(const 卍Vector& a, const 卍Vector& b, Real sine) {
  const 卍Vector s = b - a;
  const Real t = pull_constant / sine / s.length();
  return (a + s * static_cast<float>(t)).normalized();
}

// The side direction of the point's polygon, or its fallbacks; false (reported) when
// the polygon cannot be read.
bool searched_direction(const char* export_name, const RepairInput& in, 卍Vector& a) {
  if (!all_present(export_name,
                   {{in.object, "object"}, {in.points, "points"}, {in.faces, "faces"}})) {
    return false;
  }
  // Only the point's own polygon is read, and checked below: a line repaired point by point
  // pays nothing per call for the rest of the mesh.
  const Mesh* mesh = host::checked_mesh(export_name, in.object, "object",
                                        host::kVertexArray | host::kPolygonArrays);
  if (mesh == nullptr) return false;
  if (in.index < 0 || in.index >= in.count) {
    console::error("%s: point %d is outside the %d points of the line; nothing written\n",
                   console::literal(export_name).c_str(), in.index, in.count);
    return false;
  }
  const int face = in.faces[in.index];
  if (face < 0 || face >= mesh->totpoly) {
    console::error(
        "%s: polygon %d of point %d is outside the mesh (%d polygons); nothing "
        "written\n",
        console::literal(export_name).c_str(), face, in.index, mesh->totpoly);
    return false;
  }
  const MPoly& polygon = mesh->mpoly[face];
  if (!host::polygon_fits(export_name, *mesh, polygon)) return false;
  a = side_direction(mesh, mesh->mvert, polygon, in.points, in.count, in.index);
  if (a.is_zero()) a = side_direction(mesh, mesh->mvert, polygon, in.points, in.count, 0);
  if (a.is_zero()) {
    // Carried as a direction: the 3x3 part of the world matrix, without its translation.
    a = m3::from_f44(in.object->obmat) * polygon_direction(mesh, mesh->mvert, polygon);
  }
  return true;
}

}  // namespace

卍Vector side_direction(const Mesh* mesh, const MVert* vertices, const MPoly& polygon,
                        const float* points, int end, int start) {
  if (static_cast<long long>(start) + 1 >= end) return {};
  const 卍Vector normal = polygon_normal(mesh, vertices, polygon);
  for (int i = start; i + 1 < end; ++i) {
    卍Vector side = normal.cross(point_at(points, i + 1) - point_at(points, i));
    if (!side.is_zero()) return side;
  }
  return {};
}

bool repair_line(const char* export_name, const RepairInput& in, float* previous, float* current) {
  卍Vector a(current);
  const 卍Vector b(previous);
  if (a.length() == 0.0f && !searched_direction(export_name, in, a)) return false;

  const float length = a.length();
  if (length == 0.0f) {
    // Dividing by the zero length would write not-a-number components.
    const bool keep = usable(b);
    console::error("%s: point %d has no side direction; %s\n",
                   console::literal(export_name).c_str(), in.index,
                   keep ? "the previous direction is kept" : "zero is written");
    const 卍Vector kept = keep ? b : 卍Vector();
    kept.copy_to(previous);
    kept.copy_to(current);
    return true;
  }
  a = {a.x / length, a.y / length, a.z / length};

  if (!b.is_zero() && in.index != 0) {
    // The angle of 卍Vector::angle_to, in single precision, compared with the bounds in double.
    // The cosine is clamped: for exactly opposite unit vectors the float dot product can fall
    // just below -1, where the arc cosine is not a number.
    const float cosine = std::clamp(a.normalized().dot(b.normalized()), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    if (angle >= kThreeEighthsTurn) {
      a.negate();
    } else if (angle >= kQuarterTurn && angle < kThreeEighthsTurn) {
      a.negate();
      if (in.adjust) a = pulled(a, b, std::sin(angle / 2));
    } else if (angle > kEighthTurn && angle < kQuarterTurn && in.adjust) {
      a = pulled(a, b, std::sin((kHalfTurn - angle) / 2));
    }
  }
  a.copy_to(previous);
  a.copy_to(current);
  return true;
}

}  // namespace clib::mesh

extern "C" {

CLIB_EXPORT clib_vector vΔ寻找不平行Г(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                                      const float* points, const int* /*unused*/, int end,
                                      int start) {
  const char* name = __func__;
  return clib::guarded(name, 卍Vector(),
                       [&]() -> 卍Vector {
                         if (start < 0) {
                           clib::console::error("%s: start %d is negative; no direction searched\n",
                                                clib::console::literal(name).c_str(), start);
                           return {};
                         }
                         if (static_cast<long long>(start) + 1 >= end) return {};
                         if (!clib::mesh::polygon_readable(mesh, vertices, polygon)) {
                           clib::mesh::report_unreadable_polygon(name, mesh, vertices, polygon);
                           return {};
                         }
                         if (!clib::all_present(name, {{points, "points"}})) return {};
                         return clib::mesh::side_direction(mesh, vertices, *polygon, points, end,
                                                           start);
                       })
      .record();
}

CLIB_EXPORT void RepairFrontBackLinesCrossF(const Object* object, int index, int count,
                                            const float* points, const int* faces,
                                            clib::Flag adjust, float* previous, float* current) {
  const char* name = __func__;
  clib::guarded(name, [&] {
    if (!clib::all_present(name,
                           {{previous, "previous direction"}, {current, "current direction"}})) {
      return;
    }
    clib::mesh::repair_line(name, {object, index, count, points, faces, clib::is_set(adjust)},
                            previous, current);
  });
}
}

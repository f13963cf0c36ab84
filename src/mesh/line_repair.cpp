#include "mesh/line_repair.h"

#include <algorithm>
#include <cmath>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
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

// x*m[0] + y*m[1] + z*m[2] of the object's world matrix: a direction, without translation.
卍Vector carried_as_direction(const float (&matrix)[4][4], const 卍Vector& d) {
  return {d.x * matrix[0][0] + d.y * matrix[1][0] + d.z * matrix[2][0],
          d.x * matrix[0][1] + d.y * matrix[1][1] + d.z * matrix[2][1],
          d.x * matrix[0][2] + d.y * matrix[1][2] + d.z * matrix[2][2]};
}

bool usable(const 卍Vector& v) {
  const float length = v.length();
  return length > 0.0f && std::isfinite(length);
}

// Pulls the unit direction a toward b: a + t (b - a) made unit, t = K / sin(half) / |b - a|.
卍Vector pulled(const 卍Vector& a, const 卍Vector& b, double half) {
  const 卍Vector s = b - a;
  const float t = pull_constant / static_cast<float>(std::sin(half)) / s.length();
  return (a + s * t).normalized();
}

// The side direction of the point's polygon, or its fallbacks; false (reported) when
// the polygon cannot be read.
bool searched_direction(const char* export_name, const RepairInput& in, 卍Vector& a) {
  if (!all_present(export_name,
                   {{in.object, "object"}, {in.points, "points"}, {in.faces, "faces"}}) ||
      !all_present(export_name, {{in.object->data, "object's mesh"}})) {
    return false;
  }
  if (in.index < 0 || in.index >= in.count) {
    console::error("%s: point %d is outside the %d points of the line; nothing written\n",
                   console::literal(export_name).c_str(), in.index, in.count);
    return false;
  }
  const Mesh* mesh = of(in.object);
  const int face = in.faces[in.index];
  if (face < 0 || face >= mesh->totpoly) {
    console::error(
        "%s: polygon %d of point %d is outside the mesh (%d polygons); nothing "
        "written\n",
        console::literal(export_name).c_str(), face, in.index, mesh->totpoly);
    return false;
  }
  const MPoly& polygon = mesh->mpoly[face];
  a = side_direction(mesh, mesh->mvert, polygon, in.points, in.count, in.index);
  if (a.is_zero()) a = side_direction(mesh, mesh->mvert, polygon, in.points, in.count, 0);
  if (a.is_zero()) {
    a = carried_as_direction(in.object->obmat, polygon_direction(mesh, mesh->mvert, polygon));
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
    // The cosine is clamped: for exactly opposite unit vectors the float dot product can fall
    // just below -1, where the arc cosine is not a number.
    const float cosine = std::clamp(a.normalized().dot(b.normalized()), -1.0f, 1.0f);
    const double angle = std::acos(cosine);
    if (angle >= kThreeEighthsTurn) {
      a.negate();
    } else if (angle >= kQuarterTurn && angle < kThreeEighthsTurn) {
      a.negate();
      if (in.adjust) a = pulled(a, b, angle / 2.0);
    } else if (angle > kEighthTurn && angle < kQuarterTurn && in.adjust) {
      a = pulled(a, b, (kHalfTurn - angle) / 2.0);
    }
  }
  a.copy_to(previous);
  a.copy_to(current);
  return true;
}

}  // namespace clib::mesh

extern "C" {

CLIB_EXPORT 卍Vector vΔ寻找不平行Г(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                                   const float* points, const int* /*unused*/, int end, int start) {
  const char* name = __func__;
  return clib::guarded(name, 卍Vector(), [&]() -> 卍Vector {
    if (start < 0) {
      clib::console::error("%s: start %d is negative; no direction searched\n",
                           clib::console::literal(name).c_str(), start);
      return {};
    }
    if (static_cast<long long>(start) + 1 >= end) return {};
    if (!clib::all_present(name, {{mesh, "mesh"},
                                  {vertices, "vertex array"},
                                  {polygon, "polygon"},
                                  {points, "points"}})) {
      return {};
    }
    return clib::mesh::side_direction(mesh, vertices, *polygon, points, end, start);
  });
}

CLIB_EXPORT void RepairFrontBackLinesCrossF(const Object* object, int index, int count,
                                            const float* points, const int* faces,
                                            unsigned char adjust, float* previous, float* current) {
  const char* name = __func__;
  clib::guarded(name, [&] {
    if (!clib::all_present(name,
                           {{previous, "previous direction"}, {current, "current direction"}})) {
      return;
    }
    clib::mesh::repair_line(name, {object, index, count, points, faces, adjust != 0}, previous,
                            current);
  });
}
}

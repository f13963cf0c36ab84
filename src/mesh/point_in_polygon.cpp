#include "mesh/point_in_polygon.h"

#include <cmath>

#include "frame/guard.h"

namespace clib::mesh {
namespace {

// Corner coordinates are expected within +-10000; a bound starts at the far end of that range.
constexpr float kBoundStart = 10000.0f;

struct Box {
  卍Vector min{kBoundStart, kBoundStart, kBoundStart};
  卍Vector max{-kBoundStart, -kBoundStart, -kBoundStart};

  void add(const 卍Vector& p) {
    for (int axis = 0; axis < 3; ++axis) {
      if (p[axis] < min[axis]) min[axis] = p[axis];
      if (p[axis] > max[axis]) max[axis] = p[axis];
    }
  }
  bool holds(const 卍Vector& p, int axis) const {
    return !(p[axis] < min[axis] || p[axis] > max[axis]);
  }
  float extent(int axis) const { return std::fabs(max[axis] - min[axis]); }
};

// The projection plane: the axis the crossing test runs along (vertical) and the axis crossings
// are compared on. The box is tested on the same two axes.
struct Plane {
  int vertical;
  int crossing;
};

Plane choose_plane(const Box& box, float tolerance) {
  constexpr int x = 0, y = 1, z = 2;
  if (box.extent(x) < tolerance) return {y, z};
  if (box.extent(y) < tolerance) return {x, z};
  return {y, x};
}

bool crosses_odd_times(const 卍Vector& p, const 卍Vector* corners, std::size_t count, Plane plane) {
  const int u = plane.vertical, w = plane.crossing;
  bool inside = false;
  for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
    const 卍Vector& pi = corners[i];
    const 卍Vector& pj = corners[j];
    if ((pi[u] > p[u]) != (pj[u] > p[u])) {
      float w_cross = (pj[w] - pi[w]) * ((p[u] - pi[u]) / (pj[u] - pi[u])) + pi[w];
      if (w_cross > p[w]) inside = !inside;
    }
  }
  return inside;
}

}  // namespace

bool point_in_polygon(const 卍Vector& point, const 卍Vector* corners, std::size_t count,
                      float tolerance, bool exact) {
  Box box;
  for (std::size_t i = 0; i < count; ++i) box.add(corners[i]);
  Plane plane = choose_plane(box, tolerance);
  if (!box.holds(point, plane.vertical) || !box.holds(point, plane.crossing)) return false;
  if (!exact) return true;
  return crosses_odd_times(point, corners, count, plane);
}

}  // namespace clib::mesh

extern "C" {

CLIB_EXPORT bool bΔΔ是在多边形内LIB(const 卍Vector* point, const Vv* polygon, float tolerance,
                                    clib::Flag exact) {
  return clib::guarded(__func__, false, [&]() -> bool {
    return clib::mesh::point_in_polygon(*point, polygon->data(), polygon->size(), tolerance,
                                        clib::is_set(exact));
  });
}
}

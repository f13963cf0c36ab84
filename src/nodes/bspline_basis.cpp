/*
 * Evaluates points of a uniform cubic B-spline segment and reports keys with a very large y, for
 * both solvers.
 */
#include "nodes/bspline_basis.h"

#include "frame/console.h"

namespace clib::nodes {

void trace_large_y(std::size_t key_count, const 卍Vector* keys) {
  constexpr float kLargeY = 100000.0f;
  for (std::size_t i = 0; i < key_count; ++i) {
    if (keys[i].y > kLargeY) console::print("大于y=  %f    \n", static_cast<double>(keys[i].y));
  }
}

卍Vector spline_point(float t, const 卍Vector& k0, const 卍Vector& k1, const 卍Vector& k2,
                      const 卍Vector& k3) {
  float t2 = t * t;
  float t3 = t2 * t;
  // The four weights add up to 1. At t = 0 they are 1/6, 4/6, 1/6 and 0, so k3 has no pull on a
  // segment's first point.
  float w0 = (1.0f - 3.0f * t + 3.0f * t2 - t3) / 6.0f;
  float w1 = (4.0f - 6.0f * t2 + 3.0f * t3) / 6.0f;
  float w2 = (1.0f + 3.0f * t + 3.0f * t2 - 3.0f * t3) / 6.0f;
  float w3 = t3 / 6.0f;
  return {w0 * k0.x + w1 * k1.x + w2 * k2.x + w3 * k3.x,
          w0 * k0.y + w1 * k1.y + w2 * k2.y + w3 * k3.y,
          w0 * k0.z + w1 * k1.z + w2 * k2.z + w3 * k3.z};
}

}  // namespace clib::nodes

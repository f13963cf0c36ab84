/*
 * Gives each point a 30-bit key from its place in the points' box, then sorts the positions by
 * key. One pass finds the box from the finite coordinates; a second scales them, interleaves their
 * bits and stores the keys.
 */
#include "strands/z_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace clib::strands {

void z_order(const 卍Vector* points, std::size_t count, std::vector<std::size_t>& order) {
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (std::size_t i = 0; i < count; ++i) {
    const float c[3] = {points[i].x, points[i].y, points[i].z};
    for (int a = 0; a < 3; ++a) {
      if (!std::isfinite(c[a])) continue;
      lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
    }
  }
  const auto spread = [](std::uint32_t v) {  // bit b to bit 3 b
    std::uint32_t x = v & 0x3ffu;
    x = (x | (x << 16)) & 0x030000ffu;
    x = (x | (x << 8)) & 0x0300f00fu;
    x = (x | (x << 4)) & 0x030c30c3u;
    return (x | (x << 2)) & 0x09249249u;
  };
  double span = 0.0;  // one scale for every axis
  // An axis without a finite coordinate gives -infinity here and leaves span as it was.
  for (int a = 0; a < 3; ++a) span = std::max(span, static_cast<double>(hi[a]) - lo[a]);
  std::vector<std::pair<std::uint32_t, std::size_t>> keyed(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float c[3] = {points[i].x, points[i].y, points[i].z};
    std::uint32_t key = 0;
    for (int a = 0; a < 3; ++a) {
      // With span 0 the division would give NaN, which has no valid integer conversion.
      const double t = span > 0 && std::isfinite(span) && std::isfinite(c[a])
                           ? (c[a] - lo[a]) / span * 1023.0
                           : 0.0;
      // With span 10, an offset of 5 gives 511.5, cut to 511; axis a fills bits a, a + 3, a + 6
      // and so on.
      key |= spread(static_cast<std::uint32_t>(std::clamp(t, 0.0, 1023.0))) << a;
    }
    keyed[i] = {key, i};
  }
  std::sort(keyed.begin(), keyed.end());
  order.resize(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = keyed[i].second;
}

}  // namespace clib::strands

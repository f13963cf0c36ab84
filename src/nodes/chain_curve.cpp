/*
 * Turns the keys and node times of one half of a path into points, by the banded spline where its
 * conditions hold and by straight lines elsewhere. The caller takes the limit and the point count
 * from here first, sizes the curve, and only then samples into it.
 */
#include "nodes/chain_curve.h"

#include <algorithm>

#include "nodes/bspline.h"

namespace clib::nodes {
namespace {

void fill_linear(const Vv& keys, const Vi& times, Vv& curve) {
  std::size_t j = 0;
  for (std::size_t k = 0; k + 1 < keys.size() && k < times.size(); ++k) {
    const int n = times.data()[k];
    const 卍Vector& from = keys.data()[k];
    const 卍Vector& to = keys.data()[k + 1];
    // With n = 4, t runs 0, 0.25, 0.5, 0.75; the key at t = 1 is the first point of the next
    // segment. A time of 0 or less adds no point.
    for (int s = 0; s < n && j < curve.size(); ++s, ++j) {
      auto t = static_cast<float>(static_cast<double>(s) / static_cast<double>(n));
      curve.data()[j] = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                         from.z + (to.z - from.z) * t};
    }
  }
}

}  // namespace

// An upper bound on the points, not their number: times 10 and 20 with three keys give 20 * 2 = 40
// for 30 points.
std::int64_t sample_limit(const Vi& times, std::size_t key_count) {
  if (key_count == 0) return 0;
  const std::int64_t largest = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
  return largest * static_cast<std::int64_t>(key_count - 1);
}

std::int64_t point_count(const Vi& times) {
  std::int64_t total = 0;
  for (int t : times) total += std::max(t, 0);
  return total;
}

void sample_chain_curve(const Vv& keys, const Vi& times, int limit, Vv& curve) {
  const auto key_count = static_cast<long long>(keys.size());
  // The spline writes nothing outside these bounds, so such paths need the straight lines: two
  // keys with a node time of 2 have limit 2, below 3.
  if (key_count >= 2 && key_count + 1 <= limit && key_count <= INT32_MAX) {
    sample_bspline_banded(static_cast<int>(key_count), limit, keys, times, curve);
  } else {
    fill_linear(keys, times, curve);
  }
}

}  // namespace clib::nodes

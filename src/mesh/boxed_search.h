// The boxed three-nearest search as each lane width builds it (boxed_search_lanes.inc), and
// what every width shares: the constants of its skipping rule and the scalar start of its
// bounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>

#include "mesh/boxed_points.h"

namespace clib::mesh::boxed_search {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A box is skipped when its squared gap to the query is above the third nearest squared
// distance T times this, and a point when its own squared distance is. Two squared distances
// whose square roots round to the same float differ by less than 1 part in 2^22; the box gap
// and a point's float squared distance differ from the exact values by less than 14 parts in
// 2^24. So whatever is skipped is, after the square root, strictly farther than sqrt(T).
constexpr float kMargin = 1.0f + 1.0f / 524288.0f;  // 1 + 2^-19
// Below this squared distance (a distance of 1e-4) the searches' 1e-5 in place of 0 could
// reorder distances: no certain answer.
constexpr float kSmallestSquared = 1e-8f;
// How many points on each side of the hint's are measured for the starting bound.
constexpr int kHintReach = 4;
// Points measured within some lane's bound that one search keeps (those above every bound are
// dropped when it fills).
constexpr std::size_t kMostRecorded = 128;
// The points are split into leaves of up to 8 (8 slots each) and the leaves into groups of 8.
constexpr std::size_t kLeafSize = 8;
constexpr std::size_t kGroupSize = 8;

// The points whose distances start a query's bound: those next to the hint's in point order,
// lo .. hi, or (lo < 0) the hint's three alone when these lie far apart.
inline void hint_range(const int* hint, std::size_t count, int& lo, int& hi) {
  lo = std::max(0, std::min({hint[0], hint[1], hint[2]}) - kHintReach);
  hi = std::min(static_cast<int>(count) - 1, std::max({hint[0], hint[1], hint[2]}) + kHintReach);
  if (hi - lo > 2 * kHintReach + 4) lo = hi = -1;
}

// The three smallest squared distances from q to the points a hint starts with, times the
// margin: the bound of a query with a hint of its own.
inline float hint_bound(const BoxedPoints::View& at, const SearchPoint& q, const int* hint) {
  float smallest[3] = {kInfinity, kInfinity, kInfinity};
  int lo, hi;
  hint_range(hint, at.count, lo, hi);
  const int n = lo < 0 ? 3 : hi - lo + 1;
  for (int j = 0; j < n; ++j) {
    const SearchPoint& c = at.points[lo < 0 ? hint[j] : lo + j];
    const float dx = c.x - q.x, dy = c.y - q.y, dz = c.z - q.z;
    float s = dx * dx + dy * dy + dz * dz;
    for (float& level : smallest) {
      if (s < level) std::swap(s, level);
    }
  }
  return smallest[2] * kMargin;
}

// W queries at once (see BoxedPoints::three_nearest).
void search_sse(const BoxedPoints::View& at, const SearchPoint* q, const int* const* hints,
                BoxedPoints::Three* out, bool* certain);
#if defined(__x86_64__) || defined(__i386__)
// Eight at once; only where the processor has AVX2.
void search_avx2(const BoxedPoints::View& at, const SearchPoint* q, const int* const* hints,
                 BoxedPoints::Three* out, bool* certain);
bool avx2_available();
#endif

}  // namespace clib::mesh::boxed_search

#include "mesh/boxed_points.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace clib::mesh {
namespace {

constexpr float kUnused = std::numeric_limits<float>::quiet_NaN();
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
constexpr std::size_t kLanes = BoxedPoints::kLanes;

struct Entry {
  SearchPoint point;
  int index;
};

float coordinate(const SearchPoint& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Orders entries[begin, end) into leaves of `fan`: a median split of the longest axis that
// leaves whole leaves on the left.
void split(std::vector<Entry>& entries, std::size_t begin, std::size_t end, std::size_t fan) {
  if (end - begin <= fan) return;
  float lo[3] = {kInfinity, kInfinity, kInfinity}, hi[3] = {-kInfinity, -kInfinity, -kInfinity};
  for (std::size_t i = begin; i < end; ++i) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], coordinate(entries[i].point, a));
      hi[a] = std::max(hi[a], coordinate(entries[i].point, a));
    }
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
  }
  const std::size_t leaves = (end - begin + fan - 1) / fan;
  const std::size_t middle = begin + leaves / 2 * fan;
  std::nth_element(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                   entries.begin() + static_cast<std::ptrdiff_t>(middle),
                   entries.begin() + static_cast<std::ptrdiff_t>(end),
                   [axis](const Entry& a, const Entry& b) {
                     return coordinate(a.point, axis) < coordinate(b.point, axis);
                   });
  split(entries, begin, middle, fan);
  split(entries, middle, end, fan);
}

// The four smallest squared distances met so far, ascending, with their point indices.
struct Nearest {
  float squared[4];
  int index[4];
  int count = 0;

  void add(float s, int i) {
    int at;
    if (count < 4) {
      at = count++;
    } else if (s < squared[3]) {
      at = 3;
    } else {
      return;
    }
    while (at > 0 && squared[at - 1] > s) {
      squared[at] = squared[at - 1], index[at] = index[at - 1];
      --at;
    }
    squared[at] = s, index[at] = i;
  }
};

// Four lanes of floats: SSE on x86-64, plain loops elsewhere.
#if defined(__SSE2__)
using Lanes = __m128;
// From four floats just written one by one (a vector load of them would wait for the stores).
Lanes gather(const float* p) {
  return _mm_setr_ps(p[0], p[1], p[2], p[3]);
}
Lanes splat(float v) {
  return _mm_set1_ps(v);
}
Lanes add(Lanes a, Lanes b) {
  return _mm_add_ps(a, b);
}
Lanes sub(Lanes a, Lanes b) {
  return _mm_sub_ps(a, b);
}
Lanes mul(Lanes a, Lanes b) {
  return _mm_mul_ps(a, b);
}
Lanes max(Lanes a, Lanes b) {
  return _mm_max_ps(a, b);
}
Lanes min(Lanes a, Lanes b) {
  return _mm_min_ps(a, b);
}
// Bit j set when a[j] <= b[j] (never for a lane that is not a number).
unsigned at_most(Lanes a, Lanes b) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(a, b)));
}
#else
struct Lanes {
  float v[4];
};
Lanes gather(const float* p) {
  return {{p[0], p[1], p[2], p[3]}};
}
Lanes splat(float v) {
  return {{v, v, v, v}};
}
template <class Op>
Lanes each(Lanes a, Lanes b, Op op) {
  return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
}
Lanes add(Lanes a, Lanes b) {
  return each(a, b, [](float x, float y) { return x + y; });
}
Lanes sub(Lanes a, Lanes b) {
  return each(a, b, [](float x, float y) { return x - y; });
}
Lanes mul(Lanes a, Lanes b) {
  return each(a, b, [](float x, float y) { return x * y; });
}
Lanes max(Lanes a, Lanes b) {
  return each(a, b, [](float x, float y) { return x > y ? x : y; });
}
Lanes min(Lanes a, Lanes b) {
  return each(a, b, [](float x, float y) { return x < y ? x : y; });
}
unsigned at_most(Lanes a, Lanes b) {
  unsigned bits = 0;
  for (int j = 0; j < 4; ++j) bits |= static_cast<unsigned>(a.v[j] <= b.v[j]) << j;
  return bits;
}
#endif

// Per lane, the four smallest squared distances inserted so far, ascending, with their point
// indices; +infinity (and index -1) where fewer were inserted. Inserting is branch-free: each
// level keeps the smaller of its value and the one carried down (a value equal to a level's
// passes below it), so all four lanes are inserted at once. A lane that is not a number is
// never inserted.
#if defined(__SSE2__)
struct LaneNearest {
  Lanes squared[4] = {splat(kInfinity), splat(kInfinity), splat(kInfinity), splat(kInfinity)};
  __m128i index[4] = {_mm_set1_epi32(-1), _mm_set1_epi32(-1), _mm_set1_epi32(-1),
                      _mm_set1_epi32(-1)};

  void add(Lanes s, int i) {
    __m128i carried = _mm_set1_epi32(i);
    for (int level = 0; level < 4; ++level) {
      const Lanes below = _mm_cmplt_ps(s, squared[level]);
      const __m128i take = _mm_castps_si128(below);
      const Lanes kept = squared[level];
      squared[level] = _mm_or_ps(_mm_and_ps(below, s), _mm_andnot_ps(below, kept));
      s = _mm_or_ps(_mm_and_ps(below, kept), _mm_andnot_ps(below, s));
      const __m128i kept_index = index[level];
      index[level] = _mm_or_si128(_mm_and_si128(take, carried), _mm_andnot_si128(take, kept_index));
      carried = _mm_or_si128(_mm_and_si128(take, kept_index), _mm_andnot_si128(take, carried));
    }
  }
  Lanes third() const { return squared[2]; }
  void take(float (&values)[4][kLanes], int (&indices)[4][kLanes]) const {
    for (int level = 0; level < 4; ++level) {
      _mm_storeu_ps(values[level], squared[level]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(indices[level]), index[level]);
    }
  }
};
#else
struct LaneNearest {
  float squared_[4][kLanes];
  int index_[4][kLanes];
  LaneNearest() {
    for (int level = 0; level < 4; ++level) {
      for (std::size_t k = 0; k < kLanes; ++k)
        squared_[level][k] = kInfinity, index_[level][k] = -1;
    }
  }
  void add(Lanes lanes, int i) {
    for (std::size_t k = 0; k < kLanes; ++k) {
      float s = lanes.v[k];
      int carried = i;
      for (int level = 0; level < 4; ++level) {
        if (s < squared_[level][k])
          std::swap(s, squared_[level][k]), std::swap(carried, index_[level][k]);
      }
    }
  }
  Lanes third() const { return gather(squared_[2]); }
  void take(float (&values)[4][kLanes], int (&indices)[4][kLanes]) const {
    std::memcpy(values, squared_, sizeof values);
    std::memcpy(indices, index_, sizeof indices);
  }
};
#endif

}  // namespace

BoxedPoints::BoxedPoints(const std::vector<SearchPoint>& points)
    : count_(points.size()), points_(points) {
  std::vector<Entry> entries(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) entries[i] = {points[i], static_cast<int>(i)};
  split(entries, 0, entries.size(), kLeaf);

  const std::size_t leaf_count = (entries.size() + kLeaf - 1) / kLeaf;
  group_count_ = (leaf_count + kGroup - 1) / kGroup;
  const std::size_t leaves = group_count_ * kGroup, slots = leaves * kLeaf;
  xs_.assign(slots, kUnused), ys_.assign(slots, kUnused), zs_.assign(slots, kUnused);
  index_.assign(slots, -1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    xs_[i] = entries[i].point.x, ys_[i] = entries[i].point.y, zs_[i] = entries[i].point.z;
    index_[i] = entries[i].index;
  }
  for (int a = 0; a < 3; ++a) {
    leaves_.lo[a].assign(leaves, kInfinity), leaves_.hi[a].assign(leaves, -kInfinity);
    groups_.lo[a].assign(group_count_, kInfinity), groups_.hi[a].assign(group_count_, -kInfinity);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t leaf = i / kLeaf, group = leaf / kGroup;
    for (int a = 0; a < 3; ++a) {
      const float c = coordinate(entries[i].point, a);
      leaves_.lo[a][leaf] = std::min(leaves_.lo[a][leaf], c);
      leaves_.hi[a][leaf] = std::max(leaves_.hi[a][leaf], c);
      groups_.lo[a][group] = std::min(groups_.lo[a][group], c);
      groups_.hi[a][group] = std::max(groups_.hi[a][group], c);
    }
  }
}

bool BoxedPoints::three_nearest(const SearchPoint& q, const int* hint, Three& out) const {
  const SearchPoint qs[kLanes] = {q, q, q, q};
  const int* hints[kLanes] = {hint, hint, hint, hint};
  Three found[kLanes];
  bool certain[kLanes];
  three_nearest(qs, hints, found, certain);
  out = found[0];
  return certain[0];
}

void BoxedPoints::three_nearest(const SearchPoint* q, const int* const* hints, Three* out,
                                bool* certain) const {
  for (std::size_t k = 0; k < kLanes; ++k) certain[k] = false;
  if (count_ < 3) return;
  float qc[3][kLanes];
  for (std::size_t k = 0; k < kLanes; ++k) qc[0][k] = q[k].x, qc[1][k] = q[k].y, qc[2][k] = q[k].z;
  const Lanes qx = gather(qc[0]), qy = gather(qc[1]), qz = gather(qc[2]);
  // Per query, the squared distances that may still matter: at most its bound.
  // The points next to the hint's (in point order) start a tight bound: the third smallest
  // of their squared distances.
  auto neighbourhood = [this](const int* h, int& lo, int& hi) {
    lo = std::max(0, std::min({h[0], h[1], h[2]}) - kHintReach);
    hi = std::min(static_cast<int>(count_) - 1, std::max({h[0], h[1], h[2]}) + kHintReach);
    return hi - lo <= 2 * kHintReach + 4;  // else only the hint's own points
  };
  float bound[kLanes];
  Lanes bounds = splat(kInfinity);
  const bool shared =
      hints[0] != nullptr && hints[1] == hints[0] && hints[2] == hints[0] && hints[3] == hints[0];
  if (shared) {
    // One hint for every query: the three smallest per lane, without a branch.
    Lanes first = splat(kInfinity), second = first, third = first;
    auto measure = [&](int i) {
      const SearchPoint& c = points_[static_cast<std::size_t>(i)];
      const Lanes dx = sub(splat(c.x), qx), dy = sub(splat(c.y), qy), dz = sub(splat(c.z), qz);
      const Lanes squared = add(add(mul(dx, dx), mul(dy, dy)), mul(dz, dz));
      third = min(third, max(second, squared));
      second = min(second, max(first, squared));
      first = min(first, squared);
    };
    int lo, hi;
    if (neighbourhood(hints[0], lo, hi)) {
      for (int i = lo; i <= hi; ++i) measure(i);
    } else {
      for (int j = 0; j < 3; ++j) measure(hints[0][j]);
    }
    bounds = mul(third, splat(kMargin));
    std::memcpy(bound, &bounds, sizeof bound);
  } else {
    for (std::size_t k = 0; k < kLanes; ++k) {
      bound[k] = kInfinity;
      if (hints[k] == nullptr) continue;
      Nearest start;
      auto measure = [&](int i) {
        const SearchPoint& c = points_[static_cast<std::size_t>(i)];
        const float dx = c.x - q[k].x, dy = c.y - q[k].y, dz = c.z - q[k].z;
        start.add(dx * dx + dy * dy + dz * dz, i);
      };
      int lo, hi;
      if (neighbourhood(hints[k], lo, hi)) {
        for (int i = lo; i <= hi; ++i) measure(i);
      } else {
        for (int j = 0; j < 3; ++j) measure(hints[k][j]);
      }
      bound[k] = start.squared[2] * kMargin;
    }
    bounds = gather(bound);
  }

  auto box_gaps = [&](const Boxes& boxes, std::size_t b) {
    Lanes sum = splat(0.0f);
    const Lanes qa[3] = {qx, qy, qz};
    for (int a = 0; a < 3; ++a) {
      const Lanes below = sub(splat(boxes.lo[a][b]), qa[a]);
      const Lanes above = sub(qa[a], splat(boxes.hi[a][b]));
      const Lanes gap = max(max(below, above), splat(0.0f));
      sum = add(sum, mul(gap, gap));
    }
    return sum;
  };

  LaneNearest nearest;
  const Lanes margin = splat(kMargin);
  for (std::size_t g = 0; g < group_count_; ++g) {
    if (at_most(box_gaps(groups_, g), bounds) == 0) continue;
    for (std::size_t leaf = g * kGroup; leaf < (g + 1) * kGroup; ++leaf) {
      if (at_most(box_gaps(leaves_, leaf), bounds) == 0) continue;
      for (std::size_t slot = leaf * kLeaf; slot < (leaf + 1) * kLeaf; ++slot) {
        // The searches' float arithmetic, one query per lane.
        const Lanes dx = sub(splat(xs_[slot]), qx);
        const Lanes dy = sub(splat(ys_[slot]), qy);
        const Lanes dz = sub(splat(zs_[slot]), qz);
        const Lanes squared = add(add(mul(dx, dx), mul(dy, dy)), mul(dz, dz));
        // never for an unused slot; lanes above their bound are inserted too (harmless: the
        // four smallest of what was measured stay the four smallest)
        if (at_most(squared, bounds) == 0) continue;
        nearest.add(squared, index_[slot]);
        bounds = min(bounds, mul(nearest.third(), margin));
      }
    }
  }
  float squared[4][kLanes];
  int index[4][kLanes];
  nearest.take(squared, index);
  for (std::size_t k = 0; k < kLanes; ++k) {
    // Fewer than three measured (or an infinite square): no certain answer.
    if (!(squared[2][k] < kInfinity) || !(squared[0][k] >= kSmallestSquared)) continue;
    for (int i = 0; i < 3; ++i) {
      out[k].distance[i] = std::sqrt(squared[i][k]);
      out[k].index[i] = index[i][k];
    }
    certain[k] = out[k].distance[2] < std::sqrt(squared[3][k]);
  }
}

}  // namespace clib::mesh

// What the splines give the faces of a batch, lane k for face k: each spline's three nearest
// points put in strand order (Hi, Mid, Lo), then measured side by side into a direction (the
// two segments through the three, both pointing towards the spline's first point, weighted by
// their distances) and a mean distance; then every spline's part weighed into each face's
// strand direction. The float operations are those of the face frames' sums, lane by lane.
#pragma once

#include <cstddef>

#include "math/container.h"
#include "math/vector.h"
#include "strands/spline_neighbours.h"

namespace clib::strands {

constexpr std::size_t kBatch = SplineNeighbours::kBatch;
constexpr int kWeightPower = 2;

// Hi, Mid and Lo: the slots of the highest and lowest point index, and the first slot whose
// index is neither. False when there is no such slot.
inline bool order_slots(const ThreeNearest& n, int& hi, int& mid, int& lo) {
  hi = 0, lo = 0;
  for (int slot = 1; slot < kNeighbours; ++slot) {
    if (n.index[slot] > n.index[hi]) hi = slot;
    if (n.index[slot] < n.index[lo]) lo = slot;
  }
  mid = 0;
  while (mid < kNeighbours && (n.index[mid] == n.index[hi] || n.index[mid] == n.index[lo])) ++mid;
  return mid < kNeighbours;
}

enum PartState : unsigned char { kNotFound, kUnordered, kMeasured };

// One spline's parts for the faces of a batch.
struct BatchParts {
  float distance[kBatch];
  float direction[3][kBatch];
  PartState state[kBatch];
};

// One spline's three nearest points for the faces of a batch, in strand order.
struct BatchThree {
  float distance[3][kBatch];  // of Hi, Mid, Lo
  float point[3][3][kBatch];  // Hi, Mid, Lo by axis
};

// The strand directions E / n of the faces of a batch from the parts of all splines, each
// lane one face's sums in spline order over the splines measured for it (the float operations
// of the inverse-square weights of the distances and of E += direction_j * W_j, done for the
// faces side by side): strand[.][k], and in chosen[k] the number n of splines measured.
struct BatchStrands {
  float strand[3][kBatch];
  int chosen[kBatch];
};

// Lane k of `out` from the three nearest points n of the spline `points`: kMeasured, or
// kUnordered (nothing stored) when the three give no strand order.
inline PartState order_three(const Vv& points, const ThreeNearest& n, std::size_t k,
                             BatchThree& out) {
  int slots[3];  // Hi, Mid, Lo
  if (!order_slots(n, slots[0], slots[1], slots[2])) return kUnordered;
  for (int r = 0; r < 3; ++r) {
    const 卍Vector& p = points.first[n.index[slots[r]]];
    out.distance[r][k] = n.distance[slots[r]];
    out.point[r][0][k] = p.x, out.point[r][1][k] = p.y, out.point[r][2][k] = p.z;
  }
  return kMeasured;
}

// The direction and mean distance of every lane of `in` (lanes not measured must hold
// nonzero values; `out.state` is left as it was). The float operations of one pair in every
// lane: segment lengths and mean distance through double as written, the inverse-square
// weights of the two segments (their sum, 1 / (length / sum) squared, each divided by the sum
// of those) and the weighted direction.
inline void measure_batch(const BatchThree& in, BatchParts& out) {
  for (std::size_t k = 0; k < kBatch; ++k) {
    const float d_hi = in.distance[0][k], d_mid = in.distance[1][k], d_lo = in.distance[2][k];
    const float first = static_cast<float>((d_hi + d_mid) / 2.0);
    const float second = static_cast<float>((d_mid + d_lo) / 2.0);
    const float sum = 0.0f + first + second;
    const float base_first = 1.0f / (first / sum), base_second = 1.0f / (second / sum);
    static_assert(kWeightPower == 2);  // raised by repeated squaring
    const float raised_first = 1.0f * (base_first * base_first);
    const float raised_second = 1.0f * (base_second * base_second);
    const float total = 0.0f + raised_first + raised_second;
    const float w_first = raised_first / total, w_second = raised_second / total;
    for (int a = 0; a < 3; ++a) {
      const float hi = in.point[0][a][k], mid = in.point[1][a][k], lo = in.point[2][a][k];
      out.direction[a][k] = (mid - hi) * w_first + (lo - mid) * w_second;
    }
    out.distance[k] = static_cast<float>((d_hi + d_mid + d_lo) / 3.0);
  }
}

// The strands of a batch from the parts of its `spline_count` splines, parts[s] spline s's.
inline void weigh_batch(const BatchParts* parts, std::size_t spline_count, BatchStrands& out) {
  float sum[kBatch] = {}, total[kBatch] = {}, e[3][kBatch] = {};
  int chosen[kBatch] = {};
  for (std::size_t s = 0; s < spline_count; ++s) {
    const BatchParts& p = parts[s];
    for (std::size_t k = 0; k < kBatch; ++k) {
      const bool measured = p.state[k] == kMeasured;
      sum[k] = measured ? sum[k] + p.distance[k] : sum[k];
      chosen[k] += measured;
    }
  }
  // Lanes of splines not measured for their face take 1s (no division by 0 there).
  const auto raised = [&](const BatchParts& p, std::size_t k, bool measured) {
    const float base = 1.0f / ((measured ? p.distance[k] : 1.0f) / (measured ? sum[k] : 1.0f));
    static_assert(kWeightPower == 2);
    return 1.0f * (base * base);  // raised to the power by repeated squaring
  };
  for (std::size_t s = 0; s < spline_count; ++s) {
    const BatchParts& p = parts[s];
    for (std::size_t k = 0; k < kBatch; ++k) {
      const bool measured = p.state[k] == kMeasured;
      total[k] = measured ? total[k] + raised(p, k, measured) : total[k];
    }
  }
  for (std::size_t s = 0; s < spline_count; ++s) {
    const BatchParts& p = parts[s];
    for (std::size_t k = 0; k < kBatch; ++k) {
      const bool measured = p.state[k] == kMeasured;
      const float w = raised(p, k, measured) / (measured ? total[k] : 1.0f);
      for (int a = 0; a < 3; ++a) {
        e[a][k] = measured ? e[a][k] + p.direction[a][k] * w : e[a][k];
      }
    }
  }
  for (std::size_t k = 0; k < kBatch; ++k) {
    out.chosen[k] = chosen[k];
    for (int a = 0; a < 3; ++a) out.strand[a][k] = chosen[k] != 0 ? e[a][k] / chosen[k] : 0.0f;
  }
}

}  // namespace clib::strands

// Normalised inverse-power weights of a set of positive values (distances).
#pragma once

#include <cstddef>

#include "math/container.h"
#include "mesh/weight_map.h"

namespace clib::mesh {

// One weight per value: with S the sum of the values (added in order),
// q_i = (1 / (values_i / S)) raised to `power` (power >= 0, by repeated squaring) and
// weight_i = q_i / (the sum of all q). The weights sum to 1 and are proportional to
// 1 / values_i^power. The result's storage is the caller's to release (release()); it is
// empty when memory is exhausted.
Vf inverse_power_weights(const Vf& values, int power);

// The same weights of values[0 .. count - 1] written to weights[0 .. count - 1], without
// allocating.
inline void inverse_power_weights(const float* values, std::size_t count, int power,
                                  float* weights) {
  auto raised = [](float base, int n) {
    float result = 1.0f;
    for (; n > 0; n >>= 1) {
      if (n & 1) result *= base;
      base *= base;
    }
    return result;
  };
  float sum = 0.0f;
  for (std::size_t i = 0; i < count; ++i) sum += values[i];
  float total = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    weights[i] = raised(1.0f / (values[i] / sum), power);
    total += weights[i];
  }
  for (std::size_t i = 0; i < count; ++i) weights[i] /= total;
}

// weights[indices[i]] = the inverse-distance weight (power 1) of distances[i], inserting the
// index or overwriting its weight, in order. An index list shorter than the distances is
// reported with the container's out-of-range diagnostic and nothing is written.
void record_inverse_distance_weights(const Vf& distances, const Vi& indices, WeightMap& weights);

}  // namespace clib::mesh

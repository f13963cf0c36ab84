/*
 * Allocates the result for the header's weight computation and stores inverse-distance weights in
 * a map by index.
 */
#include "mesh/weights.h"

namespace clib::mesh {

Vf inverse_power_weights(const Vf& values, int power) {
  Vf weights{};
  if (!weights.resize(values.size())) return weights;
  inverse_power_weights(values.first, values.size(), power, weights.first);
  return weights;
}

void record_inverse_distance_weights(const Vf& distances, const Vi& indices, WeightMap& weights) {
  if (!indices.holds(distances.size())) return;
  ScopedVec<float> w;
  // Distances 1 and 3 give weights 0.75 and 0.25.
  w.v = inverse_power_weights(distances, 1);
  // A size mismatch means the allocation failed.
  if (w->size() != distances.size()) return;
  for (std::size_t i = 0; i < w->size(); ++i) set_weight(weights, indices.first[i], w.v.first[i]);
}

}  // namespace clib::mesh

#include "mesh/weights.h"

namespace clib::mesh {
namespace {

float raised(float base, int power) {
  float result = 1.0f;
  for (; power > 0; power >>= 1) {
    if (power & 1) result *= base;
    base *= base;
  }
  return result;
}

}  // namespace

Vf inverse_power_weights(const Vf& values, int power) {
  Vf weights{};
  if (!weights.resize(values.size())) return weights;
  float sum = 0.0f;
  for (float v : values) sum += v;
  float total = 0.0f;
  for (std::size_t i = 0; i < values.size(); ++i) {
    weights.first[i] = raised(1.0f / (values.first[i] / sum), power);
    total += weights.first[i];
  }
  for (float& w : weights) w /= total;
  return weights;
}

void record_inverse_distance_weights(const Vf& distances, const Vi& indices, WeightMap& weights) {
  if (!indices.holds(distances.size())) return;
  ScopedVec<float> w;
  w.v = inverse_power_weights(distances, 1);
  if (w->size() != distances.size()) return;
  for (std::size_t i = 0; i < w->size(); ++i) set_weight(weights, indices.first[i], w.v.first[i]);
}

}  // namespace clib::mesh

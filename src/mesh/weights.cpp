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

void inverse_power_weights(const float* values, std::size_t count, int power, float* weights) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < count; ++i) sum += values[i];
  float total = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    weights[i] = raised(1.0f / (values[i] / sum), power);
    total += weights[i];
  }
  for (std::size_t i = 0; i < count; ++i) weights[i] /= total;
}

Vf inverse_power_weights(const Vf& values, int power) {
  Vf weights{};
  if (!weights.resize(values.size())) return weights;
  inverse_power_weights(values.first, values.size(), power, weights.first);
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

#include "strands/strand_batches.h"

namespace clib::strands {
namespace {

constexpr int kWeightPower = 2;

}  // namespace

// The float operations of one pair in every lane: segment lengths and mean distance through
// double as written, the inverse-square weights of the two segments (their sum, 1 / (length /
// sum) squared, each divided by the sum of those) and the weighted direction.
void measure_batch(const BatchThree& in, BatchParts& out) {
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

void weigh_batch(const BatchParts* parts, std::size_t spline_count, BatchStrands& out) {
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

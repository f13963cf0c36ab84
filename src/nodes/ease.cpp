#include "nodes/ease.h"

namespace clib::nodes {

float integer_power(float base, int exponent) {
  // The magnitude as unsigned, so that the most negative int has one too.
  unsigned n =
      exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
  float result = 1.0f;
  for (float square = base; n != 0; n >>= 1, square *= square) {
    if ((n & 1u) != 0) result *= square;
  }
  return exponent < 0 ? 1.0f / result : result;
}

void ease_in_out_delta(const float* d, int e, int total, bool odd, bool four, int exponent,
                       float* out) {
  const int n = four ? 4 : 3;
  if (!four && d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) {
    for (int q = 0; q < n; ++q) out[q] = d[q];
    return;
  }
  // Outside the node the formula overshoots: before it the start holds, from its end on (and
  // on every frame of a node without frames, where rate would be D / 0) the end.
  if (e < 0) {
    for (int q = 0; q < n; ++q) out[q] = 0.0f;
    return;
  }
  if (total <= 0 || e > total) {
    for (int q = 0; q < n; ++q) out[q] = d[q];
    return;
  }
  const int half = total / 2;
  for (int q = 0; q < n; ++q) {
    const float delta = d[q];
    const float rate = delta / static_cast<float>(total);
    const float h = static_cast<float>(static_cast<double>(delta) / 2.0);
    if (e < half) {
      out[q] = h == 0.0f ? 0.0f : h * integer_power(rate * static_cast<float>(e) / h, exponent);
    } else {
      const int remaining = 2 * half + (odd ? 1 : 0) - e;
      const float term =
          h == 0.0f ? 0.0f : h * integer_power(rate * static_cast<float>(remaining) / h, exponent);
      out[q] = delta - term;
    }
  }
}

}  // namespace clib::nodes

// The boxed search eight queries at a time in AVX2, for processors that have it (the caller
// asks avx2_available() first). Only the functions marked with the target use AVX2; the same
// float operations as the other widths (no fused multiply-add).
#include "mesh/boxed_search.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstddef>

namespace clib::mesh::boxed_search {
namespace {

constexpr std::size_t kW = 8;
#define CLIB_LANE_TARGET [[gnu::target("avx2")]]

using Lanes = __m256;
CLIB_LANE_TARGET inline Lanes splat(float v) {
  return _mm256_set1_ps(v);
}
// From eight floats just written one by one (a vector load of them would wait for the stores).
CLIB_LANE_TARGET inline Lanes from(const float* p) {
  return _mm256_setr_ps(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}
CLIB_LANE_TARGET inline void to(float* p, Lanes a) {
  _mm256_storeu_ps(p, a);
}
CLIB_LANE_TARGET inline Lanes add(Lanes a, Lanes b) {
  return _mm256_add_ps(a, b);
}
CLIB_LANE_TARGET inline Lanes sub(Lanes a, Lanes b) {
  return _mm256_sub_ps(a, b);
}
CLIB_LANE_TARGET inline Lanes mul(Lanes a, Lanes b) {
  return _mm256_mul_ps(a, b);
}
CLIB_LANE_TARGET inline Lanes max(Lanes a, Lanes b) {
  return _mm256_max_ps(a, b);
}
CLIB_LANE_TARGET inline Lanes min(Lanes a, Lanes b) {
  return _mm256_min_ps(a, b);
}
CLIB_LANE_TARGET inline unsigned at_most(Lanes a, Lanes b) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(a, b, _CMP_LE_OQ)));
}
CLIB_LANE_TARGET inline Lanes root(Lanes a) {
  return _mm256_sqrt_ps(a);
}
using Ints = __m256i;
CLIB_LANE_TARGET inline Ints ints(int v) {
  return _mm256_set1_epi32(v);
}
CLIB_LANE_TARGET inline void ints_to(int* p, Ints a) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
}
CLIB_LANE_TARGET inline Ints at_most_mask(Lanes a, Lanes b) {
  return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LE_OQ));
}
CLIB_LANE_TARGET inline Ints equal(Ints a, Ints b) {
  return _mm256_cmpeq_epi32(a, b);
}
CLIB_LANE_TARGET inline Ints both(Ints a, Ints b) {
  return _mm256_and_si256(a, b);
}
CLIB_LANE_TARGET inline Ints minus(Ints a, Ints b) {
  return _mm256_sub_epi32(a, b);
}
CLIB_LANE_TARGET inline Ints pick(Ints mask, Ints a, Ints b) {
  return _mm256_blendv_epi8(b, a, mask);
}
CLIB_LANE_TARGET inline Lanes pick(Ints mask, Lanes a, Lanes b) {
  return _mm256_blendv_ps(b, a, _mm256_castsi256_ps(mask));
}

}  // namespace

#define CLIB_LANE_SEARCH search_avx2
#include "mesh/boxed_search_lanes.inc"

bool avx2_available() {
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return available;
}

}  // namespace clib::mesh::boxed_search

#endif

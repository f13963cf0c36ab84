// The boxed search four queries at a time: SSE2 on x86-64, plain loops elsewhere.
#include <bit>
#include <cmath>
#include <cstddef>

#include "mesh/boxed_search.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace clib::mesh::boxed_search {
namespace {

constexpr std::size_t kW = 4;
#define CLIB_LANE_TARGET

#if defined(__SSE2__)
using Lanes = __m128;
Lanes splat(float v) {
  return _mm_set1_ps(v);
}
// From four floats just written one by one (a vector load of them would wait for the stores).
Lanes from(const float* p) {
  return _mm_setr_ps(p[0], p[1], p[2], p[3]);
}
void to(float* p, Lanes a) {
  _mm_storeu_ps(p, a);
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
unsigned at_most(Lanes a, Lanes b) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(a, b)));
}
#else
struct Lanes {
  float v[kW];
};
Lanes splat(float v) {
  return {{v, v, v, v}};
}
Lanes from(const float* p) {
  return {{p[0], p[1], p[2], p[3]}};
}
void to(float* p, Lanes a) {
  for (std::size_t j = 0; j < kW; ++j) p[j] = a.v[j];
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
  for (std::size_t j = 0; j < kW; ++j) bits |= static_cast<unsigned>(a.v[j] <= b.v[j]) << j;
  return bits;
}
#endif

}  // namespace

#define CLIB_LANE_SEARCH search_sse
#include "mesh/boxed_search_lanes.inc"

}  // namespace clib::mesh::boxed_search

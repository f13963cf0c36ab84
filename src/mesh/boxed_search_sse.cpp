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

// Four lanes fill one __m128. The plain branch spells out lanes 0 to 3 by hand, so changing this
// number alone would leave the helpers out of step with it.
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
// The store is unaligned, so p can be any float array with room for four values.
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
// If either lane is not a number the result is b, so argument order matters: max(NaN, 2) is 2, but
// max(2, NaN) is NaN. The same holds for min.
Lanes max(Lanes a, Lanes b) {
  return _mm_max_ps(a, b);
}
Lanes min(Lanes a, Lanes b) {
  return _mm_min_ps(a, b);
}
// Bit j holds the test of lane j: lanes 1, 5, 2, 9 against 3 give binary 0101. A lane that is not
// a number leaves its bit clear.
unsigned at_most(Lanes a, Lanes b) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(a, b)));
}
Lanes root(Lanes a) {
  return _mm_sqrt_ps(a);
}
using Ints = __m128i;
Ints ints(int v) {
  return _mm_set1_epi32(v);
}
void ints_to(int* p, Ints a) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a);
}
// Each lane becomes all ones (-1 as an int) or zero, the form the bitwise pick relies on.
Ints at_most_mask(Lanes a, Lanes b) {
  return _mm_castps_si128(_mm_cmple_ps(a, b));
}
Ints equal(Ints a, Ints b) {
  return _mm_cmpeq_epi32(a, b);
}
Ints both(Ints a, Ints b) {
  return _mm_and_si128(a, b);
}
// Subtracting a mask counts: 5 minus -1 gives 6 where a test held, and 5 minus 0 stays 5.
Ints minus(Ints a, Ints b) {
  return _mm_sub_epi32(a, b);
}
// Takes a where the mask is set and b elsewhere, bit by bit, so a mask lane of 1 instead of -1
// would mix bits of both values.
Ints pick(Ints mask, Ints a, Ints b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
Lanes pick(Ints mask, Lanes a, Lanes b) {
  const Lanes m = _mm_castsi128_ps(mask);
  return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
}
#else
// This branch repeats the names and signatures of the vector one, so the code included below
// compiles against either.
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
// A comparison with not a number is false and yields y, which matches the second operand returned
// by _mm_max_ps.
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
Lanes root(Lanes a) {
  return {{std::sqrt(a.v[0]), std::sqrt(a.v[1]), std::sqrt(a.v[2]), std::sqrt(a.v[3])}};
}
struct Ints {
  int v[kW];
};
Ints ints(int v) {
  return {{v, v, v, v}};
}
void ints_to(int* p, Ints a) {
  for (std::size_t j = 0; j < kW; ++j) p[j] = a.v[j];
}
template <class Op>
Ints each_int(Ints a, Ints b, Op op) {
  return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
}
// Negating the bool gives -1 or 0, the same lane values as the vector compare.
Ints at_most_mask(Lanes a, Lanes b) {
  return {{-(a.v[0] <= b.v[0]), -(a.v[1] <= b.v[1]), -(a.v[2] <= b.v[2]), -(a.v[3] <= b.v[3])}};
}
Ints equal(Ints a, Ints b) {
  return each_int(a, b, [](int x, int y) { return -(x == y); });
}
Ints both(Ints a, Ints b) {
  return each_int(a, b, [](int x, int y) { return x & y; });
}
Ints minus(Ints a, Ints b) {
  return each_int(a, b, [](int x, int y) { return x - y; });
}
// Any nonzero lane selects a here, so the two branches agree only for masks of -1 and 0.
Ints pick(Ints mask, Ints a, Ints b) {
  return {{mask.v[0] ? a.v[0] : b.v[0], mask.v[1] ? a.v[1] : b.v[1], mask.v[2] ? a.v[2] : b.v[2],
           mask.v[3] ? a.v[3] : b.v[3]}};
}
Lanes pick(Ints mask, Lanes a, Lanes b) {
  return {{mask.v[0] ? a.v[0] : b.v[0], mask.v[1] ? a.v[1] : b.v[1], mask.v[2] ? a.v[2] : b.v[2],
           mask.v[3] ? a.v[3] : b.v[3]}};
}
#endif

}  // namespace

// The macro and the helpers above must come before the include that follows. The name stays
// search_sse even when the plain loops were compiled.
#define CLIB_LANE_SEARCH search_sse
#include "mesh/boxed_search_lanes.inc"

}  // namespace clib::mesh::boxed_search

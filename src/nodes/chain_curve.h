// One half of a chain's path (its keys and node times) as one point per frame.
#pragma once

#include <cstdint>

#include "math/container.h"

namespace clib::nodes {

// The limit the path is sampled under: the largest node time (0 for none) times the number
// of segments, in 64 bits.
std::int64_t sample_limit(const Vi& times, std::size_t key_count);

// The number of points the path of these node times has: the sum of the positive times.
std::int64_t point_count(const Vi& times);

// Writes the path's points into curve from element 0: the B-spline through the keys (banded
// solve) when it can be sampled under limit, otherwise straight lines from each key towards
// the next, times[k] points for segment k starting at key k. curve must hold point_count()
// elements.
void sample_chain_curve(const Vv& keys, const Vi& times, int limit, Vv& curve);

}  // namespace clib::nodes

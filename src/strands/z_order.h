// Points put in Z order (along a Morton curve through their box), so that points close in
// the order are close in space.
#pragma once

#include <cstddef>
#include <vector>

#include "math/vector.h"

namespace clib::strands {

// The positions 0 .. count - 1 of the points in Z order: each point's place in their box
// (one scale for all axes), 10 bits per axis, bits interleaved (ties, and coordinates that are
// not finite, by position).
void z_order(const 卍Vector* points, std::size_t count, std::vector<std::size_t>& order);

}  // namespace clib::strands

// Shape keys of a curve: key blocks of 4 floats per point (x, y, z and a fourth value).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

using Float4 = std::array<float, 4>;

// Appends a KeyBlock named name to the curve's Key (creating the Key when the curve has none;
// the first block added becomes Key.refkey), holding the given points (totelem = their count).
KeyBlock* add_curve_key_block(Host& host, Curve* curve, std::string_view name,
                              const std::vector<Float4>& points);

// The points of a curve key block (4 floats per element), for assertions.
std::vector<Float4> curve_key_block_points(const KeyBlock& block);

}  // namespace clib::test

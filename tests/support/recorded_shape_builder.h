// Recorded shapes as the add-on keeps them on an object: "SHAPEKEY" (group) > "MESH" or
// "CURVE" (group) > one collection per shape whose elements are arrays of 3 doubles.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "frame/host.h"

namespace clib::test {

using Double3 = std::array<double, 3>;

// Adds the shape under "SHAPEKEY" > group ("MESH" or "CURVE") of the object's properties,
// creating the groups on first use.
void record_shape(Object* object, std::string_view group, std::string_view name,
                  const std::vector<Double3>& points);

}  // namespace clib::test

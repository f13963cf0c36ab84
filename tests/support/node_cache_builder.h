// The per-frame path a chain's start node keeps for the interpolation to read: the start
// moment of each segment ("idx" in the elements of "cp缓存时刻索loc" / "cp缓存时刻索euler")
// and one point per frame ("fvp3缓存loc" / "fvp3缓存euler" in the elements of
// "cp缓存曲线loc" / "cp缓存曲线euler"), laid out as the curve sampling stores them.
#pragma once

#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

struct NodeCacheSpec {
  std::vector<int> location_moments{};
  std::vector<Float3> location_curve{};
  bool location_index = true;   // "cp缓存时刻索loc" present
  bool location_points = true;  // "cp缓存曲线loc" present
  std::vector<int> rotation_moments{};
  std::vector<Float3> rotation_curve{};
  bool rotation_index = true;
  bool rotation_points = true;
};

// Adds the collections the recipe asks for to the node's property group (created when the
// node has none).
void add_node_caches(bNode* node, const NodeCacheSpec& recipe);

// A curve of count points, point p = (p, 10p, 100p).
std::vector<Float3> ramp_curve(int count);

}  // namespace clib::test

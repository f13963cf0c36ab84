// The chain procedures written out literally, as the reference the exports are compared with:
// recursion, and one scan of the tree's whole link list for every node visited. Only for
// trees without cycles.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/host.h"
#include "math/vector.h"
#include "support/host.h"

namespace clib::test {

void reference_update(bNodeTree* tree, bNode* node);

struct ReferencePath {
  std::vector<卍Vector> location_keys, rotation_keys;
  std::vector<int> location_times, rotation_times, location_starts, rotation_starts;
};

// Fills path as the count fills the key containers (path is left alone without a start node).
void reference_count(bNodeTree* tree, bNode* node, int* loc, int* rot, ReferencePath& path);

// A random forest of chains in tree, without cycles: start nodes, position/rotation, location
// and output-group steps in branching trees linked from "OUTPUT" or "NO_STOP", "start_frame"
// links to nodes of the same or other chains, properties missing here and there, the link
// list in random order. The same seed builds the same forest. Returns the nodes in list order.
std::vector<bNode*> random_forest(Host& host, bNodeTree* tree, std::uint32_t seed, int steps);

}  // namespace clib::test

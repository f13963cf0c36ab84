// A chain's timeline: the start node's frame and the depth-first update of every node below
// it, through the links of the tree in list order.
#pragma once

#include "frame/host.h"
#include "nodes/link_index.h"

namespace clib::nodes {

// Settles the start node's "ip节点时间" and "ip实际帧" from its "start_frame" socket and
// returns its actual frame. A "start_frame" link without a source node counts as no link and a
// socket without an int value is left alone, each reported on standard error under caller.
int chain_start_frame(bNode* start, const char* caller);

// Updates every node below node (actual frame frame, stop time stop), depth first in link
// order, without recursion. A link back to a node on the current path is not followed; the
// first such link is reported on standard error under caller, and so is every link without a
// target node, which is not followed either.
void chain_update_times(const LinkIndex& links, bNode* node, int frame, int stop,
                        const char* caller);

}  // namespace clib::nodes

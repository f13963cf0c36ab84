// What the chain tests share: a thread with a small stack for the deep chains, the names of
// the properties created during a call (read back from the creation traces) and a long line of
// position/rotation nodes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/host.h"
#include "support/chain_builder.h"
#include "support/host.h"

namespace clib::test {

// Runs work on a new thread whose stack is far too small for one call level per node, and
// waits for it. The sanitizers' bookkeeping needs more room, so their builds get it.
void run_on_small_stack(const std::function<void()>& work);

// The property names that the creation traces in console output name, in order.
std::vector<std::string> created_names(const std::string& console_out);

// A start node and count position/rotation nodes behind it, each linked from the one before
// through "OUTPUT" into "INPUT"; every node carries its node time (start: 1) and stop time 0,
// so nothing needs creating on the first call. Returns start, then the steps in order.
std::vector<bNode*> long_line(Host& host, bNodeTree* tree, int count, int node_time);

}  // namespace clib::test

/*
 * Climbs from a node over its "INPUT" links to a start node, and words the two messages that
 * walk_below reports on its way down. The climb only reads the nodes, and its set of visited nodes
 * lasts for one call.
 */
#include "nodes/chain_walk.h"

#include <unordered_set>

#include "frame/console.h"
#include "nodes/chain_nodes.h"

namespace clib::nodes {

bNode* chain_find_start(bNode* node, const char* caller) {
  std::unordered_set<const bNode*> seen;
  while (node != nullptr) {
    if (has_idname(node, kStartNode)) return node;
    // insert yields false for a node met before: in a loop of A and B, the second arrival at A
    // ends the climb.
    if (!seen.insert(node).second) {
      console::error(
          "%s: the \"INPUT\" links above node \"%s\" loop without reaching a start node\n",
          console::literal(caller).c_str(), name_of(node).c_str());
      return nullptr;
    }
    bNodeSocket* input = input_socket(node, kInputSocket);
    if (input == nullptr || input->link == nullptr) return nullptr;
    node = input->link->fromnode;
  }
  return nullptr;
}

void report_link_without_target(const char* caller, const bNode* source) {
  console::error("%s: the link from node \"%s\" has no target node; it is not followed\n",
                 console::literal(caller).c_str(), name_of(source).c_str());
}

void report_link_back(const char* caller, const bNode* source, const bNode* target) {
  console::error(
      "%s: the link from node \"%s\" leads back to node \"%s\" above it; that branch is not "
      "followed\n",
      console::literal(caller).c_str(), name_of(source).c_str(), name_of(target).c_str());
}

}  // namespace clib::nodes

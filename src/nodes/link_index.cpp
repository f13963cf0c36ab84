/*
 * Groups links by source node in one pass, then returns views into vectors the index owns, so
 * spans must not outlive it.
 */
#include "nodes/link_index.h"

namespace clib::nodes {

LinkIndex::LinkIndex(const bNodeTree& tree) {
  for (auto* link = static_cast<bNodeLink*>(tree.links.first); link != nullptr; link = link->next) {
    by_source_[link->fromnode].push_back(link);
  }
}

std::span<bNodeLink* const> LinkIndex::from(const bNode* node) const {
  auto found = by_source_.find(node);
  if (found == by_source_.end()) return {};
  return found->second;
}

}  // namespace clib::nodes

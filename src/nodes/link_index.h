// The links of a node tree grouped by the node they leave, each group in the order of the
// tree's link list. Built once per walk, so that a walk visiting N nodes costs O(N + links)
// instead of one scan of the whole list per visited node.
#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "frame/host.h"

namespace clib::nodes {

class LinkIndex {
 public:
  explicit LinkIndex(const bNodeTree& tree);

  // The links whose fromnode is node, in list order (empty for a node no link leaves).
  std::span<bNodeLink* const> from(const bNode* node) const;

 private:
  std::unordered_map<const bNode*, std::vector<bNodeLink*>> by_source_;
};

}  // namespace clib::nodes

// The two walks of a chain: up its "INPUT" links to the start node, and down the tree's links
// from a node, depth first, with what each visit does left to the caller.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frame/host.h"
#include "nodes/link_index.h"

namespace clib::nodes {

// The start node of the chain holding node: node itself when it is one, else the first start
// node up its "INPUT" links. Null when an "INPUT" socket is missing or unlinked; also null,
// with one line on standard error naming caller, when the "INPUT" links loop without
// reaching a start node.
bNode* chain_find_start(bNode* node, const char* caller);

// What a walk below a node does at each link it meets. State is what a node on the walk's
// path hands on to the nodes below it.
template <class Visitor, class State>
concept ChainVisitor = requires(Visitor& visitor, bNode* source, const State& state,
                                const bNodeLink& link) {
  // Whether the walk takes the link at all (passed over, in silence, when not).
  { visitor.follows(source, link) } -> std::same_as<bool>;
  // Visits the link's target, reached from source with source's state; the target's state,
  // or nothing when the walk goes no further below it.
  { visitor.enter(source, state, link) } -> std::same_as<std::optional<State>>;
};

// One line each on standard error under caller: a link from source without a target node,
// and a link from source back to target, a node on the walk's current path.
void report_link_without_target(const char* caller, const bNode* source);
void report_link_back(const char* caller, const bNode* source, const bNode* target);

// Walks below start, whose state is state, depth first and without recursion: the links
// leaving a node in the order of the tree's link list, the whole subtree below one link's
// target before the next link. Of the links the visitor follows, one without a target node is
// not followed (each reported), nor one back to a node on the current path (the first
// reported); the visitor enters every other.
template <class State, ChainVisitor<State> Visitor>
void walk_below(const LinkIndex& links, bNode* start, State state, Visitor& visitor,
                const char* caller) {
  struct Visit {
    bNode* node;
    [[no_unique_address]] State state;
    std::span<bNodeLink* const> links;
    std::size_t next;
  };
  std::vector<Visit> path{{start, std::move(state), links.from(start), 0}};
  std::unordered_set<const bNode*> on_path{start};
  bool link_back_reported = false;
  while (!path.empty()) {
    Visit& visit = path.back();
    if (visit.next == visit.links.size()) {
      on_path.erase(visit.node);
      path.pop_back();
      continue;
    }
    const bNodeLink* link = visit.links[visit.next++];
    if (!visitor.follows(visit.node, *link)) continue;
    bNode* target = link->tonode;
    if (target == nullptr) {
      report_link_without_target(caller, visit.node);
      continue;
    }
    if (on_path.contains(target)) {
      if (!link_back_reported) report_link_back(caller, visit.node, target);
      link_back_reported = true;
      continue;
    }
    std::optional<State> below = visitor.enter(visit.node, visit.state, *link);
    if (!below) continue;
    // visit is not used past this point: the push may move the path's storage.
    path.push_back({target, std::move(*below), links.from(target), 0});
    on_path.insert(target);
  }
}

}  // namespace clib::nodes

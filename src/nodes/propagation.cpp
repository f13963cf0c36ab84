/*
 * Recomputes world matrices down the registry tree with an explicit stack of cursors. A child is
 * placed before its own level is pushed, so its descendants multiply by the fresh matrix. The
 * stack holds pointers into the entries, which must stay unchanged during the walk.
 */
#include "nodes/propagation.h"

#include <vector>

#include "frame/host.h"
#include "nodes/euler.h"

namespace clib::nodes {

namespace {

struct Level {
  Object* parent;
  const hierarchy::Entries* entries;
  std::size_t next;
};

void place_child(Object* child, const Object* parent) {
  float local[4][4];
  placement_matrix(child->loc, child->rot, child->size, local);
  multiply_4x4(local, child->parentinv, local);
  multiply_4x4(local, parent->obmat, child->obmat);
}

}  // namespace

void propagate_to_children(Object* parent, const hierarchy::Entries& entries) {
  std::vector<Level> stack;
  stack.push_back({parent, &entries, 0});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.entries->size()) {
      stack.pop_back();
      continue;
    }
    const 卍parent& entry = level.entries->data()[level.next++];
    Object* child = entry.o自身;
    if (child == nullptr || child->parent != level.parent) continue;
    place_child(child, level.parent);
    // push_back may move the stack's storage and invalidate level, so it comes last, after
    // level.next has advanced.
    if (!entry.Vpare子.empty()) stack.push_back({child, &entry.Vpare子, 0});
  }
}

void propagate_to_registered_children(Object* object) {
  if (const hierarchy::Entries* children = Do父Vpare子相对父ιGG.children_of(object)) {
    propagate_to_children(object, *children);
  }
}

}  // namespace clib::nodes

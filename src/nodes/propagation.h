// Carrying a moved object's placement down to the objects registered under it in the
// parent-child registry.
#pragma once

#include "hierarchy/registry.h"

namespace clib::nodes {

// For each entry of `entries` (parent's registered children, in order) whose child still has
// `parent` as its Object.parent: child.obmat = placement(child's loc, rot, size) ·
// child.parentinv · parent.obmat, then the same for the entry's nested entries under that
// child, depth first. An entry whose child has been reparented since is skipped with
// everything nested in it. The walk keeps its own work list, so a deep chain of descendants
// does not deepen the stack.
void propagate_to_children(Object* parent, const hierarchy::Entries& entries);

// propagate_to_children(object, its entries) when object is a key of the registry.
void propagate_to_registered_children(Object* object);

}  // namespace clib::nodes

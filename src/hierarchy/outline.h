// The walk of outline_delete_hierarchy: the bases below a base in a scene's hierarchy.
#pragma once

#include <vector>

#include "frame/host.h"

namespace clib::hierarchy {

// True when ancestor is object's parent, grandparent, and so on up to the top. A loop in the
// parent links ends the walk after going round it once.
bool has_ancestor(const Object* object, const Object* ancestor);

// The bases of scene, in list order, whose object has base's object among its ancestors.
std::vector<Base*> descendant_bases(const Scene& scene, const Base& base);

}  // namespace clib::hierarchy

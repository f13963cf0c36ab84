#include "hierarchy/outline.h"

#include <cstddef>

#include "frame/arguments.h"
#include "frame/guard.h"
#include "frame/listbase.h"
#include "hierarchy/exports.h"

namespace clib::hierarchy {

bool has_ancestor(const Object* object, const Object* ancestor) {
  // Brent's loop detection: mark stays put while the walk runs ahead, and moves up to it
  // after 1, 2, 4, ... steps; meeting the mark again means the walk is going round a loop.
  const Object* mark = object;
  std::size_t steps = 0;
  std::size_t stride = 1;
  for (const Object* up = object->parent; up != nullptr; up = up->parent) {
    if (up == ancestor) return true;
    if (up == mark) return false;
    if (++steps == stride) {
      mark = up;
      steps = 0;
      stride *= 2;
    }
  }
  return false;
}

std::vector<Base*> descendant_bases(const Scene& scene, const Base& base) {
  std::vector<Base*> found;
  if (base.object == nullptr) return found;
  for_each_link<Base>(scene.base, [&](Base* other) {
    if (other != &base && other->object != nullptr && has_ancestor(other->object, base.object)) {
      found.push_back(other);
    }
  });
  return found;
}

}  // namespace clib::hierarchy

extern "C" {

// Walks the hierarchy below base and deletes nothing: removing objects from Blender's database
// is Blender's own business (users, dependency graph, undo), never a library's. Every base
// below is visited once; the descendants of a descendant are already among them.
CLIB_EXPORT void outline_delete_hierarchy(void*, Scene* scene, Base* base) {
  clib::guarded(__func__, [&] {
    if (base == nullptr) return;
    if (scene == nullptr) {
      clib::report_null_argument("outline_delete_hierarchy", "scene");
      return;
    }
    clib::hierarchy::descendant_bases(*scene, *base);
  });
}

}  // extern "C"

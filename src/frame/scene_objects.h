// Walking the objects of a scene's bases, in list order.
#pragma once

#include "frame/host.h"
#include "frame/listbase.h"

namespace clib {

// Calls visit(Object*) for the object of every base of scene that has one.
template <class Visit>
void for_each_scene_object(const Scene& scene, Visit&& visit) {
  for_each_link<Base>(scene.base, [&](Base* base) {
    if (base->object != nullptr) visit(base->object);
  });
}

// The first object of scene's bases for which matches(const Object&) is true, or null.
template <class Matches>
Object* find_scene_object(const Scene& scene, Matches&& matches) {
  for (Base* base = static_cast<Base*>(scene.base.first); base != nullptr; base = base->next) {
    if (base->object != nullptr && matches(*base->object)) return base->object;
  }
  return nullptr;
}

}  // namespace clib

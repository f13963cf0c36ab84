// Walking the objects of a scene's bases, in list order.
#pragma once

#include "frame/host.h"
#include "frame/listbase.h"

namespace clib::hierarchy {

// Calls visit(Object*) for the object of every base of scene that has one.
template <class Visit>
void for_each_scene_object(const Scene& scene, Visit&& visit) {
  for_each_link<Base>(scene.base, [&](Base* base) {
    if (base->object != nullptr) visit(base->object);
  });
}

}  // namespace clib::hierarchy

#include <cstdlib>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/scene_objects.h"
#include "hierarchy/exports.h"

extern "C" {

// The scene's objects whose parent is parent (with a null parent: the objects without one).
// Without a scene the vector is empty.
CLIB_EXPORT Vo* VoΔΔ找子级(Scene* scene, Object* parent) {
  return clib::guarded(__func__, static_cast<Vo*>(nullptr), [&]() -> Vo* {
    auto* children = static_cast<Vo*>(std::calloc(1, sizeof(Vo)));
    if (children == nullptr) return nullptr;
    if (scene == nullptr) {
      clib::report_null_argument("VoΔΔ找子级", "scene");
      return children;
    }
    clib::for_each_scene_object(*scene, [&](Object* object) {
      if (object->parent != parent) return;
      children->push_back(object);
      clib::console::print("添加了一个物体  %.66s\n", object->id.name);
    });
    return children;
  });
}

}  // extern "C"

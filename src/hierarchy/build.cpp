#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/scene_objects.h"
#include "hierarchy/exports.h"

extern "C" {

// Without a context or a scene the registry is left as it is.
CLIB_EXPORT void ΔΔ场景建立父子LIB(bContext* context) {
  clib::guarded(__func__, [&] {
    clib::console::print(" ΔΔ场景建立父子LIB   \n");
    Scene* scene = context != nullptr ? context->scene : nullptr;
    if (scene == nullptr) {
      clib::report_null_argument("ΔΔ场景建立父子LIB", context == nullptr ? "context" : "scene");
      return;
    }
    ΔΔ清空父子层级GGLIB();
    clib::for_each_scene_object(*scene, [&](Object* object) {
      if (object->parent != nullptr) ΔΔ场景添加单个o子到父GGLIB(scene, object);
    });
    ΔΔ再建父子嵌套关系();
  });
}

}  // extern "C"

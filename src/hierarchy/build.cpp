#include "frame/console.h"
#include "hierarchy/exports.h"
#include "hierarchy/scene_objects.h"

extern "C" {

CLIB_EXPORT void ΔΔ场景建立父子LIB(bContext* context) {
  clib::console::print(" ΔΔ场景建立父子LIB   \n");
  ΔΔ清空父子层级GGLIB();
  Scene* scene = context->scene;
  clib::hierarchy::for_each_scene_object(*scene, [&](Object* object) {
    if (object->parent != nullptr) ΔΔ场景添加单个o子到父GGLIB(scene, object);
  });
  ΔΔ再建父子嵌套关系();
}

}  // extern "C"

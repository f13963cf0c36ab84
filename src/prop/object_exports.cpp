// Scene objects found by their full ID name ("OBCube"), given directly or by a group's members.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/scene_objects.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

namespace {

struct ReleaseObjects {
  void operator()(Vo* objects) const {
    objects->release();
    std::free(objects);
  }
};

// The object's full ID name, read within its 66-byte field.
std::string_view id_name(const Object& object) {
  return {object.id.name, strnlen(object.id.name, sizeof object.id.name)};
}

bool has_name(const Object& object, std::string_view name) {
  return id_name(object) == name;
}

// Whether a member of group carries object's name; each member up to it is printed.
bool names_object(const IDProperty& group, const Object& object) {
  for (auto* member = static_cast<const IDProperty*>(group.data.group.first); member != nullptr;
       member = member->next) {
    const std::string member_name(clib::idp_name(*member));
    clib::console::print("s属性名=  %s\n", member_name.c_str());
    if (has_name(object, member_name)) return true;
  }
  return false;
}

}  // namespace

extern "C" {

CLIB_EXPORT Vo* VoΔΔ找属性里所有物(IDProperty* group, Scene* scene) {
  return clib::guarded(__func__, static_cast<Vo*>(nullptr), [&]() -> Vo* {
    if (group == nullptr) {
      clib::console::print("找不到属性");
      return nullptr;
    }
    if (scene == nullptr) {
      clib::report_null_argument("VoΔΔ找属性里所有物", "scene");
      return nullptr;
    }
    // The record and its storage are the caller's only once the walk completes; memory that
    // runs out on the way (a console line, the list) releases them and the call returns null.
    std::unique_ptr<Vo, ReleaseObjects> objects(static_cast<Vo*>(std::calloc(1, sizeof(Vo))));
    if (objects == nullptr) throw std::bad_alloc();
    clib::for_each_scene_object(*scene, [&](Object* object) {
      const std::string object_name(id_name(*object));
      clib::console::print("场景物名=  %s\n", object_name.c_str());
      if (names_object(*group, *object)) {
        if (!objects->push_back(object)) throw std::bad_alloc();
        clib::console::print("找到了一个物体  %s\n", object_name.c_str());
      }
    });
    return objects.release();
  });
}

CLIB_EXPORT Object* oΔΔ找物按字(Scene* scene, const char* name) {
  return clib::guarded(__func__, static_cast<Object*>(nullptr), [&]() -> Object* {
    if (!clib::all_present("oΔΔ找物按字", {{scene, "scene"}, {name, "name"}})) return nullptr;
    return clib::find_scene_object(*scene,
                                   [&](const Object& object) { return has_name(object, name); });
  });
}

}  // extern "C"

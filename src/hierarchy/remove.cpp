#include <iterator>

#include "frame/console.h"
#include "frame/guard.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"

extern "C" {

// Removes object's record as a parent; it stays listed wherever it is a child.
CLIB_EXPORT void ΔΔ删除这个物从父子层级GG(Object* object) {
  clib::guarded(__func__, [&] {
    auto& registry = Do父Vpare子相对父ιGG;
    for (auto key = registry.begin(); key != registry.end();) {
      Object* parent = key->first;
      clib::console::print("总父=%.66s   \n", parent->id.name);
      auto following = std::next(key);
      if (parent == object) {
        registry.erase(parent);
        clib::console::print("删除这个物件从父子层级   %.66s   \n", object->id.name);
      }
      key = following;
    }
  });
}

}  // extern "C"

/*
 * Adds one object to the registry's list for its parent, unless that list already holds it. The
 * new entry has no nested entries; ΔΔ再建父子嵌套关系 fills them in a separate pass over the registry.
 */
#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"

namespace {

// Compares the child pointer alone, because operator== also compares nested counts and would miss
// an entry that has since been nested.
bool lists_child(const clib::hierarchy::Entries& entries, const Object* child) {
  for (const 卍parent& entry : entries) {
    if (entry.o自身 == child) return true;
  }
  return false;
}

}  // namespace

extern "C" {

// Registers child under its current parent. An object without a parent has no place in the
// registry: it is reported and nothing changes.
CLIB_EXPORT void ΔΔ场景添加单个o子到父GGLIB(Scene*, Object* child) {
  clib::guarded(__func__, [&] {
    if (child == nullptr) {
      clib::report_null_argument("ΔΔ场景添加单个o子到父GGLIB", "child");
      return;
    }
    auto& registry = Do父Vpare子相对父ιGG;
    Object* parent = child->parent;
    if (parent == nullptr) {
      clib::console::print("没有父物体,没有添加子物体=%.66s   size= %d\n", child->id.name,
                           static_cast<int>(registry.size()));
      return;
    }
    const clib::hierarchy::Entries* known = registry.children_of(parent);
    if (known != nullptr && lists_child(*known, child)) return;
    // Taken before key() runs, since key() creates a missing key.
    const bool new_key = known == nullptr;
    if (!registry.key(parent).push_back(卍parent::make(child, parent))) {
      // A failed push removes only a key made by this call; an older key keeps its children.
      if (new_key) registry.erase(parent);
      return;
    }
    const int size = static_cast<int>(registry.size());
    if (new_key) {
      clib::console::print("添加了一个子物体=%.66s   父=%.66s   size= %d\n", child->id.name,
                           parent->id.name, size);
    } else {
      clib::console::print("在原来子物,再添加一个 =%.66s    父=%.66s   size= %d\n", child->id.name,
                           parent->id.name, size);
    }
  });
}

}  // extern "C"

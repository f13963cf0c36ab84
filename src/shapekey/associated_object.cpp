/*
 * Recovers an object pointer from an int custom property, trying two property names in order and
 * widening the stored 32 bits to an address.
 */
#include "shapekey/associated_object.h"

#include <cstdint>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "shapekey/inputs.h"

extern "C" {

CLIB_EXPORT Object* oΔΔ返回记录另一物体指针(const Object* object) {
  const char* export_name = __func__;
  return clib::guarded(export_name, static_cast<Object*>(nullptr), [&]() -> Object* {
    using clib::shapekey::find_member_of_kind;
    using clib::shapekey::PropertyKind;
    if (!clib::all_present(export_name, {{object, "object"}})) return nullptr;
    IDProperty* group = object->id.properties;
    IDProperty* found = find_member_of_kind(export_name, group, "oA", PropertyKind::kInt);
    // Also reached when "oA" exists but is not an int, because the lookup reports that and returns
    // null.
    if (found == nullptr) found = find_member_of_kind(export_name, group, "oS", PropertyKind::kInt);
    if (found == nullptr) {
      clib::console::print("C__oΔΔ返回物体指针没有idp找\n");
      return nullptr;
    }
    // On a 64-bit build 0x80000000 becomes 0xFFFFFFFF80000000, while 0x7FFFFFFF keeps its value.
    auto widened = static_cast<std::intptr_t>(static_cast<std::int32_t>(found->data.val));
    return reinterpret_cast<Object*>(widened);
  });
}

}  // extern "C"

/*
 * Keeps a vertex count in the object's int property "iO" and compares it with the mesh later.
 * Recording happens only for objects that hold the weight entry and "sO", and either reuses the
 * property or makes it. Deleting keeps the property and stores -1, which no real vertex count
 * equals, so a comparison made afterwards reports a change.
 */
#include "shapekey/vertex_count_record.h"

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "prop/exports.h"
#include "prop/idproperty.h"
#include "shapekey/inputs.h"

namespace clib::shapekey {
namespace {

constexpr const char* kRecordedCount = "iO";

IDProperty* recorded_count(const char* export_name, const Object& object) {
  return find_member_of_kind(export_name, object.id.properties, kRecordedCount, PropertyKind::kInt);
}

// Writes count into the object's "iO", made (through the property store, so that Blender frees
// it with the object) when the object has none. An "iO" of another kind is left as it is.
void record_count(const char* export_name, IDProperty& group, int count) {
  // Looked up without a kind, unlike in recorded_count, so that an "iO" of another kind is told
  // apart from a missing one and no second "iO" is added beside it.
  IDProperty* existing = idpΔΔ找字(&group, kRecordedCount);
  if (existing != nullptr) {
    if (!is_of_kind(*existing, PropertyKind::kInt)) {
      console::error("%s: property \"iO\" is not an int (type %d); nothing recorded\n",
                     console::literal(export_name).c_str(), existing->type);
      return;
    }
    existing->data.val = count;
    return;
  }
  IdpValueTemplate value{};
  value.i = count;
  IDProperty* made = IDP_New(IDP_INT, value, kRecordedCount);
  // Once added, the property belongs to the group. If adding fails nothing else owns it, so it is
  // freed here.
  if (made == nullptr || !IDP_AddToGroup(&group, made)) {
    idp_free(made);
    console::error("%s: property \"iO\" could not be made; nothing recorded\n",
                   console::literal(export_name).c_str());
  }
}

}  // namespace
}  // namespace clib::shapekey

using clib::shapekey::find_member_of_kind;
using clib::shapekey::PropertyKind;

extern "C" {

CLIB_EXPORT void ΔΔ物记录点数(const Object* object) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    const Mesh* mesh = clib::shapekey::mesh_of(export_name, object);
    if (mesh == nullptr) return;
    IDProperty* group = object->id.properties;
    IDProperty* weights = find_member_of_kind(export_name, group, "f_oA", PropertyKind::kGroup);
    IDProperty* weight = find_member_of_kind(export_name, weights, "fWeight", PropertyKind::kGroup);
    // Only the presence of "1" counts; its kind and value are not looked at.
    if (idpΔΔ找字(weight, "1") == nullptr) {
      clib::console::print("C__ΔΔ物记录点数没有idp找\n");
      return;
    }
    // Finding "sO" also proves that group is not null, which the dereference in the next call
    // depends on.
    if (find_member_of_kind(export_name, group, "sO", PropertyKind::kString) == nullptr) return;
    clib::shapekey::record_count(export_name, *group, mesh->totvert);
  });
}

CLIB_EXPORT void ΔΔ删除记录点数(const Object* object) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name, {{object, "object"}})) return;
    IDProperty* recorded = clib::shapekey::recorded_count(export_name, *object);
    if (recorded == nullptr) {
      clib::console::print("没有idp找\n");
      return;
    }
    recorded->data.val = -1;
  });
}

// Compares counts only: 500 recorded against 501 vertices gives true, while vertices that were
// merely moved give false.
CLIB_EXPORT bool bΔΔ网格点是否改变(const Object* object) {
  const char* export_name = __func__;
  return clib::guarded(export_name, false, [&] {
    const Mesh* mesh = clib::shapekey::mesh_of(export_name, object);
    if (mesh == nullptr) return false;
    IDProperty* recorded = clib::shapekey::recorded_count(export_name, *object);
    if (recorded == nullptr) {
      clib::console::print("没有idp找\n");
      return false;
    }
    return recorded->data.val != mesh->totvert;
  });
}

}  // extern "C"

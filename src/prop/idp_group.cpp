/*
 * Keeps a group's members as a linked list in which names are unique as long as members enter
 * through the add function. Adding and looking up share one linear search, so both compare names
 * alike.
 */
#include <cstddef>

#include "frame/console.h"
#include "frame/listbase.h"
#include "prop/idproperty.h"

namespace clib {
namespace {

constexpr const char* kModule = "CLIB_prop";

}  // namespace

// The name must be non-null and terminated, since its length is measured here; the exported getter
// turns a null away first.
IDProperty* idp_find_member(const IDProperty& group, const char* name) {
  // Compared within the 64 bytes of each member's name field, terminated or not.
  const std::string_view wanted(name);
  for (auto* member = static_cast<IDProperty*>(group.data.group.first); member != nullptr;
       member = member->next) {
    if (idp_name(*member) == wanted) return member;
  }
  return nullptr;
}

bool IDP_AddToGroup(IDProperty* group, IDProperty* prop) {
  if (group == nullptr || prop == nullptr) return false;
  if (group->type != IDP_GROUP) {
    console::assertion_failed(kModule, __LINE__, "IDP_AddToGroup", "group->type == IDP_GROUP");
  }
  // Checked before linking, so a refused property stays unlinked and still belongs to the caller.
  if (idp_find_member(*group, prop->name) != nullptr) return false;
  listbase_add_tail(&group->data.group, prop);
  ++group->len;
  return true;
}

IDProperty* IDP_GetPropertyFromGroup(const IDProperty* group, const char* name) {
  if (group == nullptr || name == nullptr) return nullptr;
  if (group->type != IDP_GROUP) {
    console::assertion_failed(kModule, __LINE__, "IDP_GetPropertyFromGroup",
                              "prop->type == IDP_GROUP");
  }
  return idp_find_member(*group, name);
}

}  // namespace clib

#include <cstring>
#include <string>

#include "frame/console.h"
#include "frame/debug_log.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

namespace clib {
namespace {

// The zero value of a property made on first use; an array is three floats.
IdpValueTemplate zero_value(char type) {
  IdpValueTemplate value{};
  if (type == IDP_ARRAY) {
    value.array.length = 3;
    value.array.element_type = IDP_FLOAT;
  }
  return value;
}

// The node's label as the trace shows it; a creation without a node has an empty label.
std::string label_of(const bNode* node) {
  if (node == nullptr) return {};
  return std::string(node->label, strnlen(node->label, sizeof node->label));
}

// The trace of a creation: the label line, the label set to the node's name, the wide line.
void trace_creation(bNode* node, const wchar_t* wide_name) {
  console::print("idpω是 NULL   %d   %s", 0, label_of(node).c_str());
  if (node != nullptr && std::strncmp(node->name, node->label, sizeof node->label) != 0) {
    std::memset(node->label, 0, sizeof node->label);
    std::memcpy(node->label, node->name, strnlen(node->name, sizeof node->label));
  }
  console::wide_line("要找的字=", wide_name);
}

// Attaches prop to *group_slot, making the group first when there is none. When the group
// refuses prop (a long name cut to that of a member), prop is released and the member is
// the result.
IDProperty* attach(IDProperty** group_slot, IDProperty* prop, const std::string& name8) {
  IDProperty* group = *group_slot;
  if (group != nullptr) {
    bool added = IDP_AddToGroup(group, prop);
    console::print("+++IDP_AddToGroup   %d     %s   \n", prop->data.val, name8.c_str());
    if (added) return prop;
    IDProperty* kept = idp_find_member(*group, prop->name);
    idp_free(prop);
    return kept;
  }
  group = IDP_New(IDP_GROUP, IdpValueTemplate{}, "goup1");
  if (group == nullptr) {
    idp_free(prop);
    return nullptr;
  }
  group->flag |= kIdpFlagsOfNewGroup;
  console::print("+++ idpΩ is NULL ->data.val=  %d    %s   \n", group->data.val, name8.c_str());
  prop->flag |= kIdpFlagsOfNewGroup;
  IDP_AddToGroup(group, prop);
  *group_slot = group;
  return prop;
}

}  // namespace

IDProperty* idp_find_or_create(bNode* node, IDProperty** group_slot, const wchar_t* wide_name,
                               IDProperty** result_slot, bool create, char type) {
  std::optional<std::string> name8 = idp_name_from_wide(wide_name);
  IDProperty* group = *group_slot;
  *result_slot = group != nullptr && name8 ? idpΔΔ找字(group, name8->c_str()) : nullptr;
  if (*result_slot != nullptr || !create || !name8) return *result_slot;

  trace_creation(node, wide_name);
  IDProperty* prop = IDP_New(type, zero_value(type), name8->c_str());
  if (prop == nullptr) return nullptr;
  debug_log::append_line(label_of(node) + console::literal("  属性->") + *name8);
  *result_slot = attach(group_slot, prop, *name8);
  return *result_slot;
}

}  // namespace clib

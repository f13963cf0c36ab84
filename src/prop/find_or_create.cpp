#include <cstring>
#include <memory>
#include <string>
#include <utility>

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

// A record that is freed unless it has been handed to Blender's data.
struct RecordFree {
  void operator()(IDProperty* prop) const { idp_free(prop); }
};
using OwnedRecord = std::unique_ptr<IDProperty, RecordFree>;

// The node's label as it was before the creation, put back unless the creation completes.
class LabelRollback {
 public:
  explicit LabelRollback(bNode* node) : node_(node) {
    if (node_ != nullptr) std::memcpy(saved_, node_->label, sizeof saved_);
  }
  ~LabelRollback() {
    if (node_ != nullptr) std::memcpy(node_->label, saved_, sizeof saved_);
  }
  LabelRollback(const LabelRollback&) = delete;
  LabelRollback& operator=(const LabelRollback&) = delete;
  void keep() { node_ = nullptr; }

 private:
  bNode* node_;
  char saved_[sizeof(bNode::label)];
};

// The trace of a creation: the label line, the label set to the node's name, the wide line.
void trace_creation(bNode* node, const std::string& old_label, const wchar_t* wide_name) {
  console::print("idpω是 NULL   %d   %s", 0, old_label.c_str());
  if (node != nullptr && std::strncmp(node->name, node->label, sizeof node->label) != 0) {
    std::memset(node->label, 0, sizeof node->label);
    std::memcpy(node->label, node->name, strnlen(node->name, sizeof node->label));
  }
  console::wide_line("要找的字=", wide_name);
}

// Attaches prop to *group_slot, or to the new group made for the slot when it is empty. When
// the group refuses prop (a long name cut to that of a member), prop is released and the
// member is the result. Nothing here allocates before the records are linked.
IDProperty* attach(IDProperty** group_slot, OwnedRecord prop, OwnedRecord new_group,
                   const std::string& name8) {
  IDProperty* group = *group_slot;
  if (group != nullptr) {
    const int value = prop->data.val;
    bool added = IDP_AddToGroup(group, prop.get());
    IDProperty* result = added ? prop.release() : idp_find_member(*group, prop->name);
    console::print("+++IDP_AddToGroup   %d     %s   \n", value, name8.c_str());
    return result;
  }
  group = new_group.release();
  group->flag |= kIdpFlagsOfNewGroup;
  prop->flag |= kIdpFlagsOfNewGroup;
  IDProperty* result = prop.release();
  IDP_AddToGroup(group, result);
  *group_slot = group;
  console::print("+++ idpΩ is NULL ->data.val=  %d    %s   \n", group->data.val, name8.c_str());
  return result;
}

}  // namespace

IDProperty* idp_find_or_create(bNode* node, IDProperty** group_slot, const wchar_t* wide_name,
                               IDProperty** result_slot, bool create, char type) {
  std::optional<std::string> name8 = idp_name_from_wide(wide_name);
  IDProperty* group = *group_slot;
  *result_slot = group != nullptr && name8 ? idpΔΔ找字(group, name8->c_str()) : nullptr;
  if (*result_slot != nullptr || !create || !name8) return *result_slot;

  // Every record and text the creation needs is made before the node or the group changes,
  // so that memory running out part way leaves Blender's data as it was.
  OwnedRecord prop(IDP_New(type, zero_value(type), name8->c_str()));
  if (prop == nullptr) return nullptr;
  OwnedRecord new_group;
  if (group == nullptr) {
    new_group.reset(IDP_New(IDP_GROUP, IdpValueTemplate{}, "goup1"));
    if (new_group == nullptr) return nullptr;
  }
  const std::string old_label = label_of(node);
  LabelRollback label(node);
  trace_creation(node, old_label, wide_name);
  debug_log::append_line(label_of(node) + console::literal("  属性->") + *name8);
  label.keep();
  IDProperty* result = attach(group_slot, std::move(prop), std::move(new_group), *name8);
  *result_slot = result;
  return result;
}

}  // namespace clib

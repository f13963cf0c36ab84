/*
 * Thin wrappers over the property and socket lookups, where the create flag separates node_int,
 * which may add a property to the node, from lookup_node_int, which leaves the node as it is.
 */
#include "nodes/chain_nodes.h"

#include <cstring>

#include "prop/idproperty.h"

namespace clib::nodes {

bNodeSocket* input_socket(const bNode* node, const char* identifier) {
  return node_find_socket(node, 1, identifier);
}

IDProperty* find_or_create_int(bNode* node, IDProperty** group_slot, const wchar_t* wide_name) {
  IDProperty* result = nullptr;
  return idp_find_or_create(node, group_slot, wide_name, &result, true, IDP_INT);
}

IDProperty* node_int(bNode* node, const wchar_t* wide_name) {
  return find_or_create_int(node, &node->prop, wide_name);
}

IDProperty* lookup_node_int(bNode* node, const wchar_t* wide_name) {
  IDProperty* result = nullptr;
  return idp_find_or_create(node, &node->prop, wide_name, &result, false, IDP_INT);
}

// The unsigned step drops the high half before the value becomes an int: 0x100000010 gives 16, so
// two addresses can print alike.
int handle_of(const void* address) {
  return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)));
}

std::string name_of(const bNode* node) {
  return std::string(node->name, strnlen(node->name, sizeof node->name));
}

std::string label_of(const bNode* node) {
  return std::string(node->label, strnlen(node->label, sizeof node->label));
}

}  // namespace clib::nodes

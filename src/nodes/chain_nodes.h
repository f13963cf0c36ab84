// The add-on's chain vocabulary that the chain exports share: node type and socket
// identifiers, the integer properties kept on nodes and sockets, frame arithmetic, and node
// names and addresses as the traces print them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/host.h"

namespace clib::nodes {

inline constexpr char kStartNode[] = "ZOMEK_NodeStart";
inline constexpr char kOutputGroupNode[] = "ZOMEK_NodeOutPutGroup";
inline constexpr char kPositionRotationNode[] = "ZOMEK_NodePSR";

inline constexpr char kInputSocket[] = "INPUT";
inline constexpr char kStartFrameSocket[] = "start_frame";
inline constexpr char kNoStopSocket[] = "NO_STOP";

// The node time, which the update and the count both read.
inline constexpr wchar_t kNodeTime[] = L"ip节点时间";

inline bool has_idname(const bNode* node, const char* idname) {
  return node != nullptr && std::strncmp(node->idname, idname, sizeof node->idname) == 0;
}
inline bool is_socket(const bNodeSocket* socket, const char* identifier) {
  return socket != nullptr &&
         std::strncmp(socket->identifier, identifier, sizeof socket->identifier) == 0;
}
bNodeSocket* input_socket(const bNode* node, const char* identifier);

// The integer property wide_name of *group_slot, created with 0 (and traced) when missing;
// node names the owner in the trace. Null only when memory is exhausted.
IDProperty* find_or_create_int(bNode* node, IDProperty** group_slot, const wchar_t* wide_name);
// The same on the node's own property group.
IDProperty* node_int(bNode* node, const wchar_t* wide_name);
// The node's property wide_name, or null; nothing is created or printed.
IDProperty* lookup_node_int(bNode* node, const wchar_t* wide_name);

// The first value word of an integer property; 0 for none.
inline int int_of(const IDProperty* prop) {
  return prop != nullptr ? prop->data.val : 0;
}
inline void set_int(IDProperty* prop, int value) {
  if (prop != nullptr) prop->data.val = value;
}

// Frame arithmetic in 32-bit two's complement, wrapping as the add-on's frames always have.
inline int wrapping_add(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int wrapping_sub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// An address as the traces print it: cut to its low 32 bits.
int handle_of(const void* address);

// A node's name or label as text (the 64-byte fields need not be terminated).
std::string name_of(const bNode* node);
std::string label_of(const bNode* node);

}  // namespace clib::nodes

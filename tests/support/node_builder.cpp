/*
 * Builds node trees out of host-owned records chained into the tree's and nodes' lists. Every
 * socket begins as a float socket without a value record; the overloads that take a value then
 * attach a record and change the socket's type and idname to match. Nodes, sockets and trees
 * register their property slots with the host, so groups placed there later are freed as well.
 * Links come last, as they need existing nodes and sockets.
 */
#include "support/node_builder.h"

#include <string>

#include "frame/listbase.h"

namespace clib::test {
namespace {

void copy_name(char (&target)[64], std::string_view text) {
  // A string_view need not end in a zero byte, so the text is copied into a string before the
  // C-style copy.
  std::string terminated(text);
  bounded_strcpy(target, terminated.c_str(), sizeof target);
}

bNodeSocket* add_socket(Host& host, bNode* node, short in_out, std::string_view identifier) {
  bNodeSocket* socket = host.make<bNodeSocket>();
  host.watch_properties(&socket->prop);
  copy_name(socket->identifier, identifier);
  copy_name(socket->name, identifier);
  socket->in_out = in_out;
  // The zero-filled socket has a null default_value, and it stays so unless a value is attached
  // afterwards.
  socket->type = kSocketFloat;
  copy_name(socket->idname, "NodeSocketFloat");
  // Anything other than kSocketIn ends up in the outputs.
  listbase_add_tail(in_out == kSocketIn ? &node->inputs : &node->outputs, socket);
  return socket;
}

bNodeSocket* with_int(Host& host, bNodeSocket* socket, int value) {
  auto* record = host.make<bNodeSocketValueInt>();
  record->value = value;
  // 2147483648 does not fit a 32-bit int, so the lowest value is reached by subtracting one from
  // -2147483647.
  record->min = -2147483647 - 1;
  record->max = 2147483647;
  socket->default_value = record;
  // Type and record must change together, since readers cast default_value without looking at the
  // type.
  socket->type = kSocketInt;
  copy_name(socket->idname, "NodeSocketInt");
  return socket;
}

bNodeSocket* with_vector(Host& host, bNodeSocket* socket, Float3 value) {
  auto* record = host.make<bNodeSocketValueVector>();
  for (int axis = 0; axis < 3; ++axis) record->value[axis] = value[axis];
  // These are the largest finite floats, so the range excludes no finite value.
  record->min = -3.40282347e+38f;
  record->max = 3.40282347e+38f;
  socket->default_value = record;
  socket->type = kSocketVector;
  copy_name(socket->idname, "NodeSocketVector");
  return socket;
}

}  // namespace

bNodeTree* add_node_tree(Host& host, std::string_view name) {
  bNodeTree* tree = host.make<bNodeTree>();
  set_id_name(tree->id, "NT", name);
  host.watch_properties(&tree->id.properties);
  copy_name(tree->idname, "NodeTree");
  return tree;
}

bNode* add_node(Host& host, bNodeTree* tree, std::string_view idname, std::string_view name,
                std::string_view label) {
  bNode* node = host.make<bNode>();
  host.watch_properties(&node->prop);
  copy_name(node->idname, idname);
  copy_name(node->name, name);
  copy_name(node->label, label);
  listbase_add_tail(&tree->nodes, node);
  return node;
}

bNodeSocket* add_input(Host& host, bNode* node, std::string_view identifier) {
  return add_socket(host, node, kSocketIn, identifier);
}

bNodeSocket* add_input(Host& host, bNode* node, std::string_view identifier, int value) {
  return with_int(host, add_socket(host, node, kSocketIn, identifier), value);
}

bNodeSocket* add_input(Host& host, bNode* node, std::string_view identifier, Float3 value) {
  return with_vector(host, add_socket(host, node, kSocketIn, identifier), value);
}

bNodeSocket* add_output(Host& host, bNode* node, std::string_view identifier) {
  return add_socket(host, node, kSocketOut, identifier);
}

bNodeSocket* add_output(Host& host, bNode* node, std::string_view identifier, int value) {
  return with_int(host, add_socket(host, node, kSocketOut, identifier), value);
}

bNodeSocket* add_output(Host& host, bNode* node, std::string_view identifier, Float3 value) {
  return with_vector(host, add_socket(host, node, kSocketOut, identifier), value);
}

bNodeLink* add_link(Host& host, bNodeTree* tree, bNode* from, bNodeSocket* from_socket, bNode* to,
                    bNodeSocket* to_socket) {
  bNodeLink* link = host.make<bNodeLink>();
  link->fromnode = from;
  link->fromsock = from_socket;
  link->tonode = to;
  link->tosock = to_socket;
  listbase_add_tail(&tree->links, link);
  // The socket remembers one link: a second link to the same input replaces this pointer, while
  // both stay in the tree's list. A null target socket is accepted.
  if (to_socket != nullptr) to_socket->link = link;
  return link;
}

// The cast is unchecked, so the socket must have been made with an int; one without a value gives
// null.
bNodeSocketValueInt* int_value_of(bNodeSocket* socket) {
  return static_cast<bNodeSocketValueInt*>(socket->default_value);
}

bNodeSocketValueVector* vector_value_of(bNodeSocket* socket) {
  return static_cast<bNodeSocketValueVector*>(socket->default_value);
}

}  // namespace clib::test

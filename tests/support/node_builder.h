// Node trees: nodes with input and output sockets (int and vector values) and links.
#pragma once

#include <string_view>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

inline constexpr short kSocketIn = 1;
inline constexpr short kSocketOut = 2;
inline constexpr short kSocketFloat = 0;
inline constexpr short kSocketVector = 1;
inline constexpr short kSocketInt = 6;

bNodeTree* add_node_tree(Host& host, std::string_view name = "NodeTree");

// A node appended to tree->nodes (label empty unless given, as Blender's default).
bNode* add_node(Host& host, bNodeTree* tree, std::string_view idname, std::string_view name,
                std::string_view label = "");

// Sockets appended to node->inputs or node->outputs; the name is the identifier. A socket
// with a value gets a bNodeSocketValueInt or bNodeSocketValueVector as default_value.
bNodeSocket* add_input(Host& host, bNode* node, std::string_view identifier);
bNodeSocket* add_input(Host& host, bNode* node, std::string_view identifier, int value);
bNodeSocket* add_input(Host& host, bNode* node, std::string_view identifier, Float3 value);
bNodeSocket* add_output(Host& host, bNode* node, std::string_view identifier);
bNodeSocket* add_output(Host& host, bNode* node, std::string_view identifier, int value);
bNodeSocket* add_output(Host& host, bNode* node, std::string_view identifier, Float3 value);

// A link from from_socket (an output of from) to to_socket (an input of to), appended to
// tree->links; to_socket->link is set to it.
bNodeLink* add_link(Host& host, bNodeTree* tree, bNode* from, bNodeSocket* from_socket, bNode* to,
                    bNodeSocket* to_socket);

// The value records behind a socket's default_value.
bNodeSocketValueInt* int_value_of(bNodeSocket* socket);
bNodeSocketValueVector* vector_value_of(bNodeSocket* socket);

}  // namespace clib::test

/*
 * Checks that node_find_socket picks the side of the node from its number and matches the full
 * socket name there.
 */
#include <gtest/gtest.h>

#include "prop/idproperty.h"
#include "support/node_builder.h"

namespace {

TEST(NodeFindSocket, SearchesInputsForOneAndOutputsOtherwise) {
  clib::test::Host host;
  bNodeTree* tree = clib::test::add_node_tree(host);
  bNode* node = clib::test::add_node(host, tree, "ZOMEK_NodePSR", "PSR");
  bNodeSocket* input = clib::test::add_input(host, node, "INPUT");
  bNodeSocket* start = clib::test::add_input(host, node, "start_frame", 3);
  // A second input of the same name: the lookup must return the earlier one.
  clib::test::add_input(host, node, "start_frame", 9);
  bNodeSocket* output = clib::test::add_output(host, node, "INPUT");

  EXPECT_EQ(clib::node_find_socket(node, 1, "INPUT"), input);
  EXPECT_EQ(clib::node_find_socket(node, 1, "start_frame"), start);
  EXPECT_EQ(clib::node_find_socket(node, 2, "INPUT"), output);
  // Only 1 means inputs; 0 searches the outputs just as 2 does.
  EXPECT_EQ(clib::node_find_socket(node, 0, "INPUT"), output);
  EXPECT_EQ(clib::node_find_socket(node, 2, "start_frame"), nullptr);
  EXPECT_EQ(clib::node_find_socket(node, 1, "start"), nullptr);
  EXPECT_EQ(clib::node_find_socket(nullptr, 1, "INPUT"), nullptr);
}

}  // namespace

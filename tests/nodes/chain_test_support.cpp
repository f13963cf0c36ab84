/*
 * Helpers for testing the chain functions on long chains and little stack. One builds a line of
 * linked step nodes behind a start node, with the frame and ordinal properties already present at
 * 0. Another runs a piece of work on a thread with a small stack, where recursion per node would
 * run out of room. The last reads the names of created properties from captured console text.
 */
#include "nodes/chain_test_support.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include "support/console_bytes.h"
#include "support/property_builder.h"

namespace clib::test {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer enlarges stack frames, so its builds need more room for the same calls.
constexpr std::size_t kSmallStack = 1024 * 1024;
#else
constexpr std::size_t kSmallStack = 64 * 1024;
#endif

void run_on_small_stack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kSmallStack);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // The thread borrows work by address, which stays valid because the join below waits for it. The
  // result is checked after the attributes are destroyed, since ASSERT_EQ returns at once and an
  // uncreated thread must not be joined.
  const int created =
      pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work));
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
}

std::vector<std::string> created_names(const std::string& console_out) {
  // The wide line of every creation: "要找的字=" and the name, then the line end.
  const std::string marker = gbk("要找的字=");
  std::vector<std::string> names;
  for (std::size_t at = console_out.find(marker); at != std::string::npos;
       at = console_out.find(marker, at)) {
    at += marker.size();
    const std::size_t end = console_out.find('\n', at);
    // The blanks around a name are kept.
    names.push_back(console_out.substr(at, end - at));
  }
  return names;
}

std::vector<bNode*> long_line(Host& host, bNodeTree* tree, int count, int node_time) {
  std::vector<bNode*> nodes{add_start_node(host, tree, "S", 1, Float3{0, 0, 0}, Float3{0, 0, 0})};
  set_node_int(nodes[0], "ip实际帧", 0);
  for (int i = 0; i < count; ++i) {
    StepRecipe recipe;
    recipe.name = "N" + std::to_string(i);
    recipe.node_time = node_time;
    recipe.stop_time = 0;
    recipe.end_location = {static_cast<float>(i + 1), 0, 0};
    recipe.end_rotation = {0, 0, static_cast<float>(i + 1) / 100.0f};
    bNode* step = add_step_node(host, tree, recipe);
    set_node_int(step, "ip实际帧", 0);
    set_node_int(step, "ip从开始第几个loc", 0);
    set_node_int(step, "ip从开始第几个euler", 0);
    add_member(socket_properties(*static_cast<bNodeSocket*>(step->inputs.first)),
               new_int("ip接口开始时刻", 0));
    link_nodes(host, tree, nodes.back(), "OUTPUT", step, "INPUT");
    nodes.push_back(step);
  }
  return nodes;
}

}  // namespace clib::test

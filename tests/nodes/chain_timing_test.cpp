// The timeline update of a chain: the start node's frame, then every node below it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_test_support.h"
#include "support/chain_builder.h"
#include "support/console_bytes.h"
#include "support/node_builder.h"

namespace clib::test {
namespace {

class ChainTiming : public ::testing::Test {
 protected:
  bNode* step(const std::string& name, std::optional<int> node_time,
              std::optional<int> stop_time = std::nullopt, const char* idname = kPsrIdname) {
    StepRecipe recipe;
    recipe.idname = idname;
    recipe.name = name;
    recipe.node_time = node_time;
    recipe.stop_time = stop_time;
    return add_step_node(host, tree, recipe);
  }
  void link(bNode* from, const char* output, bNode* to, const char* input = "INPUT") {
    link_nodes(host, tree, from, output, to, input);
  }
  std::optional<int> actual(const bNode* node) { return node_int_value(node, "ip实际帧"); }
  std::optional<int> starts_at(const bNode* node) {
    return input_int_value(node, "INPUT", "ip接口开始时刻");
  }
  void update(bNode* node) {
    console::Capture capture;
    ΔΔUPDATE本链节点时刻(tree, node);
    out = capture.out();
    err = capture.err();
  }

  Host host;
  bNodeTree* tree = add_node_tree(host);
  // The chain S -> A -> B of the add-on's first example.
  bNode* s = add_start_node(host, tree, "S", 10);
  bNode* a = step("A", 20, 5);
  bNode* b = step("B", 8);
  std::string out, err;
};

struct LineCase {
  const char* what;
  const char* a_to_b;  // the output of A that feeds B
  int b_start, b_end;
};

class ChainTimingLine : public ChainTiming, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ChainTimingLine, EachNodeStartsWhenItsPredecessorEnds) {
  link(s, "OUTPUT", a);
  link(a, GetParam().a_to_b, b);
  update(b);
  EXPECT_EQ(actual(s), 10);
  EXPECT_EQ(starts_at(a), 10);
  EXPECT_EQ(actual(a), 35);
  EXPECT_EQ(starts_at(b), GetParam().b_start);
  EXPECT_EQ(actual(b), GetParam().b_end);
  EXPECT_EQ(err, "");
}

INSTANTIATE_TEST_SUITE_P(Links, ChainTimingLine,
                         ::testing::Values(LineCase{"after the hold", "OUTPUT", 35, 43},
                                           LineCase{"during the hold", "NO_STOP", 30, 38}));

struct FeedCase {
  int feeder_actual;
  const char* feeder_output;
  int feeder_stop;
  int b_start;
};

class ChainTimingFeed : public ChainTiming, public ::testing::WithParamInterface<FeedCase> {};

// B's "start_frame" fed by X of another chain: B starts at the later of A's end and X's end.
TEST_P(ChainTimingFeed, StartFrameWaitsForTheLaterEnd) {
  const FeedCase& c = GetParam();
  bNode* x = step("X", 3, c.feeder_stop);
  set_node_int(x, "ip实际帧", c.feeder_actual);
  link(s, "OUTPUT", a);
  link(a, "OUTPUT", b);
  link(x, c.feeder_output, b, "start_frame");
  update(s);
  EXPECT_EQ(starts_at(b), c.b_start);
  EXPECT_EQ(socket_value(b, "start_frame"), c.b_start);
  EXPECT_EQ(actual(b), c.b_start + 8);
  EXPECT_EQ(actual(x), c.feeder_actual);  // the other chain is not walked
}

INSTANTIATE_TEST_SUITE_P(Feeders, ChainTimingFeed,
                         ::testing::Values(FeedCase{50, "OUTPUT", 0, 50},
                                           FeedCase{20, "OUTPUT", 0, 35},
                                           FeedCase{50, "NO_STOP", 10, 40},
                                           FeedCase{40, "NO_STOP", 10, 35}));

TEST_F(ChainTiming, CalledOnTheStartNodeItself) {
  link(s, "OUTPUT", a);
  update(s);
  EXPECT_EQ(actual(s), 10);
  EXPECT_EQ(actual(a), 35);
}

TEST_F(ChainTiming, NoStartNodeChangesNothing) {
  link(a, "OUTPUT", b);  // A's "INPUT" is unlinked
  const std::string before = describe_tree(tree);
  update(b);
  EXPECT_EQ(out, gbk(" 找不到开始节点    \n"));
  EXPECT_EQ(describe_tree(tree), before);
}

TEST_F(ChainTiming, OutputGroupFeederLeavesTheSocketAlone) {
  bNode* group = step("G", 3, std::nullopt, kOutputGroupIdname);
  set_node_int(group, "ip实际帧", 99);
  link(s, "OUTPUT", a);
  link(a, "OUTPUT", b);
  link(group, "OUTPUT", b, "start_frame");
  set_socket_value(b, "start_frame", 12);
  update(s);
  EXPECT_EQ(socket_value(b, "start_frame"), 12);
  EXPECT_EQ(actual(b), 20);
  // The recorded start follows the actual start rather than keeping a stale value.
  EXPECT_EQ(starts_at(b), 12);
}

TEST_F(ChainTiming, StartNodeFedByAnotherChainTakesItsEnd) {
  bNode* x = step("X", 3, 4);
  set_node_int(x, "ip实际帧", 60);
  link(x, "NO_STOP", s, "start_frame");
  link(s, "OUTPUT", a);
  update(a);
  EXPECT_EQ(node_int_value(s, "ip节点时间"), 56);
  EXPECT_EQ(actual(s), 56);
  EXPECT_EQ(socket_value(s, "start_frame"), 56);
  EXPECT_EQ(starts_at(a), 56);
}

TEST_F(ChainTiming, StartNodeFedByAnOutputGroupKeepsItsFrames) {
  bNode* group = step("G", 3, std::nullopt, kOutputGroupIdname);
  set_node_int(group, "ip实际帧", 60);
  set_node_int(s, "ip实际帧", 7);
  link(group, "OUTPUT", s, "start_frame");
  link(s, "OUTPUT", a);
  update(a);
  EXPECT_EQ(node_int_value(s, "ip节点时间"), 10);
  EXPECT_EQ(actual(s), 7);
  EXPECT_EQ(starts_at(a), 7);
}

TEST_F(ChainTiming, NodeWithoutStopTimeEndsAfterItsNodeTime) {
  link(s, "OUTPUT", b);
  update(s);
  EXPECT_EQ(actual(b), 18);
  EXPECT_EQ(node_int_value(b, "ip停止时间"), std::nullopt);  // looked up, never created
}

// A start node further down a chain starts like any node but ends where it starts; its node
// time takes its start when a "start_frame" link decides it.
TEST_F(ChainTiming, StartNodeBelowAnotherEndsWhereItStarts) {
  bNode* inner = add_start_node(host, tree, "S2", 4);
  add_input(host, inner, "INPUT");
  link(s, "OUTPUT", a);
  link(a, "OUTPUT", inner);
  link(s, "OUTPUT", inner, "start_frame");
  update(s);
  EXPECT_EQ(starts_at(inner), 35);
  EXPECT_EQ(socket_value(inner, "start_frame"), 35);
  EXPECT_EQ(node_int_value(inner, "ip节点时间"), 35);
  EXPECT_EQ(actual(inner), 35);
}

// Two links from visited nodes into B: B and what is below it are updated once per link, in
// link-list order, and the last visit's values stay.
TEST_F(ChainTiming, TheLastVisitOfANodeStays) {
  bNode* c = step("C", 2);
  link(s, "OUTPUT", a);
  link(a, "OUTPUT", b);
  link(b, "OUTPUT", c);
  link(s, "OUTPUT", b, "start_frame");  // later in the list: B is visited again from S
  update(s);
  // First visit (from A): start max(35, S's end 10) = 35. Second visit (from S, with A as the
  // "INPUT" feeder): max(10, 35) = 35 again; C follows B.
  EXPECT_EQ(socket_value(b, "start_frame"), 35);
  EXPECT_EQ(actual(b), 43);
  EXPECT_EQ(actual(c), 45);
}

TEST_F(ChainTiming, CreatesMissingPropertiesInTheirOrder) {
  bNode* bare_start = add_start_node(host, tree, "T");
  bNode* bare = step("P", std::nullopt);
  link(bare_start, "OUTPUT", bare);
  update(bare);
  const std::vector<std::string> expected{gbk("ip节点时间"), gbk("ip实际帧"), gbk("ip节点时间"),
                                          gbk("ip接口开始时刻"), gbk("ip实际帧")};
  EXPECT_EQ(created_names(out), expected);
  EXPECT_EQ(actual(bare), 0);
  EXPECT_EQ(starts_at(bare), 0);
}

// A node with no actual frame yet gets one when its end is computed, so that a later node whose
// "start_frame" it feeds waits for that end.
TEST_F(ChainTiming, EndOfANodeWithoutActualFrameIsKeptForItsFeedTargets) {
  bNode* c = step("C", 1);
  link(s, "OUTPUT", a);
  link(a, "OUTPUT", b);
  link(s, "OUTPUT", c);
  link(b, "OUTPUT", c, "start_frame");
  update(s);
  EXPECT_EQ(actual(b), 43);
  EXPECT_EQ(starts_at(c), 43);
  EXPECT_EQ(actual(c), 44);
}

// T's "start_frame" fed by N itself while T's "INPUT" is unlinked: T waits for N's own end.
TEST_F(ChainTiming, StartFrameFedByTheSourceWithoutInputWaitsForTheSourceEnd) {
  link(s, "OUTPUT", a);
  link(a, "NO_STOP", b, "start_frame");
  update(s);
  EXPECT_EQ(socket_value(b, "start_frame"), 30);
  EXPECT_EQ(starts_at(b), 30);
  EXPECT_EQ(actual(b), 38);
  EXPECT_EQ(err, "");
}

// A node reached through some other socket, without an "INPUT" socket, is still timed.
TEST_F(ChainTiming, NodeWithoutInputSocketIsTimed) {
  StepRecipe recipe;
  recipe.name = "Q";
  recipe.node_time = 6;
  recipe.input = false;
  bNode* q = add_step_node(host, tree, recipe);
  link(s, "OUTPUT", a);
  link(a, "OUTPUT", q, "END_LOC");
  update(s);
  EXPECT_EQ(actual(q), 41);
  EXPECT_EQ(err, "");
}

TEST_F(ChainTiming, CycleBelowTheStartIsReportedOnceAndEnds) {
  bNode* c = step("C", 2);
  link(s, "OUTPUT", a);
  link(a, "OUTPUT", b);
  link(b, "OUTPUT", c);
  link(c, "OUTPUT", a, "start_frame");   // back up the chain
  link(c, "NO_STOP", b, "start_frame");  // and once more
  update(s);
  EXPECT_EQ(err,
            gbk("ΔΔUPDATE本链节点时刻: the link from node \"C\" leads back to node \"A\" above "
                "it; that branch is not followed\n"));
  EXPECT_EQ(actual(a), 35);
  EXPECT_EQ(actual(b), 43);
  EXPECT_EQ(actual(c), 45);
}

TEST_F(ChainTiming, InputLoopWithoutStartIsReported) {
  link(a, "OUTPUT", b);
  link(b, "OUTPUT", a);
  const std::string before = describe_tree(tree);
  update(b);
  EXPECT_EQ(out, gbk(" 找不到开始节点    \n"));
  EXPECT_EQ(err, gbk("ΔΔUPDATE本链节点时刻: the \"INPUT\" links above node \"B\" loop without "
                     "reaching a start node\n"));
  EXPECT_EQ(describe_tree(tree), before);
}

TEST_F(ChainTiming, NullArgumentsAreReported) {
  console::Capture capture;
  ΔΔUPDATE本链节点时刻(nullptr, s);
  ΔΔUPDATE本链节点时刻(tree, nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(),
            gbk("ΔΔUPDATE本链节点时刻: tree is null\nΔΔUPDATE本链节点时刻: node is null\n"));
}

// Frames wrap in 32 bits as the add-on's ints do; nothing is clamped.
TEST_F(ChainTiming, FramesWrapWithoutClamping) {
  set_node_int(s, "ip节点时间", 2147483640);
  link(s, "OUTPUT", a);
  update(s);
  EXPECT_EQ(actual(a), -2147483631);
}

TEST_F(ChainTiming, HundredThousandNodesOnASmallStack) {
  Host big;
  bNodeTree* line_tree = add_node_tree(big);
  const std::vector<bNode*> line = long_line(big, line_tree, 100000, 2);
  run_on_small_stack([&] {
    console::Capture capture;
    ΔΔUPDATE本链节点时刻(line_tree, line.back());
    EXPECT_EQ(capture.err(), "");
  });
  EXPECT_EQ(node_int_value(line.back(), "ip实际帧"), 1 + 2 * 100000);
  EXPECT_EQ(input_int_value(line.back(), "INPUT", "ip接口开始时刻"), 1 + 2 * 99999);
}

}  // namespace
}  // namespace clib::test

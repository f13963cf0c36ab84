// The count of a chain's path into the key containers, and the segment index of each node.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_globals.h"
#include "nodes/chain_test_support.h"
#include "prop/idproperty.h"
#include "support/chain_builder.h"
#include "support/console_bytes.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

std::vector<int> ints(const Vi& v) {
  return {v.begin(), v.end()};
}
std::vector<Float3> points(const Vv& v) {
  std::vector<Float3> out;
  for (const 卍Vector& p : v) out.push_back({p.x, p.y, p.z});
  return out;
}
// Keeps the low 32 bits of the address as a signed int, the form in which the console lines show a
// property, so a printed value may be negative.
int handle(const void* p) {
  return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}

// Each test gets a fresh tree with one start node, S, and adds and links its own nodes. The key,
// time and start containers are globals outside the fixture, so they keep their contents from one
// count to the next.
class ChainCount : public ::testing::Test {
 protected:
  // The new node is not linked to anything. Passing another idname gives a node with the same
  // sockets and values that the count treats as a different type.
  bNode* psr(const std::string& name, int node_time, Float3 loc, Float3 rot,
             const char* idname = kPsrIdname) {
    StepRecipe recipe;
    recipe.idname = idname;
    recipe.name = name;
    recipe.node_time = node_time;
    recipe.end_location = loc;
    recipe.end_rotation = rot;
    return add_step_node(host, tree, recipe);
  }
  // The order of these calls matters where a node has several outgoing links, because branches are
  // walked in link order.
  void link(bNode* from, bNode* to, const char* input = "INPUT") {
    link_nodes(host, tree, from, "OUTPUT", to, input);
  }
  // An index is empty when the node has no such property, which is how the tests tell an unvisited
  // node from one with index 0.
  std::pair<std::optional<int>, std::optional<int>> indices(const bNode* node) {
    return {node_int_value(node, "ip从开始第几个loc"), node_int_value(node, "ip从开始第几个euler")};
  }
  void count(bNode* node) {
    // The capture lasts for this call only, and out and err are replaced each time, so a test that
    // counts twice sees just the second count's text.
    console::Capture capture;
    ΔΔ计算链节点数与路径点数(tree, node, loc, rot);
    out = capture.out();
    err = capture.err();
  }

  // host has to stay ahead of tree and s, because their initialisers use it and members are
  // initialised in order of declaration.
  Host host;
  bNodeTree* tree = add_node_tree(host);
  bNode* s = add_start_node(host, tree, "S", 0, Float3{1, 2, 3}, Float3{0.1f, 0.2f, 0.3f});
  // The first int receives the number of keys, the second has the sum of the node times added to
  // it.
  int loc[2] = {0, 0};
  int rot[2] = {0, 0};
  std::string out, err;
};

TEST_F(ChainCount, TwoPositionNodes) {
  bNode* a = psr("A", 20, {10, 0, 0}, {0, 0, 1});
  bNode* b = psr("B", 30, {20, 5, 0}, {0, 0, 2});
  link(s, a);
  link(a, b);
  // Counting from the last node must first climb to S and then gives the whole chain, not just the
  // part from B on.
  count(b);
  EXPECT_EQ(loc[0], 3);
  EXPECT_EQ(loc[1], 50);
  EXPECT_EQ(rot[0], 3);
  EXPECT_EQ(rot[1], 50);
  // Starts count from 1: A begins at 1 and lasts 20, so B begins at 21. The start node adds a key
  // but no time, hence three keys for two times.
  EXPECT_EQ(ints(Vi开始时刻loc.v), (std::vector<int>{1, 21}));
  EXPECT_EQ(ints(Vi开始时刻euler.v), (std::vector<int>{1, 21}));
  EXPECT_EQ(ints(Vi节点时间loc.v), (std::vector<int>{20, 30}));
  EXPECT_EQ(ints(Vi节点时间euler.v), (std::vector<int>{20, 30}));
  EXPECT_EQ(points(Vv关键loc.v), (std::vector<Float3>{{1, 2, 3}, {10, 0, 0}, {20, 5, 0}}));
  EXPECT_EQ(points(Vv关键euler.v), (std::vector<Float3>{{0.1f, 0.2f, 0.3f}, {0, 0, 1}, {0, 0, 2}}));
  EXPECT_EQ(indices(a), std::make_pair(std::optional<int>(0), std::optional<int>(0)));
  EXPECT_EQ(indices(b), std::make_pair(std::optional<int>(1), std::optional<int>(1)));
  EXPECT_EQ(err, "");
}

// Every line of a count whose properties all exist, byte for byte.
TEST_F(ChainCount, ConsoleLines) {
  bNode* a = psr("A", 20, {10, 0, 0}, {0, 0, 1});
  // Giving the two indices a value beforehand means nothing has to be created, so no creation
  // lines mix with the expected text. The 7s must be replaced by 0.
  set_node_int(a, "ip从开始第几个loc", 7);
  set_node_int(a, "ip从开始第几个euler", 7);
  // The fifth byte is the terminating zero.
  std::memcpy(a->label, "Lift", 5);
  link(s, a);
  count(s);
  const IDProperty* transfer_loc = find_member(s->prop, "fvp3传递loc");
  const IDProperty* transfer_rot = find_member(s->prop, "fvp3传递euler");
  // The 21 in the text is the next free start, 1 + 20, printed after A's time has been added. The
  // last line shows the longest node time, 20, and the number of location keys, 2.
  const std::string expected =
      "  idpLoc->type 5   s   \n" + std::string(" idpLoc  ") +
      std::to_string(handle(transfer_loc)) + "   idpRot " + std::to_string(handle(transfer_rot)) +
      "\n" + gbk("第一个rot =   0.100000    0.200000   0.300000    \n") +
      gbk(" idp从开始第几个loc  ") +
      std::to_string(handle(find_member(a->prop, "ip从开始第几个loc"))) +
      gbk("  idp从开始第几个euler ") +
      std::to_string(handle(find_member(a->prop, "ip从开始第几个euler"))) + "    \n" +
      gbk("iξ时刻nowL   21   从开始第几个loc= 0   Lift\n") +
      gbk("iξ时刻nowE  21   从开始第几个euler= 0   Lift\n") + "maxV =  20     2    \n";
  EXPECT_EQ(out, expected);
}

TEST_F(ChainCount, OtherNodeTypeEndsTheWalkWithTheCurrentIndices) {
  bNode* a = psr("A", 6, {1, 0, 0}, {0, 0, 0});
  bNode* l = psr("L", 9, {2, 0, 0}, {0, 0, 0}, kLocationIdname);
  bNode* d = psr("D", 4, {3, 0, 0}, {0, 0, 0});
  link(s, a);
  link(a, l);
  link(l, d);
  count(s);
  EXPECT_NE(out.find(gbk("不是类型    \n")), std::string::npos);
  // L takes the index of the last counted node, A, and is not counted itself: its time of 9 is
  // missing from the total of 6. D lies below L and is never visited, so it gets no index.
  EXPECT_EQ(indices(l), std::make_pair(std::optional<int>(0), std::optional<int>(0)));
  EXPECT_EQ(indices(d), std::make_pair(std::optional<int>(), std::optional<int>()));
  EXPECT_EQ(loc[0], 2);
  EXPECT_EQ(loc[1], 6);
}

TEST_F(ChainCount, OtherNodeRightAfterTheStartGetsMinusOne) {
  bNode* l = psr("L", 9, {2, 0, 0}, {0, 0, 0}, kLocationIdname);
  link(s, l);
  count(l);  // the search goes up from L itself
  // The running index starts at -1 and only a counted node raises it, so L gets the value from
  // before the first one.
  EXPECT_EQ(indices(l), std::make_pair(std::optional<int>(-1), std::optional<int>(-1)));
  EXPECT_EQ(loc[0], 1);
  EXPECT_EQ(loc[1], 0);
  EXPECT_TRUE(out.ends_with("\nmaxV =  0     1    \n"));
}

TEST_F(ChainCount, SecondIntsAreAddedTo) {
  bNode* a = psr("A", 20, {1, 0, 0}, {0, 0, 0});
  link(s, a);
  loc[1] = 5;
  rot[1] = -3;
  count(s);
  // 5 + 20 = 25 and -3 + 20 = 17. A caller who wants just this chain's total has to clear the
  // second int first.
  EXPECT_EQ(loc[1], 25);
  EXPECT_EQ(rot[1], 17);
}

TEST_F(ChainCount, BranchesComeDepthFirstInLinkOrder) {
  bNode* a = psr("A", 2, {1, 0, 0}, {0, 0, 0});
  bNode* b = psr("B", 3, {2, 0, 0}, {0, 0, 0});
  bNode* a2 = psr("A2", 4, {3, 0, 0}, {0, 0, 0});
  link(s, a);
  link(s, b);
  link(a, a2);
  count(s);
  // The walk finishes A's branch, including A2, before it turns to B, so B is last although it was
  // linked before A2. With times 2 and 4 ahead of it B starts at 1 + 2 + 4 = 7.
  EXPECT_EQ(points(Vv关键loc.v), (std::vector<Float3>{{1, 2, 3}, {1, 0, 0}, {3, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(ints(Vi开始时刻loc.v), (std::vector<int>{1, 3, 7}));
  EXPECT_EQ(indices(a2).first, 1);
  EXPECT_EQ(indices(b).first, 2);
}

TEST_F(ChainCount, OnlyLinksIntoInputAreFollowed) {
  bNode* a = psr("A", 2, {1, 0, 0}, {0, 0, 0});
  bNode* fed = psr("F", 3, {2, 0, 0}, {0, 0, 0});
  link(s, a);
  link(a, fed, "start_frame");
  count(s);
  EXPECT_EQ(loc[0], 2);
  // F is reached only through "start_frame", so the count neither adds its key nor creates an
  // index on it.
  EXPECT_EQ(indices(fed).first, std::nullopt);
}

TEST_F(ChainCount, NoStartNodeLeavesEverythingAsTheLastCountLeftIt) {
  bNode* a = psr("A", 20, {1, 0, 0}, {0, 0, 0});
  link(s, a);
  count(s);
  bNode* loose = psr("Loose", 3, {9, 9, 9}, {0, 0, 0});
  // Distinct values make any write to the four ints visible.
  loc[0] = 77, loc[1] = 78, rot[0] = 79, rot[1] = 80;
  count(loose);
  // Without a start node only the closing line is printed, and its 20 and 2 still come from the
  // containers filled by the previous count.
  EXPECT_EQ(out, gbk("maxV =  20     2    \n"));
  EXPECT_EQ(loc[0], 77);
  EXPECT_EQ(rot[1], 80);
  EXPECT_EQ(Vv关键loc.v.size(), 2u);
}

TEST_F(ChainCount, StartWithoutTransferLocationCountsNothing) {
  bNode* bare = add_start_node(host, tree, "T", 0);
  bNode* a = psr("A", 20, {1, 0, 0}, {0, 0, 0});
  link(bare, a);
  loc[1] = 4;
  count(a);
  EXPECT_NE(out.find(gbk("开始节点 没有 fvp3传递loc 属性    \n")), std::string::npos);
  // The key count is set to 0 while the sum has nothing to add to the 4. The containers are
  // emptied, unlike when no start node is found, and the walk never gets to A.
  EXPECT_EQ(loc[0], 0);
  EXPECT_EQ(loc[1], 4);
  EXPECT_EQ(rot[0], 0);
  EXPECT_TRUE(Vv关键euler.v.empty());
  EXPECT_EQ(indices(a).first, std::nullopt);
}

// A transfer location that is not three floats counts as missing: nothing is read from it.
TEST_F(ChainCount, TransferLocationOfAnotherTypeCountsAsMissing) {
  bNode* odd = add_start_node(host, tree, "T", 0);
  // An array of two floats has the right name but the wrong length, so the usual message goes to
  // the output and the reason to the error stream.
  add_member(node_properties(*odd), new_float_array("fvp3传递loc", {1, 2}));
  count(odd);
  EXPECT_NE(out.find(gbk("开始节点 没有 fvp3传递loc 属性    \n")), std::string::npos);
  EXPECT_EQ(err, gbk("ΔΔ计算链节点数与路径点数: \"fvp3传递loc\" of node \"T\" is not an array of "
                     "three floats\n"));
  EXPECT_EQ(loc[0], 0);
}

TEST_F(ChainCount, MissingTransferRotationStartsUnrotated) {
  bNode* half = add_start_node(host, tree, "T", 0, Float3{4, 5, 6});
  bNode* a = psr("A", 20, {1, 0, 0}, {0, 0, 1});
  link(half, a);
  count(a);
  EXPECT_NE(out.find(gbk("第一个rot =   0.000000    0.000000   0.000000    \n")),
            std::string::npos);
  EXPECT_EQ(err, gbk("ΔΔ计算链节点数与路径点数: node \"T\" has no \"fvp3传递euler\" of three "
                     "floats; the path starts unrotated\n"));
  // Putting a zero rotation in place of the missing one keeps the rotation half as long as the
  // location half, so the two share the same indices.
  EXPECT_EQ(points(Vv关键euler.v), (std::vector<Float3>{{0, 0, 0}, {0, 0, 1}}));
  EXPECT_EQ(rot[0], 2);
  EXPECT_EQ(rot[1], 20);
}

// A position/rotation node without its target sockets holds the previous key for its time,
// so both halves keep one key per node.
TEST_F(ChainCount, MissingTargetSocketHoldsThePreviousKey) {
  bNode* a = psr("A", 2, {1, 0, 0}, {0, 0, 1});
  StepRecipe recipe;
  recipe.name = "B";
  recipe.node_time = 3;
  recipe.targets = false;
  bNode* b = add_step_node(host, tree, recipe);
  link(s, a);
  link(a, b);
  count(s);
  // B repeats A's key, not the start's, and its time of 3 still counts, which makes the sum 2 + 3
  // = 5.
  EXPECT_EQ(points(Vv关键loc.v), (std::vector<Float3>{{1, 2, 3}, {1, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(points(Vv关键euler.v), (std::vector<Float3>{{0.1f, 0.2f, 0.3f}, {0, 0, 1}, {0, 0, 1}}));
  EXPECT_EQ(err, gbk("ΔΔ计算链节点数与路径点数: node \"B\" has no \"END_LOC\" value; it keeps the "
                     "previous key\nΔΔ计算链节点数与路径点数: node \"B\" has no \"END_ROT\" value; "
                     "it keeps the previous key\n"));
  EXPECT_EQ(loc[1], 5);
}

TEST_F(ChainCount, MissingNodePropertiesAreCreatedInOrder) {
  // The recipe sets no node time, so the count has to create that property along with the two
  // indices. The new time is 0 and adds nothing to the sum.
  StepRecipe recipe;
  recipe.name = "P";
  bNode* bare = add_step_node(host, tree, recipe);
  link(s, bare);
  count(s);
  EXPECT_EQ(created_names(out),
            (std::vector<std::string>{gbk("ip节点时间"), gbk("ip从开始第几个loc"),
                                      gbk("ip从开始第几个euler")}));
  EXPECT_EQ(indices(bare).first, 0);
  EXPECT_EQ(loc[1], 0);
}

// Two links into one "INPUT" make a loop below the start; it is reported once and ends.
TEST_F(ChainCount, LoopBelowTheStartIsReportedAndEnds) {
  bNode* a = psr("A", 2, {1, 0, 0}, {0, 0, 0});
  bNode* b = psr("B", 3, {2, 0, 0}, {0, 0, 0});
  link(s, a);
  link(a, b);
  link(b, a);
  count(s);
  EXPECT_EQ(err, gbk("ΔΔ计算链节点数与路径点数: the link from node \"B\" leads back to node \"A\" "
                     "above it; that branch is not followed\n"));
  // The keys are those of S, A and B. Coming back to A must not add its key a second time.
  EXPECT_EQ(loc[0], 3);
}

TEST_F(ChainCount, NullArgumentsAreReported) {
  console::Capture capture;
  // The call must end before it prints or counts anything, so not even the closing line appears.
  ΔΔ计算链节点数与路径点数(tree, s, nullptr, rot);
  EXPECT_EQ(capture.err(), gbk("ΔΔ计算链节点数与路径点数: loc is null\n"));
  EXPECT_EQ(capture.out(), "");
}

TEST_F(ChainCount, HundredThousandNodesOnASmallStack) {
  Host big;
  bNodeTree* line_tree = add_node_tree(big);
  const std::vector<bNode*> line = long_line(big, line_tree, 100000, 2);
  // A walk that used a stack frame for each node would run out of stack at this depth, whether
  // climbing from the last node to the start or coming back down.
  run_on_small_stack([&] {
    console::Capture capture;
    ΔΔ计算链节点数与路径点数(line_tree, line.back(), loc, rot);
    EXPECT_EQ(capture.err(), "");
  });
  EXPECT_EQ(loc[0], 100001);
  EXPECT_EQ(loc[1], 200000);
  EXPECT_EQ(node_int_value(line.back(), "ip从开始第几个loc"), 99999);
  // Each earlier node lasts 2, so the last of the 100000 nodes starts at 1 + 2 * 99999 = 199999.
  EXPECT_EQ(Vi开始时刻loc.v[99999], 1 + 2 * 99999);
}

}  // namespace
}  // namespace clib::test

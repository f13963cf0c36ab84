// The chain exports against the literal procedures (nodes/chain_reference.h) on random
// forests of chains: the same properties, socket values, containers and console bytes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_globals.h"
#include "nodes/chain_reference.h"
#include "support/chain_builder.h"
#include "support/console_bytes.h"
#include "support/node_builder.h"

namespace clib::test {
namespace {

// Property handles are addresses, which differ between the two forests: each distinct handle
// is replaced by the order of its first appearance (0 stays 0).
std::string without_handles(const std::string& out) {
  // Handles are printed as signed 32-bit numbers, so a minus sign after the prefix belongs to the
  // number. The prefixes include their blanks, and the GBK ones are compared as bytes.
  const std::vector<std::string> prefixes{" idpLoc  ", "   idpRot ", gbk(" idp从开始第几个loc  "),
                                          gbk("  idp从开始第几个euler ")};
  std::map<std::string, int> order;
  std::string result;
  std::size_t at = 0;
  while (at < out.size()) {
    bool replaced = false;
    for (const std::string& prefix : prefixes) {
      if (out.compare(at, prefix.size(), prefix) != 0) continue;
      std::size_t end = at + prefix.size();
      if (end < out.size() && out[end] == '-') ++end;
      while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
      const std::string number = out.substr(at + prefix.size(), end - at - prefix.size());
      // The map's size before insertion is the new handle's ordinal: 840, -16, 840 become #0, #1,
      // #0. A zero takes an ordinal too but is written as 0, so a null handle on one side still
      // differs from a real one on the other.
      const int ordinal = order.emplace(number, static_cast<int>(order.size())).first->second;
      result += prefix + (number == "0" ? "0" : "#" + std::to_string(ordinal));
      at = end;
      replaced = true;
      break;
    }
    if (!replaced) result += out[at++];
  }
  return result;
}

std::vector<int> ints(const Vi& v) {
  return {v.begin(), v.end()};
}
std::vector<Float3> points(const Vv& v) {
  std::vector<Float3> out;
  for (const 卍Vector& p : v) out.push_back({p.x, p.y, p.z});
  return out;
}
std::vector<Float3> points(const std::vector<卍Vector>& v) {
  std::vector<Float3> out;
  for (const 卍Vector& p : v) out.push_back({p.x, p.y, p.z});
  return out;
}

// Two equal forests in separate hosts, one for the exports and one for the reference. Each host
// must be declared before its tree, and the trees before the node lists, because members are
// initialized in that order. The same index in both lists means the same node.
struct Forests {
  Host host, reference_host;
  bNodeTree* tree = add_node_tree(host);
  bNodeTree* reference_tree = add_node_tree(reference_host);
  std::vector<bNode*> nodes, reference_nodes;

  Forests(std::uint32_t seed, int steps)
      : nodes(random_forest(host, tree, seed, steps)),
        reference_nodes(random_forest(reference_host, reference_tree, seed, steps)) {}
};

class ChainReference : public ::testing::TestWithParam<std::uint32_t> {};

// Three rounds run on the same forest, so later rounds start from the properties and containers
// that earlier ones left behind. The generator for the step count and the picks is separate from
// the one that builds the forest.
TEST_P(ChainReference, UpdateThenCountMatchTheLiteralProcedures) {
  std::mt19937 random(GetParam() * 7919u + 1u);
  const int steps = std::uniform_int_distribution<int>(1, 40)(random);
  Forests f(GetParam(), steps);
  ASSERT_EQ(describe_tree(f.tree), describe_tree(f.reference_tree));

  for (int call = 0; call < 3; ++call) {
    // Any node may be picked, not just a start node, so walks from the middle of a chain are
    // compared too.
    const auto pick = std::uniform_int_distribution<std::size_t>(0, f.nodes.size() - 1)(random);
    std::string out, err, reference_out;
    {
      console::Capture capture;
      ΔΔUPDATE本链节点时刻(f.tree, f.nodes[pick]);
      out = capture.out();
      err = capture.err();
    }
    {
      console::Capture capture;
      reference_update(f.reference_tree, f.reference_nodes[pick]);
      reference_out = capture.out();
    }
    // The update's output is compared byte for byte; the count's output first has its handles
    // replaced.
    EXPECT_EQ(out, reference_out) << "update from node " << pick;
    EXPECT_EQ(err, "");
    // A fatal check, since after a first difference the following rounds would start from unequal
    // trees.
    ASSERT_EQ(describe_tree(f.tree), describe_tree(f.reference_tree)) << "update from " << pick;

    // The second elements start at call and -call, {0, 2} and {0, -2} in the last round, so a
    // result that keeps or adds to the incoming value shows up.
    int loc[2] = {0, call}, rot[2] = {0, -call};
    int reference_loc[2] = {0, call}, reference_rot[2] = {0, -call};
    // The export's containers are globals that outlive a call, and a count without a start node
    // leaves them alone. The reference therefore begins with their present contents, copied before
    // the export changes them.
    ReferencePath path;
    path.location_keys.assign(Vv关键loc.v.begin(), Vv关键loc.v.end());
    path.rotation_keys.assign(Vv关键euler.v.begin(), Vv关键euler.v.end());
    path.location_times = ints(Vi节点时间loc.v);
    path.rotation_times = ints(Vi节点时间euler.v);
    path.location_starts = ints(Vi开始时刻loc.v);
    path.rotation_starts = ints(Vi开始时刻euler.v);
    {
      console::Capture capture;
      ΔΔ计算链节点数与路径点数(f.tree, f.nodes[pick], loc, rot);
      out = capture.out();
      err = capture.err();
    }
    {
      console::Capture capture;
      reference_count(f.reference_tree, f.reference_nodes[pick], reference_loc, reference_rot,
                      path);
      reference_out = capture.out();
    }
    EXPECT_EQ(without_handles(out), without_handles(reference_out)) << "count from " << pick;
    EXPECT_EQ(err, "");
    EXPECT_EQ(std::vector<int>(loc, loc + 2), std::vector<int>(reference_loc, reference_loc + 2));
    EXPECT_EQ(std::vector<int>(rot, rot + 2), std::vector<int>(reference_rot, reference_rot + 2));
    EXPECT_EQ(points(Vv关键loc.v), points(path.location_keys));
    EXPECT_EQ(points(Vv关键euler.v), points(path.rotation_keys));
    EXPECT_EQ(ints(Vi节点时间loc.v), path.location_times);
    EXPECT_EQ(ints(Vi节点时间euler.v), path.rotation_times);
    EXPECT_EQ(ints(Vi开始时刻loc.v), path.location_starts);
    EXPECT_EQ(ints(Vi开始时刻euler.v), path.rotation_starts);
    ASSERT_EQ(describe_tree(f.tree), describe_tree(f.reference_tree)) << "count from " << pick;
  }
}

// The range excludes its end, so the seeds are 1 to 300.
INSTANTIATE_TEST_SUITE_P(RandomForests, ChainReference, ::testing::Range<std::uint32_t>(1, 301));

}  // namespace
}  // namespace clib::test

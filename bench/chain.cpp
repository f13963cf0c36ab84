// The chain exports on lines of 100 to 100,000 nodes, beside the literal procedures the tests
// keep as their reference: the update and the count through one link index per call (linear)
// against one scan of the link list per visited node (quadratic), and the curve's control
// points from the band of the system (linear) against the dense elimination (cubic).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "nodes/bspline.h"
#include "nodes/chain_curve.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_reference.h"
#include "support/chain_builder.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace {

using namespace clib::test;

// A start node and count position/rotation nodes in a line, every property already there, so
// that repeated calls create nothing. The "start_frame" of every tenth node is fed by a node
// outside the line. (A feeder inside the line would make the node a target of two visited
// links, and the update walks everything below such a node once per link.)
struct Line {
  explicit Line(int count) {
    nodes.push_back(add_start_node(host, tree, "S", 1, Float3{0, 0, 0}, Float3{0, 0, 0}));
    set_node_int(nodes[0], "ip实际帧", 0);
    StepRecipe feeder_recipe;
    feeder_recipe.name = "F";
    feeder_recipe.node_time = 1;
    feeder_recipe.stop_time = 2;
    bNode* feeder = add_step_node(host, tree, feeder_recipe);
    set_node_int(feeder, "ip实际帧", 40);
    for (int i = 0; i < count; ++i) {
      StepRecipe recipe;
      recipe.name = "N" + std::to_string(i);
      recipe.node_time = 1 + i % 7;
      recipe.stop_time = i % 3;
      recipe.end_location = {static_cast<float>(i), 0, 0};
      bNode* step = add_step_node(host, tree, recipe);
      for (const char* name : {"ip实际帧", "ip从开始第几个loc", "ip从开始第几个euler"})
        set_node_int(step, name, 0);
      add_member(socket_properties(*static_cast<bNodeSocket*>(step->inputs.first)),
                 new_int("ip接口开始时刻", 0));
      link_nodes(host, tree, nodes.back(), i % 2 ? "NO_STOP" : "OUTPUT", step, "INPUT");
      if (i % 10 == 0) link_nodes(host, tree, feeder, "NO_STOP", step, "start_frame");
      nodes.push_back(step);
    }
  }
  Host host;
  bNodeTree* tree = add_node_tree(host);
  std::vector<bNode*> nodes;
};

template <class Call>
void run_on_line(benchmark::State& state, Call call) {
  Line line(static_cast<int>(state.range(0)));
  clib::console::Capture capture;
  for (auto _ : state) {
    call(line);
    capture.clear();
  }
  state.SetComplexityN(state.range(0));
}

void BM_Update(benchmark::State& state) {
  run_on_line(state, [](Line& line) { ΔΔUPDATE本链节点时刻(line.tree, line.nodes.back()); });
}
void BM_UpdateLiteral(benchmark::State& state) {
  run_on_line(state, [](Line& line) { reference_update(line.tree, line.nodes.back()); });
}
void BM_Count(benchmark::State& state) {
  run_on_line(state, [](Line& line) {
    int loc[2] = {0, 0}, rot[2] = {0, 0};
    ΔΔ计算链节点数与路径点数(line.tree, line.nodes.back(), loc, rot);
  });
}
void BM_CountLiteral(benchmark::State& state) {
  run_on_line(state, [](Line& line) {
    int loc[2] = {0, 0}, rot[2] = {0, 0};
    ReferencePath path;
    reference_count(line.tree, line.nodes.back(), loc, rot, path);
  });
}

BENCHMARK(BM_Update)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_Count)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_UpdateLiteral)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oNSquared);
BENCHMARK(BM_CountLiteral)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oNSquared);

// Keys and node times of a random chain of key_count keys, the curve sized for its samples.
struct Keys {
  explicit Keys(int key_count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::uniform_int_distribution<int> time(1, 24);
    for (int i = 0; i < key_count; ++i)
      keys->push_back({coordinate(random), coordinate(random), coordinate(random)});
    int largest = 0;
    for (int k = 0; k + 1 < key_count; ++k) {
      times->push_back(time(random));
      largest = std::max(largest, times.v[times.v.size() - 1]);
    }
    limit = largest * (key_count - 1);
    curve->resize(static_cast<std::size_t>(clib::nodes::point_count(*times)));
  }
  clib::ScopedVec<卍Vector> keys, curve;
  clib::ScopedVec<int> times;
  int limit = 0;
};

void BM_SampleBanded(benchmark::State& state) {
  const int key_count = static_cast<int>(state.range(0));
  Keys k(key_count);
  for (auto _ : state) {
    clib::nodes::sample_bspline_banded(key_count, k.limit, *k.keys, *k.times, *k.curve);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(key_count);
}
void BM_SampleDense(benchmark::State& state) {
  const int key_count = static_cast<int>(state.range(0));
  Keys k(key_count);
  for (auto _ : state) {
    clib::nodes::sample_bspline(key_count, k.limit, *k.keys, *k.times, *k.curve);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(key_count);
}

BENCHMARK(BM_SampleBanded)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_SampleDense)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Complexity(benchmark::oNCubed);

}  // namespace

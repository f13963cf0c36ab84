// A soak run of a chain animation as the add-on plays it, to show that resident memory stays
// flat over a long session: the chain is updated, counted and sampled once, then every frame
// interpolates position, rotation and scale of the object (carrying its registered child) and
// blends its second shape key between two recorded shapes. Resident memory is sampled from
// the thousandth frame to the last. Not a test: it prints its figures.
//
//   clib_soak [frames]        (default 1000000)
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frame/console.h"
#include "hierarchy/exports.h"
#include "nodes/chain_exports.h"
#include "nodes/interpolation.h"
#include "nodes/shape_key_blend.h"
#include "support/chain_builder.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/node_builder.h"
#include "support/recorded_shape_builder.h"
#include "support/shapekey_builder.h"

namespace {

namespace t = clib::test;

// Reads the second number of statm, which counts resident pages, and scales it to KiB: with
// 4096-byte pages the factor is 4, so 500 pages give 2000. If the file cannot be read the result
// is 0.
long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the frame loop needs about one chain node: its first frame, its duration, the two segment
// numbers handed to the interpolation, and the poses it moves between. The arrays start at zero,
// so a Step can be built from the first five values alone.
struct Step {
  bNode* node;
  int start, total, location_segment, rotation_segment;
  float from_location[3] = {}, to_location[3] = {}, from_rotation[3] = {}, to_rotation[3] = {};
};

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 1000000;
  t::Host host;
  Scene* scene = host.scene();
  bContext* context = host.context(scene);

  constexpr int kPoints = 64;
  std::vector<t::Float3> verts;
  for (int i = 0; i < kPoints; ++i) verts.push_back({float(i), 0, 0});
  Object* object = t::add_mesh_object(host, {.verts = verts}, {.name = "Moving", .scene = scene});
  Mesh* mesh = static_cast<Mesh*>(object->data);
  t::add_key_block(host, mesh, "Basis");
  t::add_key_block(host, mesh, "Blend");
  std::vector<t::Double3> from, to;
  for (int i = 0; i < kPoints; ++i) {
    from.push_back({double(i), 0, 0});
    // Point 10 moves from (10, 0, 0) in shape A to (10, 1, 5) in shape B, so the blend changes y
    // and z while x stays put.
    to.push_back({double(i), 1, double(i) / 2});
  }
  t::record_shape(object, "MESH", "A", from);
  t::record_shape(object, "MESH", "B", to);
  host.object({.name = "Child", .parent = object, .scene = scene, .loc = {0, 1, 0}});

  bNodeTree* tree = t::add_node_tree(host);
  bNode* start = t::add_start_node(host, tree, "S", 0, t::Float3{0, 0, 0}, t::Float3{0, 0, 0});
  std::vector<bNode*> chain{start};
  // Durations of the four steps, 145 frames together.
  const int times[] = {40, 30, 50, 25};
  for (int i = 0; i < 4; ++i) {
    t::StepRecipe recipe;
    recipe.name = "P" + std::to_string(i);
    recipe.node_time = times[i];
    // The ends are (10, 0, 0), (20, 1, 0), (30, 0, 0) and (40, 1, 0). The loop that fills steps
    // repeats these formulas with its index one higher, so both places must change together.
    recipe.end_location = {float(10 * (i + 1)), float(i % 2), 0};
    recipe.end_rotation = {0, 0, 0.5f * float(i + 1)};
    bNode* step = t::add_step_node(host, tree, recipe);
    t::link_nodes(host, tree, chain.back(), "OUTPUT", step, "INPUT");
    chain.push_back(step);
  }

  // Collects what the library prints during the run. The figures below use std::printf directly
  // and therefore still reach the terminal.
  clib::console::Capture console;
  ΔΔ清空父子层级GGLIB();
  ΔΔ场景建立父子LIB(context);
  ΔΔUPDATE本链节点时刻(tree, chain[2]);
  int loc[2] = {0, 0}, rot[2] = {0, 0};
  ΔΔ计算链节点数与路径点数(tree, chain[3], loc, rot);
  // The sizes are one less than the key counts and one more than the frame counts, so the counting
  // call has to come first.
  t::add_cache_collections(start, loc[0] - 1, loc[1] + 1, rot[0] - 1, rot[1] + 1);
  // One generous size serves all four arrays: three floats for every key and frame of both kinds,
  // plus 8 spare. Counts of 5, 5, 145 and 145 would give 3 * 308 = 924 floats.
  std::size_t room = 3 * static_cast<std::size_t>(loc[0] + rot[0] + loc[1] + rot[1] + 8);
  std::vector<float> arrays[4];
  for (auto& a : arrays) a.assign(room, 0.0f);
  ΔΔ计算本链节点曲线loc(start, loc[1], rot[1], arrays[0].data(), arrays[1].data(), arrays[2].data(),
                        arrays[3].data());

  std::vector<Step> steps;
  // Begins at 1 because chain[0] is the start node, which has no movement of its own. A duration
  // that cannot be read becomes 1, the other values 0.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    // A step starts at its input's start moment and ends at its actual frame.
    Step s{chain[i], t::input_int_value(chain[i], "INPUT", "ip接口开始时刻").value_or(0),
           t::node_int_value(chain[i], "ip节点时间").value_or(1),
           t::node_int_value(chain[i], "ip从开始第几个loc").value_or(0),
           t::node_int_value(chain[i], "ip从开始第几个euler").value_or(0)};
    for (int q = 0; q < 3; ++q) {  // each step moves from where the one before ended
      // steps.back() is still the previous step here, since the current one is pushed only after
      // this loop. The first step leaves from zero, the pose given to the start node.
      s.from_location[q] = i == 1 ? 0.0f : steps.back().to_location[q];
      s.from_rotation[q] = i == 1 ? 0.0f : steps.back().to_rotation[q];
      s.to_location[q] = q == 0 ? 10.0f * i : q == 1 ? float((i - 1) % 2) : 0.0f;
      s.to_rotation[q] = q == 2 ? 0.5f * i : 0.0f;
    }
    steps.push_back(s);
  }
  const int length = steps.back().start + steps.back().total;
  std::printf("chain: %zu steps, %d frames; %d location and %d rotation keys, %d and %d frames\n",
              steps.size(), length, loc[0], rot[0], loc[1], rot[1]);

  const float scale_start[3] = {1, 1, 1}, scale_end[3] = {2, 2, 2};
  float result[4];
  std::vector<std::pair<long, long>> samples;
  long checkpoint = 1000;
  auto began = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) {
    // With a length of 145 the cycle is 155 frames: 145 to 154 lie past the end, and f = 155 is
    // frame 0 again.
    const int frame = static_cast<int>(f % (length + 10));  // past the end: the last pose holds
    const Step* active = &steps.front();
    for (const Step& s : steps) {
      // The last step that has begun wins, which relies on steps being in order of start. With
      // starts 0, 40, 70 and 120, frame 75 selects the third.
      if (s.start <= frame) active = &s;
    }
    ΔΔPSR插值(nullptr, active->location_segment, active->rotation_segment, start, object, frame,
              active->total, active->start, false, false, true, active->from_location,
              active->to_location, 2, nullptr, "P", result);
    ΔΔPSR插值(nullptr, active->location_segment, active->rotation_segment, start, object, frame,
              active->total, active->start, false, false, true, active->from_rotation,
              active->to_rotation, 2, nullptr, "R", result);
    ΔΔPSR插值(nullptr, 0, 0, start, object, frame, active->total, active->start, false, false,
              false, scale_start, scale_end, 2, nullptr, "S", result);
    ΔΔShapeKey插值(kPoints, frame, active->total, active->start, 2, false, L"A", L"B", object);
    // Dropping the collected text every frame keeps the Capture itself from growing and spoiling
    // the measurement. Once there is error text nothing is cleared, so it survives until it is
    // printed at the end.
    if (console.err().empty()) console.clear();
    if (f + 1 == checkpoint || f + 1 == frames) {
      samples.push_back({f + 1, resident_kb()});
      checkpoint *= checkpoint < 100000 ? 10 : 1;
      // Together with the line above this gives samples at 1000, 10000 and 100000, then every
      // 100000 frames. At 10000 the product is 100000 and the rounding leaves it there; at 100000
      // it yields 200000.
      checkpoint = checkpoint >= 100000 ? (f + 1) / 100000 * 100000 + 100000 : checkpoint;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  std::printf("%ld frames in %.1f s (%.2f us a frame)\n", frames, seconds, 1e6 * seconds / frames);
  std::printf("%12s %14s\n", "frame", "resident KiB");
  for (auto [frame, kb] : samples) std::printf("%12ld %14ld\n", frame, kb);
  // The baseline is the first sample, so allocations of the first thousand frames do not count as
  // growth. A run of 1000 frames or fewer has a single sample and shows 0.
  long growth = samples.back().second - samples.front().second;
  std::printf("growth from frame %ld to frame %ld: %ld KiB\n", samples.front().first,
              samples.back().first, growth);
  // Uses the same wrap as the loop: for a length of 145, a million frames end on 999999 % 155 =
  // 94.
  std::printf("object at the last frame %ld: loc (%g, %g, %g), rot z %g, size x %g\n",
              (frames - 1) % (length + 10), object->loc[0], object->loc[1], object->loc[2],
              object->rot[2], object->size[0]);
  if (!console.err().empty()) std::printf("standard error:\n%s", console.err().c_str());
  // Runs while host, and with it the scene, still exists; the locals are destroyed only after the
  // return.
  ΔΔ清空父子层级GGLIB();
  return 0;
}

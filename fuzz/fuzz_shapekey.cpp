// Shape-key data from the fuzzer's bytes: meshes with key blocks shorter than the mesh, blocks
// without data, recorded position sets with missing, short or mistyped entries, the vertex count
// record and the associated-object records of any type; through every shape-key export with any key
// index, vertex and component. The exports are declared here as the add-on calls them.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "shapekey/associated_object.h"
#include "shapekey/brush.h"
#include "shapekey/key_blocks.h"
#include "shapekey/object_printouts.h"
#include "shapekey/positions.h"
#include "shapekey/recorded_sets.h"
#include "shapekey/vertex_count_record.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/property_builder.h"
#include "support/recorded_positions_builder.h"
#include "support/shapekey_builder.h"

namespace {

using clib::fuzz::Input;
namespace t = clib::test;

std::vector<t::Double3> positions(Input& in, int most) {
  std::vector<t::Double3> list(static_cast<std::size_t>(in.count(most)));
  for (auto& p : list) p = {in.number(), in.number(), in.number()};
  return list;
}

// A record under one of the names the shape-key exports read, of a type the fuzzer picks.
IDProperty* record(Input& in, const char* name) {
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      return t::new_float(name, in.number());
    case 1:
      return t::new_string(name, in.name(20));
    case 2:
      return t::new_double_array(name, {in.number(), in.number()});
    default:
      return t::new_int(name, in.integer(40));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  t::Host host;
  t::MeshSpec recipe;
  int vertex_count = in.count(16);
  for (int i = 0; i < vertex_count; ++i)
    recipe.verts.push_back({in.finite(), in.finite(), in.finite()});
  for (int p = in.count(4); p > 0 && vertex_count > 0; --p) {
    std::vector<int> polygon;
    for (int c = in.count(5); c > 0; --c)
      polygon.push_back(in.ConsumeIntegralInRange<int>(0, vertex_count - 1));
    recipe.polys.push_back(polygon);
  }
  Object* target = t::add_mesh_object(host, recipe, {.name = "Target"});
  Mesh* mesh = static_cast<Mesh*>(target->data);
  for (int k = in.count(4); k > 0; --k) {
    std::vector<t::Float3> co;
    if (in.ConsumeBool()) {  // a block of its own length, longer or shorter than the mesh
      for (int i = in.count(vertex_count + 2); i > 0; --i)
        co.push_back({in.finite(), in.finite(), in.finite()});
    }
    KeyBlock* block = t::add_key_block(host, mesh, "K" + std::to_string(k), co);
    // The builder gives the block the mesh's length; a shorter one is cut here.
    if (!co.empty()) block->totelem = std::min(static_cast<int>(co.size()), mesh->totvert);
    if (in.ConsumeIntegralInRange<int>(0, 9) == 0) block->data = nullptr, block->totelem = 0;
  }
  if (in.ConsumeBool()) {
    std::vector<t::RecordedSet> sets;
    for (int s = in.count(3); s > 0; --s)
      sets.push_back({in.name(8), positions(in, vertex_count + 2)});
    t::add_recorded_sets(mesh->id, sets.empty() || in.ConsumeBool() ? in.name(8) : sets[0].first,
                         sets);
  }
  for (const char* name : {"iO", "oA", "oS"}) {
    if (in.ConsumeBool()) t::add_member(t::id_properties(target->id), record(in, name));
  }
  if (in.ConsumeBool()) {
    IDProperty* group = t::new_group("f_oA");
    t::add_member(group, in.ConsumeBool() ? t::new_double_array("test", {in.number(), in.number()})
                                          : record(in, "test"));
    t::add_member(t::id_properties(target->id), group);
  }
  Object* brush = host.object({.name = "Brush", .loc = {in.finite(), in.finite(), in.finite()}});
  for (int i = 0; i < 3; ++i) target->obmat[i][i] = in.finite();

  int key_index = in.integer(5);
  if (ListBase* blocks = lbΔ返回KB的ListBaseLIB(target))
    (void)kbΔBLI_findlink(blocks, in.integer(5));
  (void)kbΔ返回指定KeyBlockLIB(target, key_index);
  (void)fΔΔ根据ξ返回SK位置(in.integer(vertex_count + 2), in.integer(4), target, key_index);
  float position[3];
  in.fill(position, 3);
  ΔΔ把记录的位置应用到SK(target, in.integer(vertex_count + 2), position, in.integer(5));
  std::vector<float> whole(3 * static_cast<std::size_t>(mesh->totvert) + 3);
  Δ根据SKξ返回网点coLIB(target, in.integer(5), reinterpret_cast<float(*)[3]>(whole.data()));
  std::vector<float*> scattered(static_cast<std::size_t>(mesh->totvert) + 1, nullptr);
  std::vector<float> room(3 * scattered.size());
  for (std::size_t i = 0; i < scattered.size(); ++i)
    if (in.ConsumeBool()) scattered[i] = &room[3 * i];
  ΔΔ根据点ξ返回网点coL(target, in.integer(5), scattered.data());
  ΔΔ把记录的位置应用到SK2(target, in.integer(5));
  if (in.ConsumeBool()) ΔΔ物记录点数(target);
  (void)bΔΔ网格点是否改变(target);
  if (in.ConsumeBool()) ΔΔ删除记录点数(target);
  (void)oΔΔ返回记录另一物体指针(target);
  ΔΔ物体笔刷应用到SK(brush, in.integer(5), in.number(), target);
  ΔΔ打印多边形(target);
  ΔΔ打印物f44(target);
  ΔΔ打印数组属性记录(target);
  ΔΔ打印SKco(target, in.integer(5));
  ΔΔ打印另物名(target);
  return 0;
}

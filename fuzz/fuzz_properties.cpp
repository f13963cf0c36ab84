// ID property trees from the fuzzer's bytes (every type, arrays of every element type,
// collections, nested groups, names cut at the record's 64 bytes, the add-on's names on
// records of the wrong type) through every property export, on a scene whose objects some
// members name.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "prop/exports.h"
#include "support/host.h"
#include "support/property_builder.h"

namespace {

using clib::fuzz::Input;
namespace t = clib::test;

// Names the add-on and CLIB use, so that lookups meet them on records of any type.
const char* const kNames[] = {"ip属性",   "LL",  "iZomek",   "OBCube", "OBChild",
                              "cp曲线点", "idx", "fvp3位置", ""};

std::string name_of(Input& in) {
  if (in.ConsumeBool()) return kNames[in.ConsumeIntegralInRange<int>(0, 8)];
  return in.name(90);
}

IDProperty* tree(Input& in, int depth);

std::vector<IDProperty*> members(Input& in, int depth) {
  std::vector<IDProperty*> list;
  for (int i = in.count(5); i > 0; --i) list.push_back(tree(in, depth + 1));
  return list;
}

IDProperty* tree(Input& in, int depth) {
  std::string name = name_of(in);
  int kind = in.ConsumeIntegralInRange<int>(0, depth < 4 ? 10 : 7);
  switch (kind) {
    case 0:
      return t::new_int(name, in.integer(100));
    case 1:
      return t::new_float(name, in.number());
    case 2:
      return t::new_double(name, in.number());
    case 3:
      return t::new_string(name, in.name(100));
    case 4: {
      std::vector<int> values(static_cast<std::size_t>(in.count(6)));
      for (int& v : values) v = in.integer(100);
      return t::new_int_array(name, values);
    }
    case 5: {
      std::vector<float> values(static_cast<std::size_t>(in.count(6)));
      for (float& v : values) v = in.number();
      return t::new_float_array(name, values);
    }
    case 6:
      return t::new_double_array(name, std::vector<double>(static_cast<std::size_t>(in.count(6))));
    case 7:
      return t::new_group_array(name, in.count(4));
    case 8:
      return t::new_collection(name, members(in, depth));
    default: {
      IDProperty* group = t::new_group(name);
      for (IDProperty* member : members(in, depth)) t::add_member(group, member);
      return group;
    }
  }
}

std::wstring wide_of(const std::string& utf8) {
  std::wstring wide;
  for (char c : utf8) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  t::Host host;
  Scene* scene = host.scene("Scene");
  Object* cube = host.object({.name = "Cube", .scene = scene});
  Object* child = host.object({.name = "Child", .scene = scene});
  if (in.ConsumeBool()) host.object({.name = in.name(70), .scene = scene});

  IDProperty* group = t::id_properties(cube->id);
  for (IDProperty* member : members(in, 0)) t::add_member(group, member);
  // A root of any type for the lookups. Blender's IDs hold a group or nothing there; a record
  // added to a root of another type is kept in a list that no free reaches, as the property
  // core's assertion says and goes on, so the creation below only meets groups.
  IDProperty* root = in.ConsumeBool() ? tree(in, 3) : nullptr;
  child->id.properties = root;

  std::string name = name_of(in);
  (void)idpΔΔ找字(group, name.c_str());
  (void)idpΔΔ找字wc(group, wide_of(name).c_str());
  (void)idpΔΔ找字wcDB(group, L"ip属性");
  (void)idpΔΔ找字wc(group, L"ip属性");
  (void)idpΔΔ找字(root, name.c_str());
  (void)idpΔΔ找所有字(name.c_str(), root);
  ΔΔidp打字(root);
  (void)idpΔΔ找所有字(name.c_str(), group);
  ΔΔidp打字(group);
  for (IDProperty* member = static_cast<IDProperty*>(group->data.group.first); member != nullptr;
       member = member->next) {
    if (member->type == clib::IDP_GROUP) ΔΔidp打字(member);
  }
  if (Vo* objects = VoΔΔ找属性里所有物(group, scene)) {
    objects->release();
    std::free(objects);
  }
  (void)oΔΔ找物按字(scene, ("OB" + name).c_str());
  ΔΔ创建字典属性(nullptr, &cube->id);
  if (root == nullptr || root->type == clib::IDP_GROUP) ΔΔ创建字典属性(nullptr, &child->id);
  ΔΔ创建字典属性(nullptr, &cube->id);
  return 0;
}

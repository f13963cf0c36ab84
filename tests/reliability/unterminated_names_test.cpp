// Names that fill their whole field without a terminator (a Blender ID name's 66 bytes, a key
// block's 64), each followed by "AAA" in the next field so that a read past it shows: the
// shape-key readers, the object printout and the parent-child registry print the whole field
// and nothing after it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/console.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"
#include "shapekey/object_printouts.h"
#include "shapekey/positions.h"
#include "support/console_bytes.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/shapekey_builder.h"

namespace clib::test {
namespace {

// Fills an ID name with its code followed by `fill` up to the field's end, then marks the
// field after it.
std::string fill_id_name(ID& id, const char* code, char fill) {
  const std::string name = code + std::string(sizeof id.name - 2, fill);
  std::memcpy(id.name, name.data(), sizeof id.name);
  std::memcpy(&id.flag, "AA", 2);
  std::memcpy(id.pad1_, "AAA", 4);
  return name;
}

std::string fill_block_name(KeyBlock& block) {
  const std::string name(sizeof block.name, 'k');
  std::memcpy(block.name, name.data(), sizeof block.name);
  std::memcpy(block.vgroup, "AAA", 4);
  return name;
}

TEST(UnterminatedNames, ShapeKeyReadersAndPrintoutsStopAtTheField) {
  Host host;
  Object* object = add_mesh_object(host, {.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  Mesh* mesh = static_cast<Mesh*>(object->data);
  add_key_block(host, mesh, "Basis");
  KeyBlock* block = add_key_block(host, mesh, "Key 1");
  const std::string object_name = fill_id_name(object->id, "OB", 'o');
  const std::string mesh_name = fill_id_name(mesh->id, "ME", 'm');
  const std::string block_name = fill_block_name(*block);
  Object* camera = host.object({.name = "Camera", .type = 11});
  const std::string camera_name = fill_id_name(camera->id, "OB", 'c');

  std::vector<float> positions(9);
  std::vector<float*> addresses = {&positions[0], &positions[3], &positions[6]};
  struct Case {
    const char* name;
    void (*call)(Object*, Object*, std::vector<float>&, std::vector<float*>&);
    std::string expected;  // a line the call prints, with the whole field
  } cases[] = {
      {"positions into an array",
       [](Object* ob, Object*, std::vector<float>& out, std::vector<float*>&) {
         Δ根据SKξ返回网点coLIB(ob, 1, reinterpret_cast<float(*)[3]>(out.data()));
       },
       gbk("id名= ") + mesh_name + "\n"},
      {"positions through addresses",
       [](Object* ob, Object*, std::vector<float>&, std::vector<float*>& out) {
         ΔΔ根据点ξ返回网点coL(ob, 1, out.data());
       },
       gbk("返回kbA==  ") + block_name + " " + object_name + "\n"},
      {"world matrix printout",
       [](Object* ob, Object*, std::vector<float>&, std::vector<float*>&) { ΔΔ打印物f44(ob); },
       object_name + gbk(" o->obmat＝ \n")},
      {"an object that is not a mesh",
       [](Object*, Object* cam, std::vector<float>& out, std::vector<float*>&) {
         Δ根据SKξ返回网点coLIB(cam, 1, reinterpret_cast<float(*)[3]>(out.data()));
       },
       "object " + camera_name + " is not a mesh"},
  };
  for (const Case& c : cases) {
    console::Capture capture;
    c.call(object, camera, positions, addresses);
    const std::string all = capture.out() + capture.err();
    EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << ": " << all;
    EXPECT_EQ(all.find("AAA"), std::string::npos) << c.name << ": " << all;
  }
}

TEST(UnterminatedNames, RegistryLinesStopAtTheField) {
  Do父Vpare子相对父ιGG.clear();
  Host host;
  Scene* scene = host.scene();
  Object* parent = host.object({.name = "P", .scene = scene});
  Object* child = host.object({.name = "C", .parent = parent, .scene = scene});
  const std::string parent_name = fill_id_name(parent->id, "OB", 'p');
  const std::string child_name = fill_id_name(child->id, "OB", 'c');
  console::Capture capture;
  ΔΔ场景添加单个o子到父GGLIB(scene, child);
  ΔΔ删除这个物从父子层级GG(parent);
  EXPECT_NE(capture.out().find(gbk("添加了一个子物体=") + child_name + gbk("   父=") + parent_name),
            std::string::npos)
      << capture.out();
  EXPECT_NE(capture.out().find(gbk("总父=") + parent_name + "   \n"), std::string::npos)
      << capture.out();
  EXPECT_EQ(capture.out().find("AAA"), std::string::npos) << capture.out();
  Do父Vpare子相对父ιGG.clear();
}

}  // namespace
}  // namespace clib::test

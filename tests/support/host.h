// The test host: Blender-layout data built in memory, a few lines per test.
//
//   clib::test::Host host;                                  // one per test; frees all at the end
//   Scene* scene = host.scene("Scene");
//   bContext* C = host.context(scene);                      // scene at offset 80
//   Mesh* me = add_mesh(host, {.name = "Quad",              // support/mesh_builder.h
//                              .verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
//                              .polys = {{0, 1, 2, 3}}});   // edges derived when not given
//   Object* ob = host.object({.name = "Quad", .type = clib::host::kObjectMesh, .data = me,
//                             .scene = scene, .loc = {1, 2, 3}});
//   add_key_block(host, me, "Basis");                       // support/shapekey_builder.h
//   Curve* cu = add_curve(host, {.splines = {{.points = {{0, 0, 0}, {1, 0, 0}}}}});
//   bNodeTree* tree = add_node_tree(host);                  // support/node_builder.h
//   bNode* node = add_node(host, tree, "ZOMEK_NodePSR", "PSR");
//   add_input(host, node, "start_frame", 5);
//   IDProperty* group = id_properties(ob->id);              // support/property_builder.h
//   add_member(group, new_int("ip属性", 3));
//   bScreen* screen = add_screen(host);                     // support/screen_builder.h
//   Mesh* real = load_blend_mesh(host, "suzanne-2.79.blend"); // support/blend_mesh.h
//   if (real == nullptr) GTEST_SKIP() << "sample files not available";
//
// Everything is zero-filled except what a builder sets. At destruction the host frees what
// it allocated and every ID property tree hanging from the IDs, nodes and sockets it made,
// including trees that CLIB attached or replaced there.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host.h"

namespace clib::test {

using Float3 = std::array<float, 3>;
using Matrix4 = std::array<std::array<float, 4>, 4>;

inline constexpr Matrix4 kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Copies m into a Blender float[4][4] field.
void set_matrix(float (&target)[4][4], const Matrix4& m);
// Writes the two-letter code and the name into ID.name ("OB" + "Cube"), cut to fit.
void set_id_name(ID& id, const char* code, std::string_view name);

struct ObjectSpec {
  std::string name = "Object";
  short type = 0;  // 0 empty, clib::host::kObjectMesh, clib::host::kObjectCurve, ...
  void* data = nullptr;
  Object* parent = nullptr;
  Scene* scene = nullptr;  // when set, a Base for the object is appended to scene->base
  Float3 loc{0, 0, 0};
  Float3 rot{0, 0, 0};
  Float3 size{1, 1, 1};
  Matrix4 obmat = kIdentity;
  Matrix4 parentinv = kIdentity;
  Matrix4 imat = kIdentity;
};

class Host {
 public:
  Host() = default;
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Zero-filled storage (calloc) freed at destruction.
  void* allocate(std::size_t bytes);
  template <class T>
  T* make(std::size_t count = 1) {
    return static_cast<T*>(allocate(sizeof(T) * count));
  }

  // The property tree held by *slot at destruction is freed then, whoever put it there.
  void watch_properties(IDProperty** slot);
  // A property tree attached to nothing the host watches; freed at destruction unless it
  // has become part of a watched tree by then.
  IDProperty* adopt(IDProperty* loose);

  Scene* scene(std::string_view name = "Scene");
  Base* add_base(Scene* scene, Object* object);
  bContext* context(Scene* scene);
  Object* object(const ObjectSpec& recipe);
  // An object holding data of the given type; named data_name unless recipe names it.
  Object* object_with_data(ObjectSpec recipe, short type, void* data, std::string_view data_name);

 private:
  std::vector<void*> blocks_;
  std::vector<IDProperty**> property_slots_;
  std::vector<IDProperty*> loose_properties_;
};

}  // namespace clib::test

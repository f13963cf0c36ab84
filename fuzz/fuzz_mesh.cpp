// Meshes built by the test host from the fuzzer's bytes (polygons of any corner count, repeated
// and coincident corners, loose vertices, a selection history naming any element, shape keys)
// through every mesh and shape-key export; now and then the triangle list is left from another
// mesh before the vertex links read it, as happens when the add-on switches objects. The
// object handed over is now and then no mesh object at all, and the mesh now and then broken
// (fuzz_scene.h).
#include <algorithm>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_scene.h"
#include "mesh/accessors.h"
#include "mesh/corner_lists.h"
#include "mesh/polygon.h"
#include "mesh/triangles.h"
#include "mesh/vertex_links.h"
#include "shapekey/key_blocks.h"
#include "support/mesh_builder.h"
#include "support/shapekey_builder.h"

namespace {

using clib::test::Float3;

// Corners index the vertices already made, so each one names a vertex of this mesh. A mesh without
// vertices gets no polygons but can still get selection records.
clib::test::MeshSpec mesh_from(clib::fuzz::Input& in) {
  clib::test::MeshSpec recipe;
  recipe.name = in.name(70);
  int vertex_count = in.count(24);
  for (int i = 0; i < vertex_count; ++i)
    recipe.verts.push_back({in.finite(), in.finite(), in.finite()});
  for (int p = in.count(12); p > 0 && vertex_count > 0; --p) {
    std::vector<int> polygon;
    for (int c = in.count(8); c > 0; --c)
      polygon.push_back(in.ConsumeIntegralInRange<int>(0, vertex_count - 1));
    recipe.polys.push_back(polygon);
  }
  // Index and type both go through integer(), so a record may name an element one past the end, a
  // negative one or an extreme one, with a type to match none.
  for (int s = in.count(4); s > 0; --s) {
    MSelect record{};
    record.index = in.integer(vertex_count);
    record.type = in.integer(3);
    recipe.selection.push_back(record);
  }
  return recipe;
}

// The entries hold storage of their own, so they are released before the outer list that holds
// them; the other order would lose the handles to the inner buffers. The loop takes references so
// that the stored entries are released.
template <class T>
void release_lists(clib::Vec<T>& lists) {
  for (T& entry : lists) clib::release_element(entry);
  lists.release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  clib::test::Host host;
  Object* object = clib::test::add_mesh_object(host, mesh_from(in));
  Mesh* mesh = static_cast<Mesh*>(object->data);
  for (int k = in.count(3); k > 0; --k) {
    std::vector<Float3> co;
    if (in.ConsumeBool()) {
      for (int i = 0; i < mesh->totvert; ++i) co.push_back({in.finite(), in.finite(), in.finite()});
    }
    clib::test::add_key_block(host, mesh, in.name(70), co);
  }
  Object* other = in.ConsumeBool() ? clib::test::add_mesh_object(host, mesh_from(in)) : object;
  clib::fuzz::maybe_damage(in, *mesh);
  Object* const mesh_object = object;
  object = clib::fuzz::selected_object(in, host, mesh_object);

  (void)iΔΔBKE_mesh_mselect_active_get(mesh, in.integer(3));
  (void)iΔ返回网点数LIB(object);
  // Room for the corners of any polygon whose loops lie inside the mesh's.
  std::vector<int> first_corners(static_cast<std::size_t>(std::max(mesh->totloop, 0)) + 1);
  ΔΔrna_MeshPoly_vertices_get(object, first_corners.data());
  (void)iΔΔrna_MeshPolygon_index_get(object);

  for (int p = 0; p < mesh->totpoly && mesh->mpoly != nullptr; ++p) {
    float normal[3];
    Δ求面法线LIB(mesh, mesh->mvert, &mesh->mpoly[p], normal);
    (void)vΔ求面位LIB(mesh, mesh->mvert, &mesh->mpoly[p]);
    (void)vΔΔ求面x方向(mesh, mesh->mvert, &mesh->mpoly[p]);
  }
  Vv points{};
  for (int i = in.count(5); i > 0; --i) points.push_back(in.vector());
  (void)vΔ求面法线LIB(&points);
  points.release();

  clib::Vec<Vi> corners{};
  Δ收集面点ξLIB(object, &corners);
  release_lists(corners);

  (void)iΔ收集三角面点ξLIB(other);
  clib::Vec<卍点> links{};
  ΔΔ收集连点点面LIB(object, &links);
  release_lists(links);
  (void)iΔ收集三角面点ξLIB(object);
  clib::Vec<Vi> triangles = VΔΔ得V三角面序Vi面点ξtempLIBGLIB();
  release_lists(triangles);
  Vv positions = VΔΔ得V三角面序v面位tempLIBGLIB();
  positions.release();

  ListBase* blocks = lbΔ返回KB的ListBaseLIB(object);
  if (blocks != nullptr) (void)kbΔBLI_findlink(blocks, in.integer(4));
  (void)kbΔ返回指定KeyBlockLIB(object, in.integer(4));
  (void)kbΔ返回指定KeyBlockLIB(other, in.integer(4));
  (void)kbΔ返回指定KeyBlockLIB(mesh_object, in.integer(4));
  return 0;
}

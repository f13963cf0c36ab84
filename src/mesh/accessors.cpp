/*
 * Answers small questions about a mesh for callers outside the library, running each body inside
 * clib::guarded and treating an empty count or a null array as nothing to read.
 */
#include "mesh/accessors.h"

#include "frame/console.h"
#include "frame/guard.h"
#include "mesh/mesh.h"

extern "C" {

CLIB_EXPORT int iΔΔBKE_mesh_mselect_active_get(const Mesh* mesh, int type) {
  return clib::guarded(__func__, -1, [&]() -> int {
    if (mesh->totselect <= 0 || mesh->mselect == nullptr) return -1;
    const MSelect& last = mesh->mselect[mesh->totselect - 1];
    // Earlier records are not searched: with a history of vertex 5 then edge 9, type 1 gives 9 and
    // type 0 gives -1.
    return last.type == type ? last.index : -1;
  });
}

CLIB_EXPORT int iΔ返回网点数LIB(const Object* object) {
  return clib::guarded(__func__, 0, [&]() -> int { return clib::mesh::vertex_count(object); });
}

CLIB_EXPORT void ΔΔrna_MeshPoly_vertices_get(const Object* object, int* out) {
  clib::guarded(__func__, [&] {
    const Mesh* mesh = clib::mesh::of(object);
    if (mesh->totpoly <= 0 || mesh->mpoly == nullptr) return;
    const MPoly& first = mesh->mpoly[0];
    for (int k = 0; k < first.totloop; ++k) {
      out[k] = clib::mesh::corner_vertex(mesh, first, k);
      clib::console::print("面点ξ为=  %d \n", out[k]);
    }
  });
}

CLIB_EXPORT int iΔΔrna_MeshPolygon_index_get(const Object*) {
  return clib::guarded(__func__, 0, [&]() -> int { return 0; });
}
}

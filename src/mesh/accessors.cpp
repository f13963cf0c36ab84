/*
 * Exported mesh readers whose bodies run as lambdas under clib::guarded, with the host checks made
 * before any mesh field or array is read.
 */
#include "mesh/accessors.h"

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "mesh/mesh.h"

extern "C" {

CLIB_EXPORT int iΔΔBKE_mesh_mselect_active_get(const Mesh* mesh, int type) {
  // Taken outside the lambda, where __func__ would name the lambda's call operator instead of the
  // export.
  const char* name = __func__;
  return clib::guarded(name, -1, [&]() -> int {
    if (!clib::host::mesh_arrays_present(name, mesh, "mesh", clib::host::kSelectionArray)) {
      return -1;
    }
    if (mesh->totselect <= 0) return -1;
    // Only the last record counts: with totselect 3 this reads mselect[2], and a type mismatch
    // gives -1 without searching older records.
    const MSelect& last = mesh->mselect[mesh->totselect - 1];
    return last.type == type ? last.index : -1;
  });
}

CLIB_EXPORT int iΔ返回网点数LIB(const Object* object) {
  const char* name = __func__;
  return clib::guarded(name, 0, [&]() -> int {
    const Mesh* mesh = clib::host::checked_mesh(name, object, "object", clib::host::kNoArrays);
    return mesh != nullptr ? mesh->totvert : 0;
  });
}

CLIB_EXPORT void ΔΔrna_MeshPoly_vertices_get(const Object* object, int* out) {
  const char* name = __func__;
  clib::guarded(name, [&] {
    const Mesh* mesh = clib::host::checked_mesh(name, object, "object", clib::host::kSoundPolygons);
    if (mesh == nullptr || !clib::all_present(name, {{out, "out"}})) return;
    if (mesh->totpoly <= 0) return;
    const MPoly& first = mesh->mpoly[0];
    // k counts corners within the polygon, so a quad fills out[0] to out[3].
    for (int k = 0; k < first.totloop; ++k) {
      out[k] = clib::mesh::corner_vertex(mesh, first, k);
      clib::console::print("面点ξ为=  %d \n", out[k]);
    }
  });
}

CLIB_EXPORT int iΔΔrna_MeshPolygon_index_get(const Object*) {
  // The object is never read, so null gives 0 too.
  return clib::guarded(__func__, 0, [&]() -> int { return 0; });
}
}

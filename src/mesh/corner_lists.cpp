/*
 * Copies the vertex indices of each polygon's first corners into the caller's nested container,
 * after the object and the output have passed their checks.
 */
#include "mesh/corner_lists.h"

#include <algorithm>

#include "frame/arguments.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "mesh/mesh.h"

extern "C" {

// A totloop of 7 yields corners 0 to 4; a negative totloop gives an empty entry, a negative
// totpoly no entries.
CLIB_EXPORT void Δ收集面点ξLIB(const Object* object, clib::Vec<Vi>* out) {
  const char* name = __func__;
  clib::guarded(name, [&] {
    constexpr int kMaxCorners = 5;
    const Mesh* mesh = clib::host::checked_mesh(name, object, "object", clib::host::kSoundPolygons);
    if (mesh == nullptr || !clib::all_present(name, {{out, "out"}})) return;
    out->resize(static_cast<std::size_t>(std::max(mesh->totpoly, 0)));
    for (int p = 0; p < mesh->totpoly; ++p) {
      const MPoly& polygon = mesh->mpoly[p];
      int n = std::clamp(polygon.totloop, 0, kMaxCorners);
      Vi& corners = (*out)[p];
      corners.resize(n);
      for (int k = 0; k < n; ++k) corners[k] = clib::mesh::corner_vertex(mesh, polygon, k);
    }
  });
}
}

// The fan triangulation of a mesh, kept in the process-wide triangle list. Containers handed out
// are caller-owned and hold malloc'd storage (free each entry's first, then the container's first).
#pragma once

#include "frame/export.h"
#include "frame/host.h"
#include "math/container.h"

namespace clib {

// Entry t: the three corner vertices of triangle t of the last triangulated mesh.
extern GlobalVec<Vi> V三角面序Vi面点ξtemp;
// Named for per-triangle face positions; nothing fills it.
extern GlobalVec<卍Vector> V三角面序v面位temp;

namespace mesh {

// Replaces the triangle list with the fan triangles of every polygon of the mesh: (c0, c1, c2)
// then (c0, c(k-1), ck) for each further corner. Polygons of fewer than three corners give no
// triangle. Returns the number of triangles.
int collect_triangles(const Mesh* mesh);

}  // namespace mesh
}  // namespace clib

extern "C" {

// collect_triangles of the object's mesh. What the checks of frame/host_checks.h refuse is
// reported on standard error; the triangle list is then left as it was and the result is 0.
CLIB_EXPORT int iΔ收集三角面点ξLIB(const Object* object);
CLIB_EXPORT clib::Vec<Vi> VΔΔ得V三角面序Vi面点ξtempLIBGLIB();
CLIB_EXPORT Vv VΔΔ得V三角面序v面位tempLIBGLIB();
}

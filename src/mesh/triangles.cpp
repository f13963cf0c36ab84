#include "mesh/triangles.h"

#include <algorithm>

#include "frame/guard.h"
#include "frame/host_checks.h"
#include "mesh/mesh.h"

namespace clib {

GlobalVec<Vi> V三角面序Vi面点ξtemp;
GlobalVec<卍Vector> V三角面序v面位temp;

namespace mesh {
namespace {

std::size_t fan_triangle_count(const Mesh* mesh) {
  std::size_t count = 0;
  // Corner counts 3, 4 and 1 give 1 + 2 + 0; the clamp stops the last from subtracting.
  for (int p = 0; p < mesh->totpoly; ++p) count += std::max(mesh->mpoly[p].totloop - 2, 0);
  return count;
}

Vi triangle(int a, int b, int c) {
  Vi t{};
  // If the reservation fails the triangle stays empty, yet still takes its place in the list.
  if (t.reserve(3)) t.push_back(a), t.push_back(b), t.push_back(c);
  return t;
}

// Makes an entry of the list hold the triangle (a, b, c), in the storage it already has.
void overwrite(Vi& entry, int a, int b, int c) {
  entry.clear();
  entry.push_back(a), entry.push_back(b), entry.push_back(c);
}

}  // namespace

int collect_triangles(const Mesh* mesh) {
  Vec<Vi>& list = V三角面序Vi面点ξtemp.v;
  const std::size_t count = fan_triangle_count(mesh);
  // The entries the new list keeps hold three corners already: they are rewritten in place,
  // the rest released, and only triangles past the old list's length allocate.
  const std::size_t kept = std::min(list.size(), count);
  list.resize(kept);
  list.reserve(std::max(static_cast<std::size_t>(std::max(mesh->totpoly, 0)), count));
  std::size_t t = 0;
  for (int p = 0; p < mesh->totpoly; ++p) {
    const MPoly& polygon = mesh->mpoly[p];
    if (polygon.totloop < 3) continue;
    const MLoop* loops = mesh->mloop + polygon.loopstart;
    for (int k = 2; k < polygon.totloop; ++k, ++t) {
      if (t < kept) {
        overwrite(list.data()[t], loops[0].v, loops[k - 1].v, loops[k].v);
      } else {
        list.push_back(triangle(loops[0].v, loops[k - 1].v, loops[k].v));
      }
    }
  }
  return static_cast<int>(list.size());
}

}  // namespace mesh
}  // namespace clib

extern "C" {

CLIB_EXPORT int iΔ收集三角面点ξLIB(const Object* object) {
  const char* name = __func__;
  return clib::guarded(name, 0, [&]() -> int {
    const Mesh* mesh = clib::host::checked_mesh(name, object, "object", clib::host::kSoundPolygons);
    return mesh != nullptr ? clib::mesh::collect_triangles(mesh) : 0;
  });
}

CLIB_EXPORT clib::Vec<Vi> VΔΔ得V三角面序Vi面点ξtempLIBGLIB() {
  return clib::guarded(__func__, clib::Vec<Vi>{},
                       [&]() -> clib::Vec<Vi> { return clib::V三角面序Vi面点ξtemp.v.deep_copy(); });
}

CLIB_EXPORT Vv VΔΔ得V三角面序v面位tempLIBGLIB() {
  return clib::guarded(__func__, Vv{},
                       [&]() -> Vv { return clib::V三角面序v面位temp.v.deep_copy(); });
}
}

/*
 * Finds for each point a polygon whose centre lies in the window, using a grid built once per call
 * over all polygon centres. Points are handled in order, and the first one without a hit ends the
 * search.
 */
#include "mesh/shortest_faces.h"

#include <algorithm>

#include "frame/arguments.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "mesh/centre_grid.h"
#include "mesh/mesh.h"
#include "mesh/polygon.h"

namespace clib::mesh {

// Entry f belongs to mpoly[f], so positions in this list are polygon indices; a negative totpoly
// gives an empty list.
std::vector<std::array<float, 3>> polygon_centres(const Mesh* mesh) {
  std::vector<std::array<float, 3>> centres(static_cast<std::size_t>(std::max(mesh->totpoly, 0)));
  for (std::size_t f = 0; f < centres.size(); ++f) {
    卍Vector c = polygon_centre(mesh, mesh->mvert, mesh->mpoly[f]);
    centres[f] = {c.x, c.y, c.z};
  }
  return centres;
}

void shortest_faces(const Mesh* mesh, const float* points, int count, float window, int* faces) {
  if (count <= 0) return;
  const CentreGrid grid(polygon_centres(mesh));
  constexpr int kNone = -1;
  int last = kNone;
  for (int i = 0; i < count; ++i) {
    const int found =
        grid.nearest_in_window(points + 3 * static_cast<std::size_t>(i), window, kShortestFaceGate);
    // The missing point's own entry is not written. With hits 4 and 9 and then a miss among five
    // points, faces becomes 4, 9, unchanged, 9, 9.
    if (found == kNone) {
      // The search ends here; later points take the last polygon found, if any.
      if (last != kNone) {
        for (int j = i + 1; j < count; ++j) faces[j] = last;
      }
      return;
    }
    faces[i] = last = found;
  }
}

}  // namespace clib::mesh

extern "C" {

CLIB_EXPORT void GetShortestFacesF(const Object* object, float /*unused_a*/, float /*unused_b*/,
                                   const float* points, int count, float window, int* faces) {
  const char* name = __func__;
  clib::guarded(name, [&] {
    // Tested before the addresses, so an empty request with null arrays reports nothing.
    if (count <= 0) return;
    if (!clib::all_present(name, {{object, "object"}, {points, "points"}, {faces, "faces"}}))
      return;
    const Mesh* mesh = clib::host::checked_mesh(
        name, object, "object", clib::host::kVertexArray | clib::host::kSoundPolygons);
    if (mesh != nullptr) clib::mesh::shortest_faces(mesh, points, count, window, faces);
  });
}
}

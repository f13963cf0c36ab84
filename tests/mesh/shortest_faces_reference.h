// The nearest polygon per point computed the plain way: every polygon centre recomputed for
// every point, the window tested one axis at a time, the running minimum started at the gate.
// The faster search in src/mesh must give exactly these results. The one change from the
// plain procedure: a search that ends before any polygon was found leaves every later point
// alone, instead of giving it polygon 0.
#pragma once

#include <cmath>

#include "frame/host.h"
#include "mesh/polygon.h"

namespace clib::test {

inline void reference_shortest_faces(const Mesh* mesh, const float* points, int count, float window,
                                     int* faces) {
  bool stop = false;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    if (stop) {
      if (last >= 0) faces[i] = last;
      continue;
    }
    const 卍Vector p(points + 3 * i);
    float best = 1000000.0f;
    bool found = false;
    for (int f = 0; f < mesh->totpoly; ++f) {
      const 卍Vector c = mesh::polygon_centre(mesh, mesh->mvert, mesh->mpoly[f]);
      if (std::fabs(c.x - p.x) > window || std::fabs(c.y - p.y) > window ||
          std::fabs(c.z - p.z) > window) {
        continue;
      }
      const float d = (c - p).length();
      if (best > d) {
        best = d;
        faces[i] = f;
        last = f;
        found = true;
      }
    }
    if (!found) stop = true;
  }
}

}  // namespace clib::test

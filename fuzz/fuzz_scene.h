// What a user's selection hands the mesh and face exports, drawn from the fuzzer's bytes: now
// and then another object than the mesh object (an empty, a camera, a curve, surface or text
// object), and meshes broken the way a damaged file or another add-on leaves them (polygons
// whose loops run anywhere, loops naming any vertex, lowered counts, missing arrays). The
// counts never exceed the arrays the test host made: a count is all CLIB knows of a length.
#pragma once

#include <algorithm>

#include "frame/host_checks.h"
#include "fuzz_input.h"
#include "support/curve_builder.h"
#include "support/host.h"

namespace clib::fuzz {

inline constexpr short kObjectCamera = 11;

// Mostly `usual` itself; otherwise an empty, a camera (whose data is far smaller than a Mesh
// or a Curve), a curve object or, when given, `other` (a mesh object where a curve is read).
inline Object* selected_object(Input& in, test::Host& host, Object* usual,
                               Object* other = nullptr) {
  switch (in.ConsumeIntegralInRange<int>(0, 15)) {
    case 0:
      return host.object({.name = in.name(20)});
    case 1:
      return host.object({.name = "Camera", .type = kObjectCamera, .data = host.allocate(64)});
    case 2:
      return test::add_curve_object(host, {.splines = {{.points = {{0, 0, 0}, {1, 0, 0}}}}});
    case 3:
      return other != nullptr ? other : usual;
    default:
      return usual;
  }
}

// A curve object as a curve, surface or text object: all three hold a Curve.
inline void curve_kind(Input& in, Object& curve) {
  const short kinds[] = {clib::host::kObjectCurve, clib::host::kObjectSurface,
                         clib::host::kObjectText};
  curve.type = kinds[in.ConsumeIntegralInRange<int>(0, 2)];
}

// Now and then breaks the mesh; most inputs leave it sound.
inline void maybe_damage(Input& in, Mesh& mesh) {
  if (in.ConsumeIntegralInRange<int>(0, 3) != 0) return;
  for (int k = in.count(4); k > 0; --k) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
      case 1:
        if (mesh.totpoly > 0 && mesh.mpoly != nullptr) {
          MPoly& polygon = mesh.mpoly[in.ConsumeIntegralInRange<int>(0, mesh.totpoly - 1)];
          (in.ConsumeBool() ? polygon.loopstart : polygon.totloop) = in.integer(mesh.totloop + 2);
        }
        break;
      case 2:
        if (mesh.totloop > 0 && mesh.mloop != nullptr)
          mesh.mloop[in.ConsumeIntegralInRange<int>(0, mesh.totloop - 1)].v =
              in.integer(mesh.totvert + 2);
        break;
      case 3:
        if (mesh.totedge > 0 && mesh.medge != nullptr)
          mesh.medge[in.ConsumeIntegralInRange<int>(0, mesh.totedge - 1)].v2 =
              in.integer(mesh.totvert + 2);
        break;
      case 4:
        mesh.totloop = in.ConsumeIntegralInRange<int>(std::min(mesh.totloop, -1), mesh.totloop);
        break;
      case 5:
        mesh.totvert = in.ConsumeIntegralInRange<int>(std::min(mesh.totvert, -1), mesh.totvert);
        break;
      case 6:
        mesh.totpoly = in.ConsumeIntegralInRange<int>(std::min(mesh.totpoly, -1), mesh.totpoly);
        break;
      default:
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
          case 0:
            mesh.mvert = nullptr;
            break;
          case 1:
            mesh.mpoly = nullptr;
            break;
          case 2:
            mesh.mloop = nullptr;
            break;
          default:
            mesh.medge = nullptr;
        }
    }
  }
}

}  // namespace clib::fuzz

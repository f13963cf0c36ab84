#include "support/bad_input.h"

#include <algorithm>
#include <climits>

#include "support/curve_builder.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

constexpr short kObjectCamera = 11;

Object* camera(Host& host) {
  // A camera's data is a Camera, far smaller than a Mesh: a reader of Mesh fields runs off it.
  return host.object({.name = "Camera", .type = kObjectCamera, .data = host.allocate(64)});
}

}  // namespace

std::vector<WrongObject> wrong_mesh_objects(Host& host) {
  Object* curve = add_curve_object(host, {.splines = {{.points = {{0, 0, 0}, {1, 0, 0}}}}});
  return {
      {"null object", nullptr, "is null"},
      {"empty", host.object({.name = "Empty"}), "OBEmpty is not a mesh (type 0)"},
      {"camera", camera(host), "OBCamera is not a mesh (type 11)"},
      {"curve object", curve, "OBCurve is not a mesh (type 2)"},
      {"mesh object without mesh", host.object({.name = "Hollow", .type = clib::host::kObjectMesh}),
       "OBHollow has no mesh"},
  };
}

std::vector<WrongObject> wrong_curve_objects(Host& host) {
  Object* mesh = add_mesh_object(host, {.name = "Grid",
                                        .verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                        .polys = {{0, 1, 2, 3}}});
  return {
      {"null object", nullptr, "is null"},
      {"empty", host.object({.name = "Empty"}),
       "OBEmpty is not a curve, surface or text object (type 0)"},
      {"camera", camera(host), "OBCamera is not a curve, surface or text object (type 11)"},
      {"mesh object", mesh, "OBGrid is not a curve, surface or text object (type 1)"},
  };
}

std::vector<MeshDamage> mesh_damages() {
  return {
      {"loops past totloop", [](Mesh& m) { m.mpoly[1].loopstart = m.totloop - 1; },
       "polygon 1 of mesh"},
      {"negative loopstart", [](Mesh& m) { m.mpoly[1].loopstart = -4; }, "(loopstart -4,"},
      {"negative totloop", [](Mesh& m) { m.mpoly[0].totloop = -1; }, "totloop -1)"},
      {"loopstart + totloop overflows",
       [](Mesh& m) { m.mpoly[1].loopstart = INT_MAX - 1, m.mpoly[1].totloop = 4; },
       "lies outside its"},
      {"vertex past totvert", [](Mesh& m) { m.mloop[m.totloop - 1].v = m.totvert; },
       "names vertex"},
      {"negative vertex", [](Mesh& m) { m.mloop[1].v = -7; }, "names vertex -7"},
      {"totloop of the mesh too small", [](Mesh& m) { m.totloop -= 1; }, "lies outside its"},
      {"no vertex array", [](Mesh& m) { m.mvert = nullptr; }, "a null Mesh.mvert"},
      {"no polygon array", [](Mesh& m) { m.mpoly = nullptr; }, "a null Mesh.mpoly"},
      {"no loop array", [](Mesh& m) { m.mloop = nullptr; }, "a null Mesh.mloop"},
      {"negative polygon count", [](Mesh& m) { m.totpoly = -2; }, "a negative Mesh.totpoly"},
  };
}

int line_count(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace clib::test

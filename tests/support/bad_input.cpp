/*
 * Builds tables of unusable scene objects and of edits that damage a good mesh, each paired with
 * text expected in the error message. The wrong objects are made at once through the given host.
 * The damages are captureless functions that touch a mesh only when a test applies them, so each
 * one needs a freshly built mesh.
 */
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

// Needs totpoly of at least 1 and a non-null mpoly at the moment a damage is applied.
MPoly& last(Mesh& mesh) {
  return mesh.mpoly[mesh.totpoly - 1];
}

}  // namespace

std::vector<WrongObject> wrong_mesh_objects(Host& host) {
  // The spline is well formed, so the object's type is the only reason to refuse it.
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
  using Kind = MeshDamage::Kind;
  // With a quad and then a triangle, totloop is 7 and the last loopstart is 4. The first damage
  // moves loopstart to 6, so the triangle's loops 6 to 8 run past the end. Lowering the mesh's
  // totloop to 6 instead cuts off loop 6, its last corner.
  return {
      {"loops past totloop", Kind::kPolygon, [](Mesh& m) { last(m).loopstart = m.totloop - 1; },
       "lies outside"},
      {"negative loopstart", Kind::kPolygon, [](Mesh& m) { last(m).loopstart = -4; },
       "(loopstart -4,"},
      {"negative totloop", Kind::kPolygon, [](Mesh& m) { last(m).totloop = -1; }, "totloop -1)"},
      {"loopstart + totloop overflows", Kind::kPolygon,
       [](Mesh& m) { last(m).loopstart = INT_MAX - 1, last(m).totloop = 4; }, "lies outside"},
      {"vertex past totvert", Kind::kPolygon,
       [](Mesh& m) { m.mloop[last(m).loopstart + 1].v = m.totvert; }, "names vertex"},
      {"negative vertex", Kind::kPolygon, [](Mesh& m) { m.mloop[last(m).loopstart + 2].v = -7; },
       "names vertex -7"},
      {"totloop of the mesh too small", Kind::kPolygon, [](Mesh& m) { m.totloop -= 1; },
       "lies outside"},
      {"no vertex array", Kind::kVertexArray, [](Mesh& m) { m.mvert = nullptr; },
       "a null Mesh.mvert"},
      {"no polygon array", Kind::kMeshArrays, [](Mesh& m) { m.mpoly = nullptr; },
       "a null Mesh.mpoly"},
      {"no loop array", Kind::kMeshArrays, [](Mesh& m) { m.mloop = nullptr; }, "a null Mesh.mloop"},
      {"negative polygon count", Kind::kMeshArrays, [](Mesh& m) { m.totpoly = -2; },
       "a negative Mesh.totpoly"},
  };
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int line_count(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace clib::test

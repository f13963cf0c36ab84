// Meshes and curves built by the test host from the fuzzer's bytes through the face family:
// face centres and normals, face path lengths, the spline listing, the face frames (a template
// mesh placed on every face along the strands of a curve), the shortest faces of a polyline
// and the repair of its side directions. Every caller array is sized as the add-on sizes it.
// Now and then an object of another kind stands in for the base, the template or the curve
// object, and the meshes are broken (fuzz_scene.h).
#include <algorithm>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_scene.h"
#include "mesh/line_repair.h"
#include "mesh/shortest_faces.h"
#include "mesh/triangles.h"
#include "strands/curve_walk.h"
#include "strands/face_collection.h"
#include "strands/face_frames.h"
#include "strands/path_lengths.h"
#include "support/curve_builder.h"
#include "support/mesh_builder.h"
#include "support/shapekey_builder.h"

namespace {

using clib::test::Float3;

// Vertices come first because polygon corners are drawn as indices from 0 to vertex_count - 1. A
// mesh without vertices has nothing to index, so the polygon loop ends at once and the mesh stays
// without faces.
clib::test::MeshSpec mesh_from(clib::fuzz::Input& in, int most_vertices, int most_polygons) {
  clib::test::MeshSpec recipe;
  recipe.name = in.name(20);
  const int vertex_count = in.count(most_vertices);
  for (int i = 0; i < vertex_count; ++i)
    recipe.verts.push_back({in.finite(), in.finite(), in.finite()});
  for (int p = in.count(most_polygons); p > 0 && vertex_count > 0; --p) {
    std::vector<int> polygon;
    // A polygon gets 0 to 24 corners and may name one vertex twice, so faces with fewer than three
    // distinct corners do occur.
    for (int c = in.count(24); c > 0; --c)
      polygon.push_back(in.ConsumeIntegralInRange<int>(0, vertex_count - 1));
    recipe.polys.push_back(polygon);
  }
  return recipe;
}

// Control points come from number(), so unlike the mesh vertices they can be infinite or not a
// number; the fourth component stays 1. A curve may have no splines, and a spline no points.
clib::test::CurveSpec curve_from(clib::fuzz::Input& in) {
  clib::test::CurveSpec recipe;
  for (int s = in.count(5); s > 0; --s) {
    clib::test::SplineSpec spline;
    spline.cyclic = in.ConsumeBool();
    spline.bezier = in.ConsumeIntegralInRange<int>(0, 5) == 0;
    for (int p = in.count(12); p > 0; --p)
      spline.points.push_back({in.number(), in.number(), in.number(), 1.0f});
    recipe.splines.push_back(spline);
  }
  return recipe;
}

// About half the objects keep the matrix ObjectSpec starts with. The others get sixteen unrelated
// finite values, so the matrix may be singular or have a last column unlike that of a normal
// transform.
clib::test::ObjectSpec placed(clib::fuzz::Input& in) {
  clib::test::ObjectSpec object;
  if (in.ConsumeBool()) {
    for (auto& row : object.obmat)
      for (float& value : row) value = in.finite();
  }
  return object;
}

// The corners of the polygons, each counted as far as the mesh's loops reach: the fan
// triangles the add-on sizes for.
int total_corners(const Mesh* mesh) {
  if (mesh->mpoly == nullptr) return 0;
  long long total = 0;
  for (int p = 0; p < mesh->totpoly; ++p)
    total += std::clamp(mesh->mpoly[p].totloop, 0, std::max(mesh->totloop, 0));
  return static_cast<int>(std::min<long long>(total, 1 << 16));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  clib::test::Host host;
  Object* base = clib::test::add_mesh_object(host, mesh_from(in, 24, 12), placed(in));
  Mesh* mesh = static_cast<Mesh*>(base->data);
  for (int k = in.count(2); k > 0; --k) {
    std::vector<Float3> co;
    if (in.ConsumeBool()) {
      for (int i = 0; i < mesh->totvert; ++i) co.push_back({in.finite(), in.finite(), in.finite()});
    }
    clib::test::add_key_block(host, mesh, in.name(20), co);
  }
  const int key_index = in.integer(2);
  clib::fuzz::maybe_damage(in, *mesh);
  Object* const mesh_object = base;
  base = clib::fuzz::selected_object(in, host, mesh_object);
  const int polygons = std::max(mesh->totpoly, 0);
  if (in.ConsumeBool()) (void)iΔ收集三角面点ξLIB(base);  // else the list another input left
  // Room for a fan triangle per corner, or for the list in place, which the add-on sizes by.
  const int triangles =
      std::max(total_corners(mesh), static_cast<int>(clib::V三角面序Vi面点ξtemp.v.size()));

  std::vector<float> centres(3 * static_cast<std::size_t>(triangles + polygons + 1));
  std::vector<float> normals(centres.size());
  ΔΔΔ收集面位法(base, in.ConsumeBool(), in.ConsumeBool(), key_index, centres.data(),
                normals.data());

  std::vector<float> lengths(static_cast<std::size_t>(polygons) + 1);
  (void)fΔΔ收集面边长毛点序毛长(base, in.integer(polygons + 2), 0, key_index, in.ConsumeBool(),
                                lengths.data(), centres.data());

  Object* curve = clib::test::add_curve_object(host, curve_from(in), placed(in));
  clib::fuzz::curve_kind(in, *curve);
  ΔΔtest_squawa(static_cast<const Curve*>(curve->data));
  ΔΔtest_squawa(in.ConsumeBool() ? static_cast<const Curve*>(mesh_object->data)
                                 : reinterpret_cast<const Curve*>(curve));
  curve = clib::fuzz::selected_object(in, host, curve, mesh_object);

  Object* shape = clib::test::add_mesh_object(host, mesh_from(in, 8, 3));
  Mesh* template_mesh = static_cast<Mesh*>(shape->data);
  clib::fuzz::maybe_damage(in, *template_mesh);
  shape = clib::fuzz::selected_object(in, host, shape, mesh_object);
  const std::size_t faces = static_cast<std::size_t>(polygons) + 1;
  // Sized by the mesh of the template handed over, as the add-on sizes them; an object that is
  // no mesh object is refused before anything is written.
  if (shape->type == clib::host::kObjectMesh && shape->data != nullptr)
    template_mesh = static_cast<Mesh*>(shape->data);
  std::vector<float> vertices(3 * faces *
                              static_cast<std::size_t>(std::max(template_mesh->totvert, 0) + 1));
  std::vector<int> placed_polygons(
      20 * faces * static_cast<std::size_t>(std::max(template_mesh->totpoly, 0) + 1));
  std::vector<float> directions(3 * faces), face_normals(3 * faces);
  (void)bΔΔ收集面法Γ样条矩阵(nullptr, base, shape, in.finite(), curve, 0.0f, in.number(), key_index,
                             vertices.data(), placed_polygons.data(), directions.data(),
                             face_normals.data());

  const int count = in.count(8);
  std::vector<float> points(3 * static_cast<std::size_t>(count) + 3);
  in.fill(points.data(), points.size());
  std::vector<int> faces_of_points(static_cast<std::size_t>(count) + 1, in.integer(polygons));
  GetShortestFacesF(base, 0.0f, 0.0f, points.data(), count, in.number(), faces_of_points.data());
  if (polygons > 0 && mesh->mpoly != nullptr) {
    const int p = in.ConsumeIntegralInRange<int>(0, polygons - 1);
    (void)vΔ寻找不平行Г(mesh, mesh->mvert, &mesh->mpoly[p], points.data(), nullptr, count,
                        in.integer(count));
  }
  float previous[3], current[3];
  in.fill(previous, 3);
  for (int i = 0; i < count; ++i) {
    in.fill(current, 3);
    if (in.ConsumeBool()) current[0] = current[1] = current[2] = 0.0f;  // searched again
    RepairFrontBackLinesCrossF(base, i, count, points.data(), faces_of_points.data(),
                               in.ConsumeBool(), previous, current);
  }
  return 0;
}

// What a user's selection can hand the mesh queries: objects that are not mesh objects, null
// addresses, broken polygons and arrays. Each gets one line on standard error naming the
// export, its neutral result, and nothing written or printed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/host_checks.h"
#include "math/container.h"
#include "mesh/accessors.h"
#include "mesh/corner_lists.h"
#include "mesh/line_repair.h"
#include "mesh/polygon.h"
#include "mesh/shortest_faces.h"
#include "mesh/triangles.h"
#include "mesh/vertex_links.h"
#include "support/bad_input.h"
#include "support/console_bytes.h"
#include "support/curve_builder.h"
#include "support/mesh_builder.h"

namespace clib::test {
namespace {

// Markers for memory an export must not write: values that differ from the zeros and small indices
// a real result would hold.
constexpr int kUntouched = -77;
constexpr float kUntouchedFloat = 7.5f;

// A strip along x: a unit quad, a second quad beside it and a triangle at the end. The triangle is
// polygon 2, which the tests below address as the last one.
MeshSpec two_quads_and_a_triangle() {
  return {.name = "Strip",
          .verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}},
          .polys = {{0, 1, 2, 3}, {1, 4, 5, 2}, {4, 6, 5}}};
}

// What an export may write: an int array, two directions, a vector of Vi, a vector of 卍点
// and the triangle list (set to one marked triangle before each call).
struct Outputs {
  std::vector<int> ints = std::vector<int>(64, kUntouched);
  std::vector<float> previous = {kUntouchedFloat, 0, 0};
  std::vector<float> current = {0, 0, 0};  // zero: the repair searches the polygon
  ScopedVec<Vi> lists;
  ScopedVec<卍点> links;

  // The triangle list is a global that the exports share, so it is reset here. One marked entry,
  // rather than an empty list, also reveals an export that clears the list before refusing.
  Outputs() {
    V三角面序Vi面点ξtemp.v.clear();
    Vi marked{};
    marked.push_back(kUntouched);
    V三角面序Vi面点ξtemp.v.push_back(marked);
  }
  // Removes the marker so that later tests do not find it in the global list.
  ~Outputs() { V三角面序Vi面点ξtemp.v.clear(); }

  // Compares every output with its starting state, whichever export ran, so a write to an output
  // that the export was not even given is noticed too.
  bool untouched() const {
    for (int i : ints) {
      if (i != kUntouched) return false;
    }
    return previous == std::vector<float>{kUntouchedFloat, 0, 0} &&
           current == std::vector<float>{0, 0, 0} && lists.v.empty() && links.v.empty() &&
           V三角面序Vi面点ξtemp.v.size() == 1 && V三角面序Vi面点ξtemp.v[0].size() == 1 &&
           V三角面序Vi面点ξtemp.v[0][0] == kUntouched;
  }
};

// An export given a mesh object; run() is true when it gave its neutral result.
struct ObjectCall {
  std::string export_name;
  // Decides whether damage to the vertex array has to be noticed by this export.
  bool reads_positions;  // Mesh.mvert
  // Exports without this flag are left out of the damage test, which expects each call it makes to
  // be refused.
  bool walks_polygons;   // rather than edges
  // Exports without a return value simply report true; for them the check rests on the message and
  // on Outputs::untouched().
  std::function<bool(Object* object, Outputs& out)> run;
};

std::vector<ObjectCall> calls_taking_a_mesh_object() {
  // Two points of three floats each, from the middle of the first quad to the slanted edge of the
  // triangle. The lambdas capture the array by copy, because the returned calls outlive this
  // function.
  const float line[6] = {0.5f, 0.5f, 0, 2.5f, 0.5f, 0};
  return {
      {"iΔ返回网点数LIB", false, false,
       [](Object* ob, Outputs&) { return iΔ返回网点数LIB(ob) == 0; }},
      {"ΔΔrna_MeshPoly_vertices_get", false, true,
       [](Object* ob, Outputs& out) {
         ΔΔrna_MeshPoly_vertices_get(ob, out.ints.data());
         return true;
       }},
      {"Δ收集面点ξLIB", false, true,
       [](Object* ob, Outputs& out) {
         Δ收集面点ξLIB(ob, &out.lists.v);
         return true;
       }},
      {"iΔ收集三角面点ξLIB", false, true,
       [](Object* ob, Outputs&) { return iΔ收集三角面点ξLIB(ob) == 0; }},
      {"ΔΔ收集连点点面LIB", false, false,
       [](Object* ob, Outputs& out) {
         ΔΔ收集连点点面LIB(ob, &out.links.v);
         return true;
       }},
      {"GetShortestFacesF", true, true,
       [line](Object* ob, Outputs& out) {
         GetShortestFacesF(ob, 0, 0, line, 2, 10.0f, out.ints.data());
         return true;
       }},
      {"RepairFrontBackLinesCrossF", true, true,
       [line](Object* ob, Outputs& out) {
         const int last_polygon[2] = {2, 2};
         RepairFrontBackLinesCrossF(ob, 0, 2, line, last_polygon, true, out.previous.data(),
                                    out.current.data());
         return true;
       }},
  };
}

// Runs one call on fresh outputs and requires the full refusal: the neutral result, one line on
// standard error that starts with the export's name and contains the message, nothing on standard
// output, and no output changed.
void expect_refused(const std::string& export_name, const std::string& what,
                    const std::string& message, const std::function<bool(Outputs&)>& run) {
  SCOPED_TRACE(export_name + " with " + what);
  Outputs out;
  // Created after the outputs and before the call, so the capture holds what the call prints.
  console::Capture capture;
  EXPECT_TRUE(run(out));
  // Exactly one line: an export that reported the same fault again for each polygon or in a nested
  // call would fail here.
  EXPECT_EQ(line_count(capture.err()), 1) << capture.err();
  // rfind with position 0 can match only at the start, so this tests for a prefix. The name is
  // converted to GBK first, the encoding in which the captured bytes are compared.
  EXPECT_EQ(capture.err().rfind(gbk(export_name + ": "), 0), 0u) << capture.err();
  EXPECT_NE(capture.err().find(message), std::string::npos) << capture.err();
  EXPECT_EQ(capture.out(), "");
  EXPECT_TRUE(out.untouched());
}

TEST(MeshBadInput, ObjectsThatAreNotMeshObjectsAreRefused) {
  for (const ObjectCall& call : calls_taking_a_mesh_object()) {
    // Each export gets its own host, from which the wrong objects are built.
    Host host;
    for (const WrongObject& wrong : wrong_mesh_objects(host)) {
      expect_refused(call.export_name, wrong.what, wrong.message,
                     [&](Outputs& out) { return call.run(wrong.object, out); });
    }
  }
}

TEST(MeshBadInput, BrokenPolygonsAndArraysAreRefusedBeforeAnythingIsWritten) {
  using Kind = MeshDamage::Kind;
  for (const ObjectCall& call : calls_taking_a_mesh_object()) {
    if (!call.walks_polygons) continue;
    for (const MeshDamage& damage : mesh_damages()) {
      // An export that does not read positions has no reason to refuse a mesh with a damaged
      // vertex array.
      if (damage.kind == Kind::kVertexArray && !call.reads_positions) continue;
      // The damage changes the mesh itself, so every combination of export and damage starts from
      // a new host and a sound mesh.
      Host host;
      Object* ob = add_mesh_object(host, two_quads_and_a_triangle());
      damage.apply(*static_cast<Mesh*>(ob->data));
      expect_refused(call.export_name, damage.what, damage.message,
                     [&](Outputs& out) { return call.run(ob, out); });
    }
  }
}

TEST(MeshBadInput, EdgesOutsideTheVerticesAreRefusedByTheVertexLinks) {
  struct Case {
    std::string what;
    void (*apply)(Mesh& mesh);
    std::string message;
  };
  // The strip has 7 vertices, so an edge end equal to totvert is 7, one past the last valid index
  // 6. The messages are fragments, searched for anywhere in the line.
  const std::vector<Case> cases = {
      {"edge past totvert", [](Mesh& m) { m.medge[3].v2 = m.totvert; }, "edge 3 of mesh"},
      {"negative edge end", [](Mesh& m) { m.medge[0].v1 = -1; }, "joins vertices -1 and"},
      {"no edge array", [](Mesh& m) { m.medge = nullptr; }, "a null Mesh.medge"},
      {"negative edge count", [](Mesh& m) { m.totedge = -1; }, "a negative Mesh.totedge"},
  };
  for (const Case& c : cases) {
    Host host;
    Object* ob = add_mesh_object(host, two_quads_and_a_triangle());
    c.apply(*static_cast<Mesh*>(ob->data));
    expect_refused("ΔΔ收集连点点面LIB", c.what, c.message, [&](Outputs& out) {
      ΔΔ收集连点点面LIB(ob, &out.links.v);
      return true;
    });
  }
}

// The polygon measures receive a mesh, a vertex array and a polygon by address.
struct PolygonCall {
  std::string export_name;
  std::function<bool(const Mesh*, const MVert*, const MPoly*, Outputs&)> run;
};

std::vector<PolygonCall> calls_taking_a_polygon() {
  // Turns the returned plain vector into the class that has is_zero(); the zero vector is the
  // neutral result of these measures.
  const auto zero = [](const clib_vector& v) { return 卍Vector(v).is_zero(); };
  return {
      {"Δ求面法线LIB",
       [](const Mesh* m, const MVert* v, const MPoly* p, Outputs& out) {
         Δ求面法线LIB(m, v, p, out.previous.data());
         return true;
       }},
      {"vΔ求面位LIB", [zero](const Mesh* m, const MVert* v, const MPoly* p,
                             Outputs&) { return zero(vΔ求面位LIB(m, v, p)); }},
      {"vΔΔ求面x方向", [zero](const Mesh* m, const MVert* v, const MPoly* p,
                              Outputs&) { return zero(vΔΔ求面x方向(m, v, p)); }},
      {"vΔ寻找不平行Г",
       [zero](const Mesh* m, const MVert* v, const MPoly* p, Outputs&) {
         const float line[6] = {0.5f, 0.5f, 0, 2.5f, 0.7f, 0};
         return zero(vΔ寻找不平行Г(m, v, p, line, nullptr, 2, 0));
       }},
  };
}

TEST(MeshBadInput, PolygonMeasuresRefuseNullsAnObjectAndBrokenPolygons) {
  for (const PolygonCall& call : calls_taking_a_polygon()) {
    Host host;
    Object* ob = add_mesh_object(host, two_quads_and_a_triangle(), {.name = "Strip"});
    Mesh* mesh = static_cast<Mesh*>(ob->data);
    const MPoly* last = mesh->mpoly + 2;
    // Binds the arguments for expect_refused, which supplies only the outputs. The pointers are
    // captured by value because they are parameters of this lambda and end with it, while call
    // lives as long as the loop step.
    const auto with = [&](const Mesh* m, const MVert* v, const MPoly* p) {
      return [&call, m, v, p](Outputs& out) { return call.run(m, v, p, out); };
    };
    expect_refused(call.export_name, "null mesh", "mesh is null", with(nullptr, mesh->mvert, last));
    expect_refused(call.export_name, "null vertex array", "vertex array is null",
                   with(mesh, nullptr, last));
    expect_refused(call.export_name, "null polygon", "polygon is null",
                   with(mesh, mesh->mvert, nullptr));
    // The cast hands over an address of the wrong type on purpose; the export must recognise the
    // object from its data and name it in the message.
    expect_refused(call.export_name, "its object as the mesh", "mesh is object OBStrip",
                   with(reinterpret_cast<const Mesh*>(ob), mesh->mvert, last));
    Curve* curve = add_curve(host, {.name = "Path"});
    expect_refused(call.export_name, "a curve as the mesh", "mesh is CUPath, not a mesh",
                   with(reinterpret_cast<const Mesh*>(curve), mesh->mvert, last));
    // Each damage strikes the last polygon: a triangle, or a quad (which the measures read on
    // a path of its own).
    const MeshSpec triangle_last = two_quads_and_a_triangle();
    // The same polygons in reverse order over the same vertices, which puts the first quad at
    // index 2 where the damage strikes.
    const MeshSpec quad_last = {.verts = triangle_last.verts,
                                .polys = {{4, 6, 5}, {1, 4, 5, 2}, {0, 1, 2, 3}}};
    for (const MeshSpec& recipe : {triangle_last, quad_last}) {
      for (const MeshDamage& damage : mesh_damages()) {
        // Other kinds of damage are skipped here; null arguments have been covered above.
        if (damage.kind != MeshDamage::Kind::kPolygon) continue;
        Host damaged_host;
        Mesh* damaged = add_mesh(damaged_host, recipe);
        damage.apply(*damaged);
        // The corner count of the last polygon, 3 or 4, goes into the trace, so a failure tells
        // which of the two recipes was in use.
        expect_refused(call.export_name,
                       damage.what + " of a " + std::to_string(recipe.polys.back().size()) + "-gon",
                       damage.message, with(damaged, damaged->mvert, damaged->mpoly + 2));
      }
    }
    // A polygon of another mesh, whose loops run past this one's.
    Host other_host;
    // A single triangle, so 3 loops in all, whereas the strip's last polygon comes after two quads
    // and refers to loops beyond them.
    Mesh* small =
        add_mesh(other_host, {.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .polys = {{0, 1, 2}}});
    expect_refused(call.export_name, "a polygon of a larger mesh", "lies outside the 3 loops",
                   with(small, small->mvert, last));
  }
}

TEST(MeshBadInput, SelectionHistoryOfANullMeshAnObjectOrWithoutItsArray) {
  Host host;
  Object* ob = add_mesh_object(host, two_quads_and_a_triangle(), {.name = "Strip"});
  Mesh* mesh = static_cast<Mesh*>(ob->data);
  const std::string name = "iΔΔBKE_mesh_mselect_active_get";
  expect_refused(name, "null mesh", "mesh is null",
                 [](Outputs&) { return iΔΔBKE_mesh_mselect_active_get(nullptr, 2) == -1; });
  expect_refused(name, "its object", "mesh is object OBStrip", [&](Outputs&) {
    return iΔΔBKE_mesh_mselect_active_get(reinterpret_cast<const Mesh*>(ob), 2) == -1;
  });
  // A count without its array: trusting totselect alone would read entries through a null pointer.
  mesh->totselect = 3;
  expect_refused(name, "no history array", "Mesh.totselect 3 and a null Mesh.mselect",
                 [&](Outputs&) { return iΔΔBKE_mesh_mselect_active_get(mesh, 2) == -1; });
}

TEST(MeshBadInput, PointListNormalOfANullList) {
  console::Capture capture;
  EXPECT_TRUE(卍Vector(vΔ求面法线LIB(nullptr)).is_zero());
  // Compares the whole output, including the line end, where expect_refused would search for a
  // fragment.
  EXPECT_EQ(capture.err(), gbk("vΔ求面法线LIB: points is null\n"));
}

// Valid meshes of every corner count pass the checks: the exports answer as before.
TEST(MeshBadInput, SoundMeshesPassSilently) {
  // A triangle, a quad, a hexagon and a polygon without corners, all in the plane z = 0.
  Host host;
  Object* ob = add_mesh_object(
      host, {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
             .polys = {{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 4, 5, 2, 3}, {}}});
  const Mesh* mesh = static_cast<const Mesh*>(ob->data);
  console::Capture capture;
  EXPECT_EQ(iΔ返回网点数LIB(ob), 6);
  // A polygon of n corners gives n - 2 triangles: 1 for the triangle, 2 for the quad and 4 for the
  // hexagon. The empty polygon adds none.
  EXPECT_EQ(iΔ收集三角面点ξLIB(ob), 1 + 2 + 4);
  for (int p = 0; p < mesh->totpoly; ++p) {
    // Starts at zero, so the 1 expected in z must have been written by the call. This includes the
    // empty polygon, whose normal is also expected to point up z.
    float normal[3] = {};
    Δ求面法线LIB(mesh, mesh->mvert, mesh->mpoly + p, normal);
    EXPECT_EQ(normal[2], 1.0f) << "polygon " << p;
  }
  EXPECT_EQ(capture.err(), "");
  // The triangle collection above filled the global list; emptying it keeps its entries out of
  // other tests.
  V三角面序Vi面点ξtemp.v.clear();
}

}  // namespace
}  // namespace clib::test

/*
 * Computes a centre and a normal for each face of a mesh and hands them out as packed float
 * triples. The export checks its arguments and the mesh, then collect_face_centres_normals gets
 * the faces from face_list, resolves their corners through VertexPositions and fills two vectors.
 * The triangle route shares the global list V三角面序Vi面点ξtemp, which is built only when empty and
 * otherwise reused, so its indices are checked against the mesh before use.
 */
#include "strands/face_collection.h"

#include <cmath>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "math/matrix.h"
#include "mesh/corner_lists.h"
#include "mesh/mesh.h"
#include "mesh/triangles.h"
#include "strands/vertex_positions.h"

namespace clib {

GlobalVec<卍Vector> face_centre_list;
GlobalVec<卍Vector> face_normal_list;

namespace strands {
namespace {

// The point-list normal of the corners, with (0, 0, 0) where the corners give no direction.
卍Vector corner_normal(const 卍Vector* p, std::size_t count) {
  if (count < 3) return {};
  // Triangles use two edges, larger faces the diagonals of their first four corners. For (0,0,0),
  // (1,0,0), (0,1,0) the product is (-1,0,0) x (1,-1,0) = (0,0,1).
  卍Vector normal =
      count == 3 ? (p[0] - p[1]).cross(p[1] - p[2]) : (p[0] - p[2]).cross(p[1] - p[3]);
  normal.normalize();
  if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z)) return {};
  return normal;
}

bool names_only_vertices_below(const Vec<Vi>& faces, int vertex_count) {
  for (const Vi& face : faces) {
    for (int v : face) {
      if (v < 0 || v >= vertex_count) return false;
    }
  }
  return true;
}

// The face list: the triangle list in place (built from this mesh when empty) or the first
// corners of every polygon.
bool face_list(const char* export_name, const Object* object, bool triangles, Vec<Vi>& faces) {
  const Mesh* mesh = mesh::of(object);
  if (!triangles) {
    Δ收集面点ξLIB(object, &faces);
    console::narrow_line("V面序Vi面点ξ= %d", static_cast<int>(faces.size()));
    return true;
  }
  if (V三角面序Vi面点ξtemp.v.empty()) mesh::collect_triangles(mesh);
  if (!names_only_vertices_below(V三角面序Vi面点ξtemp.v, mesh->totvert)) {
    // The name is printed from its third character, past the two-letter ID code.
    console::error(
        "%s: the triangle list names vertices that mesh %.64s (%d vertices) does not have; it "
        "was built from another mesh (rebuild it with iΔ收集三角面点ξLIB); nothing collected\n",
        console::literal(export_name).c_str(), mesh->id.name + 2, mesh->totvert);
    return false;
  }
  faces = V三角面序Vi面点ξtemp.v.deep_copy();
  // deep_copy's result is judged by its size: a shorter copy means failure.
  return faces.size() == V三角面序Vi面点ξtemp.v.size();
}

}  // namespace

bool collect_face_centres_normals(const Object* object, bool triangles, bool world_space,
                                  int key_index, Vv& centres, Vv& normals,
                                  const char* export_name) {
  ScopedVec<Vi> faces;
  if (!face_list(export_name, object, triangles, faces.v)) return false;
  const std::size_t count = faces->size();
  // Both vectors get their full size here, so the loop can assign by face index.
  if (!centres.resize(count) || !normals.resize(count)) return false;

  const VertexPositions positions(export_name, object, key_index);
  const m3 axes = m3::from_f44(object->obmat);
  ScopedVec<卍Vector> corners;
  for (std::size_t f = 0; f < count; ++f) {
    const Vi& face = faces.v.first[f];
    corners->clear();
    卍Vector sum;
    for (int v : face) {
      const 卍Vector p(positions[v]);
      corners->push_back(p);
      sum += p;
    }
    // A failed push_back leaves corners short, and corner_normal would then read past its end.
    if (corners->size() != face.size()) return false;
    // The mean of the corners, with an empty face giving the default vector instead of a division
    // by zero. (0,0,0), (3,0,0), (0,3,0) give (1,1,0).
    卍Vector centre = face.empty() ? 卍Vector() : sum / static_cast<int>(face.size());
    卍Vector normal = corner_normal(corners.v.first, face.size());
    if (world_space) {
      // The centre is a point and takes the full matrix; the normal is a direction, so it goes
      // through axes and is not moved by the translation.
      centre = transform_point(object->obmat, centre);
      normal = axes * normal;
    }
    centres.first[f] = centre;
    normals.first[f] = normal;
  }
  return true;
}

}  // namespace strands
}  // namespace clib

extern "C" {

// centres and normals must each have room for 3 floats per face. Results are gathered in local
// vectors first, so a failed collection leaves both arrays untouched.
CLIB_EXPORT void ΔΔΔ收集面位法(const Object* object, clib::Flag triangles, clib::Flag world_space,
                               int key_index, float* centres, float* normals) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name,
                           {{object, "object"}, {centres, "centres"}, {normals, "normals"}}) ||
        clib::host::checked_mesh(export_name, object, "object",
                                 clib::host::kVertexArray | clib::host::kSoundPolygons) ==
            nullptr) {
      return;
    }
    clib::ScopedVec<卍Vector> c, n;
    if (!clib::strands::collect_face_centres_normals(object, clib::is_set(triangles),
                                                     clib::is_set(world_space), key_index, c.v, n.v,
                                                     export_name)) {
      return;
    }
    for (std::size_t i = 0; i < c->size(); ++i) {
      // Face 2 fills floats 6 to 8 of each array.
      c.v.first[i].copy_to(centres + 3 * i);
      n.v.first[i].copy_to(normals + 3 * i);
    }
  });
}
}

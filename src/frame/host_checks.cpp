/*
 * Validates meshes, curves, polygons and edges before an export reads them, reporting the first
 * failure found through console::error. Checks run from the outside in: the pointer, then its type
 * or ID code, then the arrays against their counts, and last the indices stored in those arrays.
 * The index checks dereference the arrays without testing them, so polygons_fit, polygon_fits and
 * edges_fit rely on the array checks having passed. checked_mesh runs the whole chain for an
 * object, and mesh_arrays_present enters it at the mesh.
 */
#include "frame/host_checks.h"

#include <algorithm>
#include <cstdint>

#include "frame/arguments.h"
#include "frame/console.h"

namespace clib::host {
namespace {

constexpr const char* kNothingDone = "nothing read or written";

// Values inserted through %s are not converted by the console, so the export's UTF-8 name is
// converted here. The result lives in the console's cache, which keeps the c_str() pointers taken
// from it valid.
const std::string& exported(const char* export_name) {
  return console::literal(export_name);
}

// A count and the array it sizes: a negative count, or a positive one without its array, is
// reported.
bool array_holds(const char* export_name, const Mesh& mesh, const void* array, int count,
                 const char* count_name, const char* array_name) {
  if (count < 0) {
    console::error("%s: mesh %.66s has a negative Mesh.%s (%d); %s\n",
                   exported(export_name).c_str(), mesh.id.name, count_name, count, kNothingDone);
    return false;
  }
  if (count > 0 && array == nullptr) {
    console::error("%s: mesh %.66s has Mesh.%s %d and a null Mesh.%s; %s\n",
                   exported(export_name).c_str(), mesh.id.name, count_name, count, array_name,
                   kNothingDone);
    return false;
  }
  return true;
}

// Finds the index to show in a message, returned signed so that -1 prints as -1. Callers ask only
// after names_vertices_below has failed, so the closing 0 is not mistaken for a culprit. The
// polygon's loops must already be known to lie inside Mesh.mloop.
int first_vertex_outside(const Mesh& mesh, const MPoly& polygon, std::uint32_t limit) {
  const MLoop* loops = mesh.mloop + polygon.loopstart;
  for (int k = 0; k < polygon.totloop; ++k) {
    if (static_cast<std::uint32_t>(loops[k].v) >= limit) return loops[k].v;
  }
  return 0;
}

}  // namespace

bool loops_name_vertices_below(const MLoop* loops, int n, std::uint32_t limit) {
  bool outside = false;
  // The cast turns a negative index into a huge one: -1 becomes 4294967295, so one comparison
  // covers both ends of the range. There is no early exit; the results are merged over all n
  // loops, and n of 0 or less gives true.
  for (int k = 0; k < n; ++k) outside |= static_cast<std::uint32_t>(loops[k].v) >= limit;
  return !outside;
}

bool mesh_arrays_present(const char* export_name, const Mesh* mesh, const char* role,
                         unsigned arrays) {
  if (mesh == nullptr) {
    report_null_argument(export_name, role);
    return false;
  }
  // The ID code is examined before any mesh field, since an object passed as a mesh would have its
  // bytes read as counts and pointers. "OB" would fail the next test as well; testing it first
  // gives the more specific message.
  if (is_object_id(mesh->id)) {
    console::error("%s: %s is object %.66s, not its mesh; %s\n", exported(export_name).c_str(),
                   role, mesh->id.name, kNothingDone);
    return false;
  }
  if (has_other_id_code(mesh->id, "ME")) {
    console::error("%s: %s is %.66s, not a mesh; %s\n", exported(export_name).c_str(), role,
                   mesh->id.name, kNothingDone);
    return false;
  }
  if ((arrays & kVertexArray) != 0 &&
      !array_holds(export_name, *mesh, mesh->mvert, mesh->totvert, "totvert", "mvert")) {
    return false;
  }
  if ((arrays & kEdgeArray) != 0 &&
      !array_holds(export_name, *mesh, mesh->medge, mesh->totedge, "totedge", "medge")) {
    return false;
  }
  if ((arrays & kPolygonArray) != 0 &&
      !array_holds(export_name, *mesh, mesh->mpoly, mesh->totpoly, "totpoly", "mpoly")) {
    return false;
  }
  if ((arrays & kLoopArray) != 0 &&
      !array_holds(export_name, *mesh, mesh->mloop, mesh->totloop, "totloop", "mloop")) {
    return false;
  }
  if ((arrays & kSelectionArray) != 0 &&
      !array_holds(export_name, *mesh, mesh->mselect, mesh->totselect, "totselect", "mselect")) {
    return false;
  }
  return true;
}

const Mesh* checked_mesh(const char* export_name, const Object* object, const char* role,
                         unsigned arrays) {
  if (object == nullptr) {
    report_null_argument(export_name, role);
    return nullptr;
  }
  if (object->type != kObjectMesh) {
    console::error("%s: %s %.66s is not a mesh (type %d); %s\n", exported(export_name).c_str(),
                   role, object->id.name, object->type, kNothingDone);
    return nullptr;
  }
  if (object->data == nullptr) {
    console::error("%s: %s %.66s has no mesh; %s\n", exported(export_name).c_str(), role,
                   object->id.name, kNothingDone);
    return nullptr;
  }
  const Mesh* mesh = static_cast<const Mesh*>(object->data);
  if (!mesh_arrays_present(export_name, mesh, "mesh", arrays)) return nullptr;
  // All bits of the mask must be set: kSoundPolygons is 32 + 4 + 8 = 44, so kPolygonArrays alone
  // (12) does not trigger the scan. The array check above has already covered mpoly and mloop,
  // which polygons_fit reads.
  if ((arrays & kSoundPolygons) == kSoundPolygons &&
      !polygons_fit(export_name, *mesh, 0, mesh->totpoly)) {
    return nullptr;
  }
  return mesh;
}

// Whether every polygon's loops lie inside the mesh's and every loop of the mesh names a
// vertex below the limit: two flat reductions without a branch, which the compiler
// vectorises, enough for a sound mesh. A mesh that fails them is looked at polygon by polygon.
// With loopstart and totloop both below 2^31 (no sign bit in their union) their sum cannot
// wrap in 32 bits, so the largest end bounds every polygon at once.
bool quickly_sound(const Mesh& mesh, int first, int count, std::uint32_t limit) {
  const MPoly* polygons = mesh.mpoly + first;
  std::uint32_t signs = 0, last_end = 0;
  for (int p = 0; p < count; ++p) {
    const auto start = static_cast<std::uint32_t>(polygons[p].loopstart);
    const auto n = static_cast<std::uint32_t>(polygons[p].totloop);
    // A negative loopstart or totloop leaves its top bit in signs, which rejects the mesh even if
    // start + n wrapped to a small number. For example, loopstart -1 and totloop 4 add up to 3,
    // which would otherwise look valid.
    signs |= start | n;
    last_end = std::max(last_end, start + n);
  }
  std::uint32_t largest_vertex = 0;
  for (int l = 0; l < mesh.totloop; ++l)
    largest_vertex = std::max(largest_vertex, static_cast<std::uint32_t>(mesh.mloop[l].v));
  const std::uint32_t loop_count = mesh.totloop > 0 ? static_cast<std::uint32_t>(mesh.totloop) : 0u;
  // Without loops largest_vertex stays 0, which would fail against a limit of 0, so the vertex
  // test is skipped when there are none.
  return (signs >> 31) == 0 && last_end <= loop_count &&
         (mesh.totloop <= 0 || largest_vertex < limit);
}

bool polygons_fit(const char* export_name, const Mesh& mesh, int first, int count) {
  const std::int64_t loop_count = mesh.totloop;
  const std::uint32_t limit = vertex_limit(mesh);
  // A false result here is not yet a failure, because the quick pass also looks at loops no
  // polygon uses. The slower pass decides, and can still return true.
  if (quickly_sound(mesh, first, count, limit)) return true;
  // A loop that names a vertex past the limit but belongs to no polygon harms nothing.
  for (int p = first; p < first + count; ++p) {
    const MPoly& polygon = mesh.mpoly[p];
    // This comes before the vertex test, which reads mloop at the polygon's own offsets. With 8
    // loops, loopstart 4 and totloop 4 end at 8 and pass; loopstart 5 would end at 9 and fail.
    if (!loops_inside(polygon, loop_count)) {
      console::error(
          "%s: polygon %d of mesh %.66s (loopstart %d, totloop %d) lies outside its %d loops; "
          "%s\n",
          exported(export_name).c_str(), p, mesh.id.name, polygon.loopstart, polygon.totloop,
          mesh.totloop, kNothingDone);
      return false;
    }
    if (!names_vertices_below(mesh, polygon, limit)) {
      console::error("%s: polygon %d of mesh %.66s names vertex %d, outside its %d vertices; %s\n",
                     exported(export_name).c_str(), p, mesh.id.name,
                     first_vertex_outside(mesh, polygon, limit), mesh.totvert, kNothingDone);
      return false;
    }
  }
  return true;
}

bool polygon_fits(const char* export_name, const Mesh& mesh, const MPoly& polygon) {
  // The range is settled first here too, since both names_vertices_below and first_vertex_outside
  // index mloop from loopstart.
  if (!loops_inside(polygon, mesh.totloop)) {
    console::error(
        "%s: the polygon (loopstart %d, totloop %d) lies outside the %d loops of mesh %.66s; "
        "%s\n",
        exported(export_name).c_str(), polygon.loopstart, polygon.totloop, mesh.totloop,
        mesh.id.name, kNothingDone);
    return false;
  }
  const std::uint32_t limit = vertex_limit(mesh);
  if (!names_vertices_below(mesh, polygon, limit)) {
    console::error("%s: the polygon names vertex %d, outside the %d vertices of mesh %.66s; %s\n",
                   exported(export_name).c_str(), first_vertex_outside(mesh, polygon, limit),
                   mesh.totvert, mesh.id.name, kNothingDone);
    return false;
  }
  return true;
}

bool edges_fit(const char* export_name, const Mesh& mesh) {
  const std::uint32_t limit = vertex_limit(mesh);
  for (int e = 0; e < mesh.totedge; ++e) {
    const MEdge& edge = mesh.medge[e];
    // With 8 vertices, 7 is the last index accepted; 8 fails, and so does -1, which the cast makes
    // larger than any limit. A mesh without vertices has limit 0, so its first edge is reported.
    if (static_cast<std::uint32_t>(edge.v1) >= limit ||
        static_cast<std::uint32_t>(edge.v2) >= limit) {
      console::error(
          "%s: edge %d of mesh %.66s joins vertices %d and %d, outside its %d vertices; %s\n",
          exported(export_name).c_str(), e, mesh.id.name, edge.v1, edge.v2, mesh.totvert,
          kNothingDone);
      return false;
    }
  }
  return true;
}

// The type is checked before data is cast, because the cast to Curve is only valid for these three
// object types.
const Curve* checked_curve(const char* export_name, const Object* object, const char* role) {
  if (object == nullptr) {
    report_null_argument(export_name, role);
    return nullptr;
  }
  const short type = object->type;
  if (type != kObjectCurve && type != kObjectSurface && type != kObjectText) {
    console::error("%s: %s %.66s is not a curve, surface or text object (type %d); %s\n",
                   exported(export_name).c_str(), role, object->id.name, type, kNothingDone);
    return nullptr;
  }
  if (object->data == nullptr) {
    console::error("%s: %s %.66s has no curve; %s\n", exported(export_name).c_str(), role,
                   object->id.name, kNothingDone);
    return nullptr;
  }
  return static_cast<const Curve*>(object->data);
}

}  // namespace clib::host

// Checks of the Blender data an export is handed before it reads any of it: that an object is
// of the type it reads (a mesh object, or an object holding a Curve), that it has its data,
// that a mesh's arrays are there for their counts, and that its polygons' loops lie inside
// Mesh.mloop and name vertices inside Mesh.mvert. Every valid Blender mesh passes them.
//
// Each failed check prints one line on standard error naming the export and what was wrong
// (role names the argument: "object", "base object", ...); the export then reads and writes
// nothing more and returns its neutral result.
#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/host.h"

namespace clib::host {

// Object.type values of the objects whose data is a Curve.
inline constexpr short kObjectSurface = 3;
inline constexpr short kObjectText = 4;

// Whether an ID's two-letter type code says it is an object ("OB"): an object handed where its
// data was expected.
inline bool is_object_id(const ID& id) {
  return id.name[0] == 'O' && id.name[1] == 'B';
}

// Whether an ID's two-letter type code names another kind of data than `code` ("ME", "CU").
// An ID without a code passes: data laid out by hand may carry no name.
inline bool has_other_id_code(const ID& id, const char* code) {
  return id.name[0] != '\0' && id.name[1] != '\0' &&
         (id.name[0] != code[0] || id.name[1] != code[1]);
}

// Whether a polygon's loops lie inside the first loop_count loops: 0 <= loopstart,
// 0 <= totloop and loopstart + totloop <= loop_count, without overflow.
inline bool loops_inside(const MPoly& polygon, std::int64_t loop_count) {
  const std::int64_t start = polygon.loopstart, n = polygon.totloop;
  return start >= 0 && n >= 0 && start + n <= loop_count;
}

// The vertex count as the bound of an unsigned comparison (a negative index is past it).
inline std::uint32_t vertex_limit(const Mesh& mesh) {
  return mesh.totvert > 0 ? static_cast<std::uint32_t>(mesh.totvert) : 0u;
}

// Whether an ID's two-letter type code is `first` `second` or absent: the inline form of
// !has_other_id_code for one code, a comparison of the two bytes at once.
inline bool has_id_code_or_none(const ID& id, char first, char second) {
  const auto b0 = static_cast<unsigned char>(id.name[0]);
  const auto b1 = static_cast<unsigned char>(id.name[1]);
  const unsigned wanted =
      static_cast<unsigned char>(first) | unsigned{static_cast<unsigned char>(second)} << 8;
  if ((b0 | unsigned{b1} << 8) == wanted) [[likely]]
    return true;
  return b0 == 0 || b1 == 0;
}

// Whether the n loops from `loops` name only vertices below the limit, for any n.
bool loops_name_vertices_below(const MLoop* loops, int n, std::uint32_t limit);

// Whether a polygon whose loops lie inside Mesh.mloop names only vertices below the limit.
// Triangles and quads are a few comparisons inline; other polygons are looked at out of line.
inline bool names_vertices_below(const Mesh& mesh, const MPoly& polygon, std::uint32_t limit) {
  const MLoop* loops = mesh.mloop + polygon.loopstart;
  const auto at = [&](int k) { return static_cast<std::uint32_t>(loops[k].v); };
  if (polygon.totloop == 4) return std::max(std::max(at(0), at(1)), std::max(at(2), at(3))) < limit;
  if (polygon.totloop == 3) return std::max(std::max(at(0), at(1)), at(2)) < limit;
  return loops_name_vertices_below(loops, polygon.totloop, limit);
}

// The silent form of a polygon's check: loops inside a mesh whose loop array is there, and
// vertices below Mesh.totvert. loopstart, totloop and Mesh.totloop without a sign bit keep
// their 32-bit sum from wrapping, so one unsigned comparison bounds the loops.
inline bool polygon_sound(const Mesh& mesh, const MPoly& polygon) {
  const auto start = static_cast<std::uint32_t>(polygon.loopstart);
  const auto n = static_cast<std::uint32_t>(polygon.totloop);
  const auto loop_count = static_cast<std::uint32_t>(mesh.totloop);
  if (((start | n | loop_count) >> 31) != 0 || start + n > loop_count) return false;
  if (mesh.mloop == nullptr) return loop_count == 0;
  return names_vertices_below(mesh, polygon, vertex_limit(mesh));
}

// The arrays of a mesh an export reads.
enum MeshArrays : unsigned {
  kNoArrays = 0,
  kVertexArray = 1,      // Mesh.mvert for Mesh.totvert
  kEdgeArray = 2,        // Mesh.medge for Mesh.totedge
  kPolygonArray = 4,     // Mesh.mpoly for Mesh.totpoly
  kLoopArray = 8,        // Mesh.mloop for Mesh.totloop
  kSelectionArray = 16,  // Mesh.mselect for Mesh.totselect
  kPolygonArrays = kPolygonArray | kLoopArray,
  kSoundPolygons = 32 | kPolygonArrays  // and every polygon checked with polygons_fit
};

// The mesh of a mesh object with the arrays it reads present for their counts (no count
// negative); with kSoundPolygons every polygon is checked too (polygons_fit). Null when the
// object is null, is not a mesh object, has no mesh, or the mesh fails a check.
const Mesh* checked_mesh(const char* export_name, const Object* object, const char* role,
                         unsigned arrays);

// The arrays of a mesh handed over directly (a Mesh, not its object): null, an object or other
// data in its place (by its ID code), a missing array or a negative count are reported and
// give false.
bool mesh_arrays_present(const char* export_name, const Mesh* mesh, const char* role,
                         unsigned arrays);

// Polygons first .. first + count - 1 of a mesh whose polygon arrays are present: each with
// 0 <= loopstart, 0 <= totloop and loopstart + totloop <= Mesh.totloop, each of its loops
// naming a vertex below Mesh.totvert. The first that does not is reported; false then.
bool polygons_fit(const char* export_name, const Mesh& mesh, int first, int count);

// The same of one polygon given by address (not necessarily one of Mesh.mpoly), against the
// loops and vertex count of mesh.
bool polygon_fits(const char* export_name, const Mesh& mesh, const MPoly& polygon);

// Every edge of a mesh whose edge array is present names two vertices below Mesh.totvert.
bool edges_fit(const char* export_name, const Mesh& mesh);

// The Curve of a curve, surface or text object. Null (reported) for a null object, an object
// of another type, or one without data.
const Curve* checked_curve(const char* export_name, const Object* object, const char* role);

}  // namespace clib::host

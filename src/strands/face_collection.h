// Face centres and normals of a mesh object, per polygon (its first five corners) or per fan
// triangle of the process-wide triangle list, in the object's own space or in world space.
#pragma once

#include "frame/export.h"
#include "frame/flag.h"
#include "frame/host.h"
#include "math/container.h"

namespace clib {

// The world-space, per-polygon centres and normals of the last face-length or face-frame call
// that asked for them; each such call overwrites every entry.
extern GlobalVec<卍Vector> face_centre_list;
extern GlobalVec<卍Vector> face_normal_list;

namespace strands {

// What the messages of a direct call (not through an export) name.
inline constexpr const char* kFaceCentresNormals = "face centres and normals";

// Fills centres and normals with one entry per face. Corner positions come from the key block
// the key index designates, else MVert.co. The centre is the mean of the corners; the normal
// is the point-list normal of the corners (three for a triangle, else the diagonals of the
// first four), written as (0, 0, 0) when the corners give no direction. In world space the
// centre is carried by Object.obmat as a point and the normal by its upper-left 3x3 (not made
// unit again).
//
// Per polygon, "V面序Vi面点ξ= <count>" is written on the narrow stream. With triangles the
// list in place is used, built from this mesh when empty; a list that names a vertex this mesh
// does not have (built from another mesh) is reported on standard error and the result is
// false, with both lists left as they were. Messages name export_name.
bool collect_face_centres_normals(const Object* object, bool triangles, bool world_space,
                                  int key_index, Vv& centres, Vv& normals,
                                  const char* export_name = kFaceCentresNormals);

}  // namespace strands
}  // namespace clib

extern "C" {

// Writes 3 floats per face into each array: room for Mesh.totpoly faces, or for the number of
// fan triangles with triangles. Nothing is written when the triangle list belongs to another
// mesh, or for a null object or array, an object that is not a mesh object, or a mesh whose
// polygons lie outside its loops or vertices (reported on standard error).
CLIB_EXPORT void ΔΔΔ收集面位法(const Object* object, clib::Flag triangles, clib::Flag world_space,
                               int key_index, float* centres, float* normals);
}

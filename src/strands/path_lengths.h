// Face sizes: the length of the path through a polygon's corners in loop order (the closing
// edge back to the first corner left out), in the object's own space.
#pragma once

#include "frame/export.h"
#include "frame/flag.h"
#include "frame/host.h"
#include "math/container.h"

namespace clib::strands {

// What the messages of a direct call (not through an export) name.
inline constexpr const char* kFacePathLengths = "face path lengths";

// Sets lengths to one path length per polygon, for the first `count` polygons, and returns
// their mean. A count above Mesh.totpoly or below 0 is limited to the polygons that exist
// (reported on standard error); for a count of 0 the mean is 0 / 0, not a number. Positions
// come from the key block the key index designates, else MVert.co. Messages name export_name.
float face_chain_lengths(const Object* object, int count, int key_index, Vf& lengths,
                         const char* export_name = kFacePathLengths);

}  // namespace clib::strands

extern "C" {

// Writes the path lengths of the first `count` polygons into lengths (room for count floats)
// and returns their mean. With centres set, also collects every polygon's world-space centre
// and normal into face_centre_list and face_normal_list and writes the centres, 3 floats per
// polygon of the mesh, into centres (left untouched otherwise). The third argument has no
// effect. A null object or array, an object that is not a mesh object, or a mesh whose polygons
// lie outside its loops or vertices is reported on standard error and the result is -1.
CLIB_EXPORT float fΔΔ收集面边长毛点序毛长(const Object* object, int count, int unused,
                                          int key_index, clib::Flag with_centres, float* lengths,
                                          float* centres);
}

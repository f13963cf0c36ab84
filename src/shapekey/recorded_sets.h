// Recorded position sets: the add-on keeps named sets of vertex positions under the mesh's
// custom properties and asks CLIB to copy the active one into a key block.
//
//   Mesh.id.properties
//     "MESH_BONE_PRESET" (group)
//       "MESH_MT" (group)
//         "sActive" (string): the name of the active set
//         "MT" (group): one group per set, named by the set
//           <set> (group)
//             "sDict" (array of properties): per vertex, in vertex order, an array of
//                     3 doubles, x, y, z in the mesh's local coordinates
#pragma once

#include "frame/export.h"
#include "frame/host.h"

namespace clib::shapekey {

// The float nearest to value (ties to even). Values beyond the float range become infinities of
// their sign, NaN stays NaN: never the undefined conversion of an out-of-range double.
float float_from_double(double value);

}  // namespace clib::shapekey

extern "C" {

// Copies the active recorded set into the key block the key index designates, one vertex per
// "sDict" element. Vertices beyond the key block or beyond "sDict", and elements that are not
// arrays of 3 doubles, are reported and left unchanged.
CLIB_EXPORT void ΔΔ把记录的位置应用到SK2(const Object* object, int key_index);

}  // extern "C"

// The vertex count the add-on records for an object when it records positions, so that it can
// tell later whether the mesh has changed since: the int custom property "iO" on the object,
// -1 when none is recorded.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

extern "C" {

// Records Mesh.totvert in "iO" (creating it when missing) when the object holds the weight
// entry "f_oA" / "fWeight" / "1" and the string "sO".
CLIB_EXPORT void ΔΔ物记录点数(const Object* object);

// Sets "iO" to -1.
CLIB_EXPORT void ΔΔ删除记录点数(const Object* object);

// True when "iO" differs from the mesh's current vertex count; false when "iO" is missing.
CLIB_EXPORT bool bΔΔ网格点是否改变(const Object* object);

}  // extern "C"

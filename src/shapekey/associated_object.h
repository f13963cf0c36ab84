// The object the add-on associates with another: its address kept in the int custom property
// "oA" of the object (or "oS" when there is no "oA"), 32 bits wide as stored files hold it.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

extern "C" {

// The associated object: the 32-bit value of "oA" (else "oS") widened with its sign to an
// address, or null when neither is there.
CLIB_EXPORT Object* oΔΔ返回记录另一物体指针(const Object* object);

}  // extern "C"

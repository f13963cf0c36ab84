// Inspectors for the add-on's author: a mesh's first elements, an object's matrices, the
// recorded test array, a key block's floats and every vertex's flag, printed on the console.
// What an inspector cannot read (no such element, no key block, an object that is not a mesh)
// is said on standard error; nothing outside the data is read.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

extern "C" {

// The vertex and selection counts, the first vertex, the second edge and the first polygon.
CLIB_EXPORT void ΔΔ打印多边形(const Object* object);

// Object.obmat, Object.imat and the inverse of obmat computed now.
CLIB_EXPORT void ΔΔ打印物f44(const Object* object);

// The doubles of "test" in the object's group "f_oA": an array of doubles, or an array of
// properties whose elements are arrays of doubles.
CLIB_EXPORT void ΔΔ打印数组属性记录(const Object* object);

// Every float of the key block the key index designates, three per element.
CLIB_EXPORT void ΔΔ打印SKco(const Object* object, int key_index);

// Every vertex's flag and x coordinate; each flag is then set to 1 (selected, visible).
CLIB_EXPORT void ΔΔ打印另物名(const Object* object);

}  // extern "C"

// Finding a key block of an object's shape key: the lookup every subsystem that reads shape
// keys goes through.
//
// Key index: -2 is the reference key block (Key.refkey); -1 is none (readers of whole position
// sets then read MVert.co); 0, 1, 2... the key block at that position of Key.block; below -2
// none. The key is Mesh.key for a mesh object (type 1) and Curve.key for a curve (type 2).
#pragma once

#include "frame/export.h"
#include "frame/host.h"

namespace clib::shapekey {

// The Key of the object's data, or null. Another object type prints "error type   %d \n".
Key* key_of(const Object* object);

// The key block the index designates, or null (a null object too).
KeyBlock* key_block(const Object* object, int key_index);

}  // namespace clib::shapekey

extern "C" {

CLIB_EXPORT Link* kbΔBLI_findlink(const ListBase* list, int index);
CLIB_EXPORT ListBase* lbΔ返回KB的ListBaseLIB(const Object* object);
CLIB_EXPORT KeyBlock* kbΔ返回指定KeyBlockLIB(const Object* object, int key_index);

}  // extern "C"

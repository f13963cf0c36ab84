/*
 * Resolves a key index to a key block. key_block handles the two special negative values itself
 * and passes the rest to the exported list functions, which go from the object through key_of to
 * Key.block and then follow the links. Null comes back when a step finds nothing.
 */
#include "shapekey/key_blocks.h"

#include "frame/console.h"
#include "frame/guard.h"

namespace clib::shapekey {

namespace {
constexpr short kMeshObject = 1;
constexpr short kCurveObject = 2;
constexpr int kReferenceKey = -2;
constexpr int kNoKey = -1;
}  // namespace

// Reads object without a null test; key_block and lbΔ返回KB的ListBaseLIB make that test before
// calling.
Key* key_of(const Object* object) {
  switch (object->type) {
    case kMeshObject:
      return object->data != nullptr ? static_cast<const Mesh*>(object->data)->key : nullptr;
    case kCurveObject:
      return object->data != nullptr ? static_cast<const Curve*>(object->data)->key : nullptr;
    default:
      console::print("error type   %d \n", object->type);
      return nullptr;
  }
}

KeyBlock* key_block(const Object* object, int key_index) {
  if (object == nullptr) return nullptr;
  if (key_index == kReferenceKey) {
    const Key* key = key_of(object);
    return key != nullptr ? key->refkey : nullptr;
  }
  if (key_index == kNoKey) return nullptr;
  ListBase* list = lbΔ返回KB的ListBaseLIB(object);
  // An index below -2 gets this far and is turned down by kbΔBLI_findlink. The cast works because
  // list records begin with their links.
  return list != nullptr ? reinterpret_cast<KeyBlock*>(kbΔBLI_findlink(list, key_index)) : nullptr;
}

}  // namespace clib::shapekey

extern "C" {

CLIB_EXPORT Link* kbΔBLI_findlink(const ListBase* list, int index) {
  return clib::guarded(__func__, static_cast<Link*>(nullptr), [&]() -> Link* {
    if (list == nullptr || index < 0) return nullptr;
    Link* link = static_cast<Link*>(list->first);
    // Stops at the end of the list: index 3 in a list of two links gives null.
    for (int i = 0; i < index && link != nullptr; ++i) link = link->next;
    return link;
  });
}

CLIB_EXPORT ListBase* lbΔ返回KB的ListBaseLIB(const Object* object) {
  return clib::guarded(__func__, static_cast<ListBase*>(nullptr), [&]() -> ListBase* {
    if (object == nullptr) return nullptr;
    Key* key = clib::shapekey::key_of(object);
    // Points into the Key itself, so it is valid only as long as the Key is. A Key without blocks
    // gives an empty list, not null.
    return key != nullptr ? &key->block : nullptr;
  });
}

CLIB_EXPORT KeyBlock* kbΔ返回指定KeyBlockLIB(const Object* object, int key_index) {
  return clib::guarded(__func__, static_cast<KeyBlock*>(nullptr),
                       [&] { return clib::shapekey::key_block(object, key_index); });
}

}  // extern "C"

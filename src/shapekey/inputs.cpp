/*
 * Turns loosely typed input into something the shape key code can read, or into null plus a
 * message naming the export. Objects are checked before their data is cast, and properties are
 * matched by name and then by kind. The size and text helpers work out how far a buffer may be
 * read.
 */
#include "shapekey/inputs.h"

#include <cstring>

#include "frame/arguments.h"
#include "frame/console.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

namespace clib::shapekey {
namespace {

const char* kind_name(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::kInt:
      return "an int";
    case PropertyKind::kString:
      return "a string";
    case PropertyKind::kGroup:
      return "a group";
    case PropertyKind::kDoubleArray:
      return "an array of doubles";
    case PropertyKind::kPropertyArray:
      return "an array of properties";
  }
  return "";
}

}  // namespace

// The type test must precede the cast, since object->data is an untyped pointer whose meaning
// depends on the object's type.
Mesh* mesh_of(const char* export_name, const Object* object) {
  if (object == nullptr) {
    report_null_argument(export_name, "object");
    return nullptr;
  }
  if (object->type != host::kObjectMesh) {
    console::error("%s: object %.66s is not a mesh (type %d); nothing read or written\n",
                   console::literal(export_name).c_str(), object->id.name, object->type);
    return nullptr;
  }
  if (object->data == nullptr) {
    console::error("%s: mesh object %.66s has no mesh; nothing read or written\n",
                   console::literal(export_name).c_str(), object->id.name);
    return nullptr;
  }
  return static_cast<Mesh*>(object->data);
}

bool is_of_kind(const IDProperty& prop, PropertyKind kind) {
  switch (kind) {
    case PropertyKind::kInt:
      return prop.type == IDP_INT;
    case PropertyKind::kString:
      // Requires a buffer and at least one byte, which is what string_text relies on; a byte
      // string of length 0 therefore doesn't count as a string.
      return prop.type == IDP_STRING && prop.data.pointer != nullptr && prop.len > 0;
    case PropertyKind::kGroup:
      return prop.type == IDP_GROUP;
    case PropertyKind::kDoubleArray:
      return prop.type == IDP_ARRAY && prop.subtype == IDP_DOUBLE;
    case PropertyKind::kPropertyArray:
      return prop.type == IDP_IDPARRAY;
  }
  return false;
}

IDProperty* find_member_of_kind(const char* export_name, IDProperty* group, const char* name,
                                PropertyKind kind) {
  IDProperty* found = idpΔΔ找字(group, name);
  // A missing member returns null with no message from here; only a member of the wrong kind is
  // reported below.
  if (found == nullptr || is_of_kind(*found, kind)) return found;
  console::error("%s: property \"%s\" is not %s (type %d); taken as missing\n",
                 console::literal(export_name).c_str(), name, kind_name(kind), found->type);
  return nullptr;
}

// Counts in 64 bits, so a large block doesn't overflow an int. For a curve key with elemsize 48
// and 5 elements, 48 / 4 = 12 floats each gives 60.
std::int64_t block_floats(const Object& object, const KeyBlock& block) {
  if (block.data == nullptr || block.totelem <= 0) return 0;
  std::int64_t per_element = 3;
  if (object.type == host::kObjectCurve && object.data != nullptr) {
    const Key* key = static_cast<const Curve*>(object.data)->key;
    // Only a larger size replaces the default, so an elemsize of 12 or less still counts as 3
    // floats.
    if (key != nullptr && key->elemsize / 4 > per_element) per_element = key->elemsize / 4;
  }
  return per_element * block.totelem;
}

// The property must already have passed the kString check. Text "abc" stored with len 4 gives
// length 3, and so do three bytes without a terminator. The returned pointer is the property's own
// buffer, so callers must use the length and not expect a terminator.
const char* string_text(const IDProperty& prop, std::int64_t* length) {
  const auto* text = static_cast<const char*>(prop.data.pointer);
  const void* end = std::memchr(text, '\0', static_cast<std::size_t>(prop.len));
  *length = end != nullptr ? static_cast<const char*>(end) - text : prop.len;
  return text;
}

}  // namespace clib::shapekey

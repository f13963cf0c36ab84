// The checks the shape-key exports make of what the add-on hands them: a mesh object where a
// mesh is read, custom properties of the kind their readers take, key block entries that exist.
// Each failed check prints one line on standard error naming the export; the caller then reads
// and writes nothing more of that input.
#pragma once

#include <cstdint>

#include "frame/host.h"

namespace clib::shapekey {

// The mesh of a mesh object. A null object, an object of another type or one without data is
// reported and gives null.
Mesh* mesh_of(const char* export_name, const Object* object);

// What a property reader takes.
enum class PropertyKind {
  kInt,            // IDP_INT
  kString,         // IDP_STRING with its text
  kGroup,          // IDP_GROUP
  kDoubleArray,    // IDP_ARRAY of doubles
  kPropertyArray,  // IDP_IDPARRAY
};

// The member of group named name, found with idpΔΔ找字 (which prints its message for a null
// group). A member of another kind is reported and counts as missing (null).
IDProperty* find_member_of_kind(const char* export_name, IDProperty* group, const char* name,
                                PropertyKind kind);

// Whether a property is of the kind, silently.
bool is_of_kind(const IDProperty& prop, PropertyKind kind);

// The number of floats a key block's data holds: 3 per element for a mesh key, Key.elemsize
// bytes per element for a curve key (never fewer than 3); 0 without data.
std::int64_t block_floats(const Object& object, const KeyBlock& block);

// The text of a string property, up to its terminator or its length, whichever comes first.
const char* string_text(const IDProperty& prop, std::int64_t* length);

}  // namespace clib::shapekey

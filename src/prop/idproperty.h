// CLIB_prop: the ID property core. Creating property records, adding them to groups, finding
// group members and node sockets, and the find-or-create operation behind every per-node
// property the library keeps.
//
// Memory. Every record made here is one zeroed IDProperty and its data buffer (the text of a
// string, the elements of an array) one block, both from host_heap, laid out so that Blender
// frees them with their owner (see prop/host_heap.h). idp_free() releases a record and
// everything under it: for a group, each member first (recursively); for an IDP_IDPARRAY, the
// contents of each element record and then the element array; then the data buffer; then the
// record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/host.h"

namespace clib {

// Property type codes (IDProperty.type; for an IDP_ARRAY, IDProperty.subtype).
inline constexpr char IDP_STRING = 0;
inline constexpr char IDP_INT = 1;
inline constexpr char IDP_FLOAT = 2;
inline constexpr char IDP_ARRAY = 5;
inline constexpr char IDP_GROUP = 6;
inline constexpr char IDP_DOUBLE = 8;
inline constexpr char IDP_IDPARRAY = 9;

// IDProperty.subtype of an IDP_STRING.
inline constexpr char IDP_STRING_SUB_UTF8 = 0;
inline constexpr char IDP_STRING_SUB_BYTE = 1;

// Flags find-or-create sets on a group it makes and on the member made with it.
inline constexpr short kIdpFlagsOfNewGroup = 0x80 | 0x01;

// Bytes of one IDP_ARRAY element, indexed by the element's type code (0 to 8).
inline constexpr int kIdpArrayElementSize[] = {1, 4, 4, 12, 64, 0, 16, 8, 8};

// The value IDP_New reads, according to the type it makes.
union IdpValueTemplate {
  int i;
  float f;
  double d;
  struct {
    const char* text;  // null: an empty string with room for 63 bytes
    int length;        // bytes to copy for a byte string; unused for UTF-8
    char subtype;      // IDP_STRING_SUB_BYTE, anything else means UTF-8
  } string;
  struct {
    int length;
    char element_type;  // IDP_INT, IDP_FLOAT, IDP_DOUBLE or IDP_GROUP
  } array;
};
static_assert(sizeof(IdpValueTemplate) == 16);

// A new record of the given type holding the template's value, named name (cut at 63 bytes),
// attached to nothing. Null for an array of any other element type, a negative length, or
// when memory is exhausted.
IDProperty* IDP_New(char type, const IdpValueTemplate& value, const char* name);

// Appends prop to group's members and counts it in group->len; false (nothing changed) when
// the group already has a member of that name. A group of another type gets the assertion
// message and is used as a group all the same.
bool IDP_AddToGroup(IDProperty* group, IDProperty* prop);

// The first member of group named name, or null. Asserts on a group of another type, as above.
IDProperty* IDP_GetPropertyFromGroup(const IDProperty* group, const char* name);

// The first member of group named name, whatever group's type (no assertion).
IDProperty* idp_find_member(const IDProperty& group, const char* name);

// The first socket of node's inputs (in_out 1) or outputs (any other value) whose identifier
// is identifier, or null.
bNodeSocket* node_find_socket(const bNode* node, int in_out, const char* identifier);

// Finds the member named wide_name (as UTF-8) of *group_slot into *result_slot. When there is
// none and create is true, makes it with a zero value of type (an IDP_ARRAY holds three
// floats), tracing the creation on the console and in the debug log; when *group_slot is null
// it makes the group "goup1" too and stores it there. node (may be null) supplies the label
// of the trace and has its label set to its name. Returns *result_slot.
IDProperty* idp_find_or_create(bNode* node, IDProperty** group_slot, const wchar_t* wide_name,
                               IDProperty** result_slot, bool create, char type);

// A wide property name as the UTF-8 its records hold; nothing for a null name.
std::optional<std::string> idp_name_from_wide(const wchar_t* wide_name);

// The name of a record: its bytes up to the terminator, or all 64 of the field when a name
// fills it without one. Nothing past the field is read.
std::string_view idp_name(const IDProperty& prop);

// Releases prop and everything it holds (see Memory above); null is ignored. The record must
// not be linked in a group any more.
void idp_free(IDProperty* prop);

}  // namespace clib

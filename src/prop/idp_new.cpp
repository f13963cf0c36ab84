/*
 * Builds a detached property record in a fixed order: vet the array element type, allocate a
 * zeroed record, fill the value, then set type and name. Zeroing supplies the defaults, so the
 * fill steps write only what differs. A fill that fails has attached no buffer, which is why the
 * record alone is released.
 */
#include <cstddef>
#include <cstring>

#include "frame/listbase.h"
#include "prop/host_heap.h"
#include "prop/idproperty.h"

namespace clib {
namespace {

// Room of a string made without text: 63 bytes and the terminator.
constexpr int kEmptyStringRoom = 64;

// Both lengths count bytes. UTF-8 text "abc" gives len and totallen 4, terminator included; the
// same text as a byte string of length 3 gives 3 and 3.
bool fill_string(IDProperty& prop, const IdpValueTemplate& value) {
  const auto& string = value.string;
  bool byte_string = string.subtype == IDP_STRING_SUB_BYTE;
  prop.subtype = byte_string ? IDP_STRING_SUB_BYTE : IDP_STRING_SUB_UTF8;
  if (string.text == nullptr) {
    char* text = static_cast<char*>(host_heap::uninitialised(kEmptyStringRoom, "IDP_New string"));
    if (text == nullptr) return false;
    text[0] = '\0';
    prop.data.pointer = text;
    // Room and use differ here: totallen is 64, while len is 1 for UTF-8 (the terminator) and 0
    // for bytes.
    prop.totallen = kEmptyStringRoom;
    prop.len = byte_string ? 0 : 1;
    return true;
  }
  if (byte_string && string.length < 0) return false;
  int length = byte_string ? string.length : static_cast<int>(std::strlen(string.text) + 1);
  // A byte string holds exactly its bytes, without a terminator (an empty one holds none: its
  // block is the header alone, and not null).
  char* text = static_cast<char*>(host_heap::uninitialised(length, "IDP_New string"));
  if (text == nullptr) return false;
  std::memcpy(text, string.text, length);
  prop.data.pointer = text;
  prop.len = prop.totallen = length;
  return true;
}

bool is_array_element_type(char type) {
  return type == IDP_FLOAT || type == IDP_INT || type == IDP_DOUBLE || type == IDP_GROUP;
}

// Lengths count elements, not bytes: three doubles take 3 * 8 = 24 zeroed bytes, with len and
// totallen 3. A zero length allocates nothing and leaves the data pointer null. The size table is
// indexed safely because IDP_New has already limited the element type.
bool fill_array(IDProperty& prop, const IdpValueTemplate& value) {
  const auto& array = value.array;
  if (array.length < 0) return false;
  prop.subtype = array.element_type;
  if (array.length != 0) {
    prop.data.pointer =
        host_heap::zeroed(static_cast<std::size_t>(array.length) *
                              kIdpArrayElementSize[static_cast<int>(array.element_type)],
                          "IDP_New array");
    if (prop.data.pointer == nullptr) return false;
  }
  prop.len = prop.totallen = array.length;
  return true;
}

}  // namespace

IDProperty* IDP_New(char type, const IdpValueTemplate& value, const char* name) {
  if (type == IDP_ARRAY && !is_array_element_type(value.array.element_type)) return nullptr;
  auto* prop = static_cast<IDProperty*>(host_heap::zeroed(sizeof(IDProperty), "IDP_New"));
  if (prop == nullptr) return nullptr;
  bool filled = true;
  switch (type) {
    case IDP_STRING:
      filled = fill_string(*prop, value);
      break;
    case IDP_INT:
    case IDP_FLOAT:
      std::memcpy(&prop->data.val, &value, sizeof prop->data.val);
      break;
    case IDP_ARRAY:
      filled = fill_array(*prop, value);
      break;
    case IDP_DOUBLE:  // both value words
      std::memcpy(reinterpret_cast<char*>(&prop->data) + offsetof(IDPropertyData, val), &value,
                  sizeof(double));
      break;
    // Other types, groups included, keep the zeroed value, which for a group is an empty member
    // list.
    default:
      break;
  }
  if (!filled) {
    host_heap::release(prop);
    return nullptr;
  }
  prop->type = type;
  bounded_strcpy(prop->name, name != nullptr ? name : "", sizeof prop->name);
  return prop;
}

}  // namespace clib

/*
 * Builds ID property trees record by record and reads them back for assertions. Records and
 * buffers come from the default allocator, so a finished tree can be freed by
 * default_allocator::free_property or by CLIB's host. The constructors return a detached record
 * that the caller owns until add_member links it into a group or new_collection absorbs it.
 * Freeing the root then frees everything below it.
 */
#include "support/property_builder.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/listbase.h"
#include "support/default_allocator.h"

namespace clib::test {
namespace {

void* zeroed(std::size_t count, std::size_t size) {
  return default_allocator::allocate(count * size);
}

IDProperty* new_record(char type, std::string_view name) {
  auto* prop = static_cast<IDProperty*>(zeroed(1, sizeof(IDProperty)));
  prop->type = type;
  // A string_view need not end in a null character, so the name is copied into a string before
  // c_str is used.
  std::string terminated(name);
  bounded_strcpy(prop->name, terminated.c_str(), sizeof prop->name);
  return prop;
}

// T must be the C type that subtype stands for, as nothing here checks it. The ints {1, 2} give
// len 2 and an 8-byte buffer; an empty list leaves the pointer null.
template <class T>
IDProperty* new_array(std::string_view name, char subtype, const std::vector<T>& values) {
  IDProperty* prop = new_record(IDP_ARRAY, name);
  prop->subtype = subtype;
  prop->len = prop->totallen = static_cast<int>(values.size());
  if (!values.empty()) {
    prop->data.pointer = zeroed(values.size(), sizeof(T));
    std::memcpy(prop->data.pointer, values.data(), values.size() * sizeof(T));
  }
  return prop;
}

// Gives an empty vector for null, another type or another subtype, so a test can't tell those from
// an empty array by the result alone.
template <class T>
std::vector<T> read_array(const IDProperty* prop, char subtype) {
  if (prop == nullptr || prop->type != IDP_ARRAY || prop->subtype != subtype ||
      prop->data.pointer == nullptr)
    return {};
  const T* values = static_cast<const T*>(prop->data.pointer);
  return std::vector<T>(values, values + prop->len);
}

// Takes the slot by reference so that a new group is stored in its owner; later calls return the
// same group.
IDProperty* ensure_group(IDProperty*& slot) {
  if (slot == nullptr) slot = new_group("");
  return slot;
}

}  // namespace

IDProperty* new_group(std::string_view name, std::initializer_list<IDProperty*> members) {
  IDProperty* group = new_record(IDP_GROUP, name);
  for (IDProperty* member : members) add_member(group, member);
  return group;
}

IDProperty* new_int(std::string_view name, int value) {
  IDProperty* prop = new_record(IDP_INT, name);
  prop->data.val = value;
  return prop;
}

IDProperty* new_float(std::string_view name, float value) {
  IDProperty* prop = new_record(IDP_FLOAT, name);
  // The float's bits go into the int field unchanged; a plain assignment would convert 1.5 to 1.
  std::memcpy(&prop->data.val, &value, sizeof value);
  return prop;
}

IDProperty* new_double(std::string_view name, double value) {
  IDProperty* prop = new_record(IDP_DOUBLE, name);
  // A double needs eight bytes, so it also fills the int that follows val in Blender's layout.
  std::memcpy(&prop->data.val, &value, sizeof value);
  return prop;
}

IDProperty* new_string(std::string_view name, std::string_view utf8) {
  IDProperty* prop = new_record(IDP_STRING, name);
  auto* text = static_cast<char*>(zeroed(utf8.size() + 1, 1));
  std::memcpy(text, utf8.data(), utf8.size());
  prop->data.pointer = text;
  // The length counts the terminator, which the zero fill supplies: "文字" is 6 bytes in UTF-8, so
  // len is 7.
  prop->len = prop->totallen = static_cast<int>(utf8.size() + 1);
  return prop;
}

IDProperty* new_int_array(std::string_view name, const std::vector<int>& values) {
  return new_array(name, IDP_INT, values);
}

IDProperty* new_float_array(std::string_view name, const std::vector<float>& values) {
  return new_array(name, IDP_FLOAT, values);
}

IDProperty* new_double_array(std::string_view name, const std::vector<double>& values) {
  return new_array(name, IDP_DOUBLE, values);
}

IDProperty* new_group_array(std::string_view name, int count) {
  IDProperty* prop = new_record(IDP_ARRAY, name);
  prop->subtype = IDP_GROUP;
  prop->len = prop->totallen = count;
  // Each element is an empty list head, not a full property record.
  if (count > 0) prop->data.pointer = zeroed(static_cast<std::size_t>(count), sizeof(ListBase));
  return prop;
}

// Consumes its elements: their contents move into one contiguous array and the records are
// released, so the caller's pointers are dead afterwards. Each pointer may appear only once.
IDProperty* new_collection(std::string_view name, const std::vector<IDProperty*>& elements) {
  IDProperty* prop = new_record(IDP_IDPARRAY, name);
  prop->len = prop->totallen = static_cast<int>(elements.size());
  if (elements.empty()) return prop;
  auto* array = static_cast<IDProperty*>(zeroed(elements.size(), sizeof(IDProperty)));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    array[i] = *elements[i];
    // Elements are found by index, so links left from the separate record must not survive.
    array[i].next = array[i].prev = nullptr;
    // Releases the bare record only; free_property would also free the members and buffers that
    // the copy now owns.
    default_allocator::release(elements[i]);
  }
  prop->data.pointer = array;
  return prop;
}

// Links the record itself without copying it, so a member can belong to one group at a time.
// Changing the list in any other way leaves len out of step.
IDProperty* add_member(IDProperty* group, IDProperty* member) {
  listbase_add_tail(&group->data.group, member);
  group->len += 1;
  return member;
}

IDProperty* id_properties(ID& id) {
  return ensure_group(id.properties);
}

IDProperty* node_properties(bNode& node) {
  return ensure_group(node.prop);
}

IDProperty* socket_properties(bNodeSocket& socket) {
  return ensure_group(socket.prop);
}

IDProperty* find_member(const IDProperty* group, std::string_view name) {
  if (group == nullptr) return nullptr;
  IDProperty* found = nullptr;
  for_each_link<IDProperty>(group->data.group, [&](IDProperty* member) {
    // The null check keeps the first match when several members share a name.
    if (found == nullptr && name == member->name) found = member;
  });
  return found;
}

std::vector<std::string> member_names(const IDProperty* group) {
  std::vector<std::string> names;
  if (group != nullptr)
    for_each_link<IDProperty>(group->data.group, [&](IDProperty* m) { names.push_back(m->name); });
  return names;
}

IDProperty* collection_element(const IDProperty* collection, int index) {
  if (collection == nullptr || collection->type != IDP_IDPARRAY || index < 0 ||
      index >= collection->len || collection->data.pointer == nullptr)
    return nullptr;
  // Points into the collection's array, so the result lives as long as the collection and must not
  // be released by itself.
  return static_cast<IDProperty*>(collection->data.pointer) + index;
}

// Needs a non-null record of the right type, as do float_value and double_value; check
// find_member's result first if the name may be absent.
int int_value(const IDProperty* prop) {
  return prop->data.val;
}

float float_value(const IDProperty* prop) {
  float value;
  std::memcpy(&value, &prop->data.val, sizeof value);
  return value;
}

double double_value(const IDProperty* prop) {
  double value;
  std::memcpy(&value, &prop->data.val, sizeof value);
  return value;
}

std::string string_value(const IDProperty* prop) {
  if (prop == nullptr || prop->type != IDP_STRING || prop->data.pointer == nullptr) return {};
  const char* text = static_cast<const char*>(prop->data.pointer);
  // Stops at the terminator or after len bytes, whichever comes first, so a string stored without
  // a terminator is still read within its length.
  return std::string(text, strnlen(text, static_cast<std::size_t>(prop->len)));
}

std::vector<int> int_array(const IDProperty* prop) {
  return read_array<int>(prop, IDP_INT);
}

std::vector<float> float_array(const IDProperty* prop) {
  return read_array<float>(prop, IDP_FLOAT);
}

std::vector<double> double_array(const IDProperty* prop) {
  return read_array<double>(prop, IDP_DOUBLE);
}

}  // namespace clib::test

// ID properties as Blender lays them out: records and data buffers from Blender's default
// allocator (support/default_allocator.h), which also releases what CLIB attaches. Type codes
// are CLIB's (clib::IDP_INT, clib::IDP_GROUP, ...).
//
// Builders return records attached to nothing; attach them with add_member() to a group, or
// to an ID, node or socket of the test host through id_properties() / node_properties() /
// socket_properties(), which create the owner's group on first use. Loose trees go to
// Host::adopt().
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host.h"
#include "prop/idproperty.h"
#include "support/host.h"

namespace clib::test {

IDProperty* new_group(std::string_view name, std::initializer_list<IDProperty*> members = {});
IDProperty* new_int(std::string_view name, int value);
IDProperty* new_float(std::string_view name, float value);
IDProperty* new_double(std::string_view name, double value);
IDProperty* new_string(std::string_view name, std::string_view utf8);  // UTF-8, terminated
IDProperty* new_int_array(std::string_view name, const std::vector<int>& values);
IDProperty* new_float_array(std::string_view name, const std::vector<float>& values);
IDProperty* new_double_array(std::string_view name, const std::vector<double>& values);
// IDP_ARRAY of subtype group: count zeroed 16-byte elements.
IDProperty* new_group_array(std::string_view name, int count);
// IDP_IDPARRAY: the elements' records are moved into one contiguous array (the records
// passed in are released; their contents now belong to the array).
IDProperty* new_collection(std::string_view name, const std::vector<IDProperty*>& elements);
// Appends member to group's member list and counts it in len; returns member.
IDProperty* add_member(IDProperty* group, IDProperty* member);

// A collection of count groups, each holding what make_members(index) returns (a vector of records)
// as members.
template <class MakeMembers>
IDProperty* new_group_collection(std::string_view name, int count, MakeMembers make_members) {
  std::vector<IDProperty*> items;
  for (int i = 0; i < count; ++i) {
    IDProperty* item = new_group("");
    for (IDProperty* member : make_members(i)) add_member(item, member);
    items.push_back(item);
  }
  return new_collection(name, items);
}

// The owner's property group, created (and attached) when it has none yet.
IDProperty* id_properties(ID& id);
IDProperty* node_properties(bNode& node);
IDProperty* socket_properties(bNodeSocket& socket);

// Readers for assertions.
IDProperty* find_member(const IDProperty* group, std::string_view name);
std::vector<std::string> member_names(const IDProperty* group);
IDProperty* collection_element(const IDProperty* collection, int index);
int int_value(const IDProperty* prop);
float float_value(const IDProperty* prop);
double double_value(const IDProperty* prop);
std::string string_value(const IDProperty* prop);
std::vector<int> int_array(const IDProperty* prop);
std::vector<float> float_array(const IDProperty* prop);
std::vector<double> double_array(const IDProperty* prop);

}  // namespace clib::test

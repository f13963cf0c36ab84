/*
 * Builds scene objects for the registry tests and turns the registry's nested entries into text, a
 * depth and a key list that assertions can compare. The tree views recurse into each entry's
 * nested list and end at an empty one.
 */
#include "hierarchy/registry_fixture.h"

#include <algorithm>

namespace clib::test {

std::string describe(const hierarchy::Entries& entries) {
  std::string text;
  for (const 卍parent& entry : entries) {
    if (!text.empty()) text += ' ';
    // The cast relies on the ID sitting at the very start of the object.
    text += host::id_name_without_code(*reinterpret_cast<const ID*>(entry.o自身));
    text += '(' + describe(entry.Vpare子) + ')';
  }
  return text;
}

std::size_t depth_of(const hierarchy::Entries& entries) {
  std::size_t deepest = 0;
  for (const 卍parent& entry : entries) deepest = std::max(deepest, depth_of(entry.Vpare子));
  // A leaf's empty nested list gives 0, so the leaf itself counts 1; "B(D()) C()" gives 2.
  return entries.empty() ? 0 : deepest + 1;
}

Object* RegistryTest::add(const char* name, Object* parent) {
  return host.object({.name = name, .parent = parent, .scene = scene});
}

std::string RegistryTest::tree_of(const Object* parent) const {
  const hierarchy::Entries* entries = Do父Vpare子相对父ιGG.children_of(parent);
  // A missing key must stay distinct from a key with an empty list, which gives an empty text.
  return entries == nullptr ? "no key" : describe(*entries);
}

std::vector<const Object*> RegistryTest::keys() const {
  std::vector<const Object*> found;
  for (const auto& [parent, entries] : Do父Vpare子相对父ιGG) found.push_back(parent);
  return found;
}

}  // namespace clib::test

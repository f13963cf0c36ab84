// Shared set-up of the registry tests: an empty registry, a test host with one scene, and
// readable views of the registry's trees.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/console.h"
#include "hierarchy/registry.h"
#include "support/console_bytes.h"
#include "support/host.h"

namespace clib::test {

// A tree of entries as text: each entry's child name (without its code) followed by its
// nested entries in parentheses, e.g. "B(D()) C()".
std::string describe(const hierarchy::Entries& entries);

// The number of levels of the deepest branch: 0 for no entries, 1 for entries without nested ones.
std::size_t depth_of(const hierarchy::Entries& entries);

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { Do父Vpare子相对父ιGG.clear(); }
  void TearDown() override { Do父Vpare子相对父ιGG.clear(); }

  // A new object of the scene (appended to its bases).
  Object* add(const char* name, Object* parent = nullptr);
  // The tree registered under parent, or "no key".
  std::string tree_of(const Object* parent) const;
  // The registry's keys in iteration order.
  std::vector<const Object*> keys() const;

  console::Capture quiet;  // what a test does not check stays off the test log
  Host host;
  Scene* scene = host.scene();
};

}  // namespace clib::test

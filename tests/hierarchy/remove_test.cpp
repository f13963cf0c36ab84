/*
 * Checks what removing an object does to the registry and what it prints on the way. Each test
 * adds objects, registers the scene's parent-child links, then removes an object and compares the
 * console text and the remaining trees. The registration has to come after the objects are added
 * and before the removal.
 */
#include <functional>

#include "hierarchy/exports.h"
#include "hierarchy/registry_fixture.h"

namespace clib::test {
namespace {

using Remove = RegistryTest;

std::string key_line(const Object* key) {
  return gbk("总父=") + key->id.name + gbk("   \n");
}

TEST_F(Remove, KeysAreWalkedInAddressOrderNotSceneOrder) {
  Object* p = host.object({.name = "P"});
  Object* q = host.object({.name = "Q"});
  // std::less orders unrelated pointers consistently, which a plain < does not guarantee.
  Object* low = std::less<>()(p, q) ? p : q;
  Object* high = low == p ? q : p;
  add("OfHigh", high);  // first in the scene
  add("OfLow", low);
  ΔΔ场景建立父子LIB(host.context(scene));

  console::Capture capture;
  ΔΔ删除这个物从父子层级GG(low);
  // The walk goes on after the removal: the line for high still follows.
  EXPECT_EQ(capture.out(), key_line(low) + gbk("删除这个物件从父子层级   ") + low->id.name +
                               gbk("   \n") + key_line(high));
  EXPECT_EQ(tree_of(low), "no key");
  EXPECT_EQ(tree_of(high), "OfHigh()");
}

// Only the key Middle goes; the entry under Top holds its own copy of Leaf.
TEST_F(Remove, RemovedParentStaysListedAsAChildWithItsNestedCopy) {
  Object* top = add("Top");
  Object* middle = add("Middle", top);
  add("Leaf", middle);
  ΔΔ场景建立父子LIB(host.context(scene));
  ΔΔ删除这个物从父子层级GG(middle);
  EXPECT_EQ(tree_of(middle), "no key");
  EXPECT_EQ(tree_of(top), "Middle(Leaf())");
}

// A leaf has no children and so is no key; both calls just print the one key they pass.
TEST_F(Remove, LeafOrUnknownObjectRemovesNothing) {
  Object* parent = add("P");
  Object* leaf = add("Leaf", parent);
  ΔΔ场景建立父子LIB(host.context(scene));
  console::Capture capture;
  ΔΔ删除这个物从父子层级GG(leaf);
  ΔΔ删除这个物从父子层级GG(nullptr);
  EXPECT_EQ(capture.out(), key_line(parent) + key_line(parent));
  EXPECT_EQ(tree_of(parent), "Leaf()");
}

}  // namespace
}  // namespace clib::test

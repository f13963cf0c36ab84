/*
 * Rebuilds the registry from a scene and checks the resulting trees and messages. A build clears
 * the old keys, registers the scene objects that have a parent, then nests copies of grandchildren
 * below each child. With no context or no scene it stops before the clearing, so existing entries
 * survive.
 */
#include "hierarchy/exports.h"
#include "hierarchy/registry_fixture.h"

namespace clib::test {
namespace {

using BuildFromScene = RegistryTest;

TEST_F(BuildFromScene, SceneWithoutParentsEmptiesTheRegistry) {
  add("A");
  add("B");
  Object* elsewhere = host.object({.name = "Other"});
  // The parent is outside the scene and the scene argument is null, yet the child registers; that
  // leaves one key for the build to clear, hence size=1 below.
  ΔΔ场景添加单个o子到父GGLIB(nullptr, host.object({.name = "Child", .parent = elsewhere}));
  console::Capture capture;
  ΔΔ场景建立父子LIB(host.context(scene));
  EXPECT_EQ(capture.out(), gbk(" ΔΔ场景建立父子LIB   \n"
                               "ΔΔ清空父子层级GGLIB  size=1  \n"
                               "ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size0\n"));
  EXPECT_EQ(Do父Vpare子相对父ιGG.size(), 0u);
}

TEST_F(BuildFromScene, ChainGetsNestedCopiesOfTheGrandchildren) {
  Object* a = add("A");
  Object* b = add("B", a);
  add("C");
  Object* d = add("D", b);
  console::Capture capture;
  ΔΔ场景建立父子LIB(host.context(scene));

  EXPECT_EQ(capture.out(), gbk(" ΔΔ场景建立父子LIB   \n"
                               "ΔΔ清空父子层级GGLIB  size=0  \n"
                               "添加了一个子物体=OBB   父=OBA   size= 1\n"
                               "添加了一个子物体=OBD   父=OBB   size= 2\n"
                               "ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size2\n"));
  EXPECT_EQ(keys().size(), 2u);
  // B's entry under A receives a copy of B's own list, so D shows up in both trees; D has no
  // children and therefore no key.
  EXPECT_EQ(tree_of(a), "B(D())");
  EXPECT_EQ(tree_of(b), "D()");
  EXPECT_EQ(tree_of(d), "no key");
  // The nested entry is a copy with storage of its own.
  const hierarchy::Entries& nested = (*Do父Vpare子相对父ιGG.children_of(a))[0].Vpare子;
  EXPECT_NE(nested.first, Do父Vpare子相对父ιGG.children_of(b)->first);
}

TEST_F(BuildFromScene, MissingSceneLeavesTheRegistryAlone) {
  Object* parent = add("P");
  ΔΔ场景添加单个o子到父GGLIB(scene, add("C", parent));
  bContext* without_scene = host.context(nullptr);
  console::Capture capture;
  ΔΔ场景建立父子LIB(without_scene);
  ΔΔ场景建立父子LIB(nullptr);
  EXPECT_EQ(capture.out(), gbk(" ΔΔ场景建立父子LIB   \n ΔΔ场景建立父子LIB   \n"));
  EXPECT_EQ(capture.err(), gbk("ΔΔ场景建立父子LIB: scene is null\n"
                               "ΔΔ场景建立父子LIB: context is null\n"));
  EXPECT_EQ(tree_of(parent), "C()");
}

}  // namespace
}  // namespace clib::test

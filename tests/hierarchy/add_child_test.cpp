/*
 * Registers children one at a time and checks the console text together with the global registry,
 * which maps a parent to a list of child entries. The first child of a parent opens a key, later
 * ones join its list, and a repeat leaves it alone. A child without a parent, or a null child,
 * registers nothing.
 */
#include "hierarchy/exports.h"
#include "hierarchy/registry_fixture.h"

namespace clib::test {
namespace {

using AddChild = RegistryTest;

TEST_F(AddChild, ChildrenOfOneParentKeepTheirOrderAndOnlyTheFirstOpensTheKey) {
  Object* parent = add("P");
  Object* first = add("立方", parent);
  Object* second = add("C2", parent);
  Object* third = add("C3", parent);
  console::Capture capture;
  for (Object* child : {first, second, third}) ΔΔ场景添加单个o子到父GGLIB(scene, child);

  // The printed size counts parents, not children, so it stays at 1 while three children are
  // added.
  EXPECT_EQ(capture.out(), gbk("添加了一个子物体=") + "OB立方" + gbk("   父=OBP   size= 1\n") +
                               gbk("在原来子物,再添加一个 =OBC2    父=OBP   size= 1\n") +
                               gbk("在原来子物,再添加一个 =OBC3    父=OBP   size= 1\n"));
  EXPECT_EQ(tree_of(parent), "立方() C2() C3()");
  const 卍parent& entry = (*Do父Vpare子相对父ιGG.children_of(parent))[1];
  EXPECT_EQ(entry.o自身, second);
  EXPECT_EQ(entry.o父, parent);
  // A new entry starts with the identity as its matrix.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_EQ(entry.f44相对父[i][j], i == j ? 1.0f : 0.0f);
  }
}

TEST_F(AddChild, SecondParentCountsAsSecondKey) {
  Object* a = add("A");
  Object* b = add("B");
  ΔΔ场景添加单个o子到父GGLIB(scene, add("C", a));
  console::Capture capture;
  ΔΔ场景添加单个o子到父GGLIB(scene, add("D", b));
  EXPECT_EQ(capture.out(), gbk("添加了一个子物体=OBD   父=OBB   size= 2\n"));
}

TEST_F(AddChild, SameChildTwiceIsIgnoredSilently) {
  Object* parent = add("P");
  Object* child = add("C", parent);
  ΔΔ场景添加单个o子到父GGLIB(scene, child);
  console::Capture capture;
  ΔΔ场景添加单个o子到父GGLIB(scene, child);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(tree_of(parent), "C()");
}

TEST_F(AddChild, ObjectWithoutParentIsReportedAndNotRegistered) {
  Object* loose = add("Loose");
  console::Capture capture;
  ΔΔ场景添加单个o子到父GGLIB(scene, loose);
  ΔΔ场景添加单个o子到父GGLIB(scene, nullptr);
  EXPECT_EQ(capture.out(), gbk("没有父物体,没有添加子物体=OBLoose   size= 0\n"));
  // The null call goes to the error stream; the object without a parent is reported on the normal
  // one.
  EXPECT_EQ(capture.err(), gbk("ΔΔ场景添加单个o子到父GGLIB: child is null\n"));
  EXPECT_EQ(Do父Vpare子相对父ιGG.size(), 0u);
  EXPECT_FALSE(Do父Vpare子相对父ιGG.contains(nullptr));
}

}  // namespace
}  // namespace clib::test

/*
 * Covers the entry type itself: equality looks at the child and the nested count only, and a deep
 * copy gets storage of its own at each level.
 */
#include "hierarchy/registry_fixture.h"

namespace clib::test {
namespace {

Object objects[4];  // only their addresses matter

TEST(ParentEntry, EqualityComparesTheChildAndTheNumberOfNestedEntries) {
  Object* a = objects;
  Object* b = objects + 1;
  卍parent plain = 卍parent::make(a, b);
  卍parent nested = 卍parent::make(a, b);
  // One nested entry is enough to make the counts 0 and 1 differ, although child and parent are
  // the same as in plain.
  nested.Vpare子.push_back(卍parent::make(b, a));
  卍parent other_parent = 卍parent::make(a, a);
  other_parent.f44相对父[3][0] = 5.0f;
  卍parent other_child = 卍parent::make(b, b);

  EXPECT_TRUE(plain == other_parent);  // parent and matrix are not compared
  EXPECT_FALSE(plain == nested);
  EXPECT_FALSE(plain == other_child);
  release_storage(nested);
}

TEST(ParentEntry, DeepCopyOwnsEveryLevel) {
  hierarchy::Entries tree{};
  tree.push_back(卍parent::make(objects + 1, objects));
  tree[0].Vpare子.push_back(卍parent::make(objects + 2, objects + 1));
  tree[0].Vpare子[0].Vpare子.push_back(卍parent::make(objects + 3, objects + 2));

  hierarchy::Entries copy = tree.deep_copy();
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_NE(copy.first, tree.first);
  EXPECT_NE(copy[0].Vpare子.first, tree[0].Vpare子.first);
  EXPECT_NE(copy[0].Vpare子[0].Vpare子.first, tree[0].Vpare子[0].Vpare子.first);
  EXPECT_EQ(copy[0].Vpare子[0].Vpare子[0].o自身, objects + 3);
  // Three levels: objects + 1 holds objects + 2, which holds objects + 3.
  EXPECT_EQ(depth_of(copy), 3u);
  tree.release();
  EXPECT_EQ(copy[0].Vpare子[0].o自身, objects + 2);  // still readable after the original went
  copy.release();
}

}  // namespace
}  // namespace clib::test

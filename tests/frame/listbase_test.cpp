/*
 * Exercises the intrusive list and the bounded string copy on stack-allocated links. The list
 * cases append links and check both ends and the neighbour pointers, then search by text at a byte
 * offset inside the link. The copy cases check what is cut and which bytes stay untouched.
 */
#include "frame/listbase.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace clib {
namespace {

struct Named {
  Named* next;
  Named* prev;
  char name[8];
};

TEST(ListBase, AddTailLinksInOrderAndIgnoresNull) {
  ListBase list{};
  Named a{}, b{}, c{};
  a.next = &c;  // stale links are overwritten
  listbase_add_tail(&list, &a);
  EXPECT_EQ(list.first, &a);
  EXPECT_EQ(list.last, &a);
  EXPECT_EQ(a.next, nullptr);
  EXPECT_EQ(a.prev, nullptr);
  listbase_add_tail(&list, &b);
  listbase_add_tail(&list, nullptr);
  EXPECT_EQ(list.first, &a);
  EXPECT_EQ(list.last, &b);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(b.prev, &a);
  EXPECT_EQ(b.next, nullptr);
}

TEST(ListBase, FindStringReturnsTheFirstLinkWithThatTextAtTheOffset) {
  ListBase list{};
  Named a{nullptr, nullptr, "one"}, b{nullptr, nullptr, "two"}, c{nullptr, nullptr, "two"};
  for (Named* link : {&a, &b, &c}) listbase_add_tail(&list, link);
  EXPECT_EQ(listbase_find_string(&list, "two", offsetof(Named, name)), &b);
  // The whole text must match: "tw" is a prefix of "two" and still finds nothing.
  EXPECT_EQ(listbase_find_string(&list, "tw", offsetof(Named, name)), nullptr);
  ListBase empty{};
  EXPECT_EQ(listbase_find_string(&empty, "one", offsetof(Named, name)), nullptr);
}

TEST(ListBase, BoundedCopyCutsAndAlwaysTerminates) {
  char target[8];
  std::memset(target, 'x', sizeof target);
  // The limit counts the terminator: 4 leaves room for "abc" plus the zero in target[3], so
  // target[4] keeps its 'x'.
  bounded_strcpy(target, "abcdefghij", 4);
  EXPECT_STREQ(target, "abc");
  EXPECT_EQ(target[4], 'x');
  bounded_strcpy(target, "", 8);
  EXPECT_STREQ(target, "");
  const char unterminated[4] = {'w', 'x', 'y', 'z'};
  bounded_strcpy(target, unterminated, 4);  // reads no further than it copies
  EXPECT_STREQ(target, "wxy");
}

}  // namespace
}  // namespace clib

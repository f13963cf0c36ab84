/*
 * Checks how records are linked into a group, found by name and freed again. The fixture owns one
 * group and frees it after each test, which takes the members still linked to it along. A record
 * that was refused, or linked to something that is not a group, has to be freed by the test
 * itself. Misuse is checked through the assertion text on standard error, because the calls go on
 * after reporting it.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/listbase.h"
#include "prop/idproperty.h"
#include "support/property_builder.h"

namespace {

// The caller owns the new record until a group accepts it.
IDProperty* new_int(const char* name, int value) {
  clib::IdpValueTemplate v{};
  v.i = value;
  return clib::IDP_New(clib::IDP_INT, v, name);
}

class IdpGroup : public ::testing::Test {
 protected:
  void TearDown() override { clib::idp_free(group); }
  IDProperty* group = clib::IDP_New(clib::IDP_GROUP, {}, "group");
};

TEST_F(IdpGroup, AddAppendsAndCountsAndRefusesATakenName) {
  IDProperty* a = new_int("a", 1);
  IDProperty* b = new_int("b", 2);
  EXPECT_TRUE(clib::IDP_AddToGroup(group, a));
  EXPECT_TRUE(clib::IDP_AddToGroup(group, b));
  EXPECT_EQ(group->len, 2);
  EXPECT_EQ(group->data.group.first, a);
  EXPECT_EQ(group->data.group.last, b);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->prev, a);

  IDProperty* second_a = new_int("a", 3);
  // A taken name is refused without touching either side: the tail is still b and the record has
  // no neighbour. It stays the caller's, hence the free below.
  EXPECT_FALSE(clib::IDP_AddToGroup(group, second_a));
  EXPECT_EQ(group->len, 2);
  EXPECT_EQ(group->data.group.last, b);
  EXPECT_EQ(second_a->prev, nullptr);
  clib::idp_free(second_a);
}

TEST_F(IdpGroup, GetFindsTheFirstOfEqualNamesAndOnlyMembers) {
  IDProperty* a = new_int("a", 1);
  clib::IDP_AddToGroup(group, a);
  clib::IDP_AddToGroup(group, new_int("b", 2));
  // Linking straight into the list goes around the name check of IDP_AddToGroup, which would
  // refuse a second "a".
  clib::listbase_add_tail(&group->data.group, new_int("a", 3));
  EXPECT_EQ(clib::IDP_GetPropertyFromGroup(group, "a"), a);
  // Near misses: the group's own name, another letter case and a trailing space. A null group
  // gives null too.
  EXPECT_EQ(clib::IDP_GetPropertyFromGroup(group, "group"), nullptr);
  EXPECT_EQ(clib::IDP_GetPropertyFromGroup(group, "A"), nullptr);
  EXPECT_EQ(clib::IDP_GetPropertyFromGroup(group, "a "), nullptr);
  EXPECT_EQ(clib::IDP_GetPropertyFromGroup(nullptr, "a"), nullptr);
}

TEST_F(IdpGroup, WrongTypeAssertsOnStandardErrorAndGoesOn) {
  IDProperty* not_group = new_int("i", 5);
  clib::console::Capture capture;
  IDProperty* member = new_int("m", 1);
  EXPECT_TRUE(clib::IDP_AddToGroup(not_group, member));
  EXPECT_EQ(clib::IDP_GetPropertyFromGroup(not_group, "m"), member);
  EXPECT_EQ(capture.out(), "");
  std::regex expected(
      "BLI_assert failed: CLIB_prop:[0-9]+, IDP_AddToGroup\\(\\), at 'group->type == IDP_GROUP'\n"
      "BLI_assert failed: CLIB_prop:[0-9]+, IDP_GetPropertyFromGroup\\(\\), "
      "at 'prop->type == IDP_GROUP'\n");
  // The whole text must match, so there are exactly two messages in this order. The number may be
  // any digits, which keeps the test independent of where the assertions stand.
  EXPECT_TRUE(std::regex_match(capture.err(), expected)) << capture.err();
  // The int's value survives because the list links do not overlap it.
  EXPECT_EQ(not_group->data.val, 5);
  EXPECT_EQ(not_group->len, 1);
  // An int record does not own members: release the one added to it by hand.
  not_group->data.group = {};
  clib::idp_free(member);
  clib::idp_free(not_group);
}

TEST(IdpFree, ReleasesWholeTreesOfEveryType) {
  using namespace clib::test;
  // The tree mixes nested groups, strings, numeric arrays, an array of groups and a collection, so
  // that freeing has to follow each kind of ownership.
  IDProperty* inner = new_group("inner", {new_string("s", "text"), new_float_array("f", {1, 2}),
                                          new_double("d", 0.5), new_group_array("ga", 2)});
  IDProperty* cache = new_group_collection("cp", 2, [](int i) {
    return std::vector<IDProperty*>{new_int("idx", i), new_string("t", "x")};
  });
  clib::idp_free(new_group("top", {inner, cache, new_int_array("i", {1, 2, 3})}));
  clib::idp_free(nullptr);
  // Whether everything went is the sanitizer run's leak check to tell.
}

}  // namespace

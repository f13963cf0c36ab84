/*
 * Checks what idp_find_or_create returns, stores and reports when a property is looked up by wide
 * name in a group that may not exist yet. The fixture builds a tree with one node named PSR and
 * labelled Move, and gives the debug log a file of its own. Each test makes one or more calls and
 * then compares the returned record with the out parameter, the group, the node's label, the
 * console output and the log. Creation touches all of these together, while a plain find or a
 * refused creation must leave them alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/console.h"
#include "prop/idproperty.h"
#include "prop_test_support.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace {

using clib::test::gbk;

// Members are built in the order they are declared: the tree needs the host and the node needs
// both. The host is therefore destroyed last, after the log setting is gone.
class FindOrCreate : public ::testing::Test {
 protected:
  clib::test::Host host;
  clib::test::DebugLogFile log;
  bNodeTree* tree = clib::test::add_node_tree(host);
  bNode* node = clib::test::add_node(host, tree, "ZOMEK_NodePSR", "PSR", "Move");
};

TEST_F(FindOrCreate, FindsAnExistingMemberSilently) {
  IDProperty* group = clib::test::node_properties(*node);
  IDProperty* start = clib::test::add_member(group, clib::test::new_int("ip开始帧", 12));
  IDProperty* result = nullptr;
  clib::console::Capture capture;
  // The last argument picks the type to create: 1 gives an int, 2 a float and 5 an array of three
  // floats. It has no effect here, since the member exists.
  EXPECT_EQ(clib::idp_find_or_create(node, &node->prop, L"ip开始帧", &result, true, 1), start);
  EXPECT_EQ(result, start);
  // Silence matters as much as the pointer: the trace, the label change and the log line belong to
  // creation alone.
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(group->len, 1);
  EXPECT_STREQ(node->label, "Move");
  EXPECT_EQ(log.contents(), "");
}

TEST_F(FindOrCreate, CreateFalseOnAMissingNameLeavesEverythingAlone) {
  IDProperty* group = clib::test::node_properties(*node);
  IDProperty* socket_group = nullptr;
  IDProperty* result = group;  // overwritten with null
  clib::console::Capture capture;
  EXPECT_EQ(clib::idp_find_or_create(node, &node->prop, L"ip结束帧", &result, false, 1), nullptr);
  EXPECT_EQ(result, nullptr);
  // The second call starts from a null group pointer. With create off, even the group must not be
  // made, so the pointer stays null.
  EXPECT_EQ(clib::idp_find_or_create(node, &socket_group, L"ip结束帧", &result, false, 1), nullptr);
  EXPECT_EQ(socket_group, nullptr);
  EXPECT_EQ(capture.out() + capture.err(), "");
  EXPECT_EQ(group->len, 0);
  EXPECT_STREQ(node->label, "Move");
  EXPECT_EQ(log.contents(), "");
}

TEST_F(FindOrCreate, AddsThreeFloatZerosToAnExistingGroup) {
  IDProperty* group = clib::test::node_properties(*node);
  clib::test::add_member(group, clib::test::new_int("ip开始帧", 1));
  IDProperty* result = nullptr;
  clib::console::Capture capture;
  IDProperty* made = clib::idp_find_or_create(node, &node->prop, L"fvp3传递loc", &result, true, 5);

  ASSERT_NE(made, nullptr);
  EXPECT_EQ(result, made);
  // The existing group is extended, not replaced: the pointer is unchanged, the length goes from 1
  // to 2 and the new record is the tail.
  EXPECT_EQ(node->prop, group);
  EXPECT_EQ(group->len, 2);
  EXPECT_EQ(group->data.group.last, made);
  EXPECT_STREQ(made->name, "fvp3传递loc");
  EXPECT_EQ(made->type, clib::IDP_ARRAY);
  EXPECT_EQ(made->subtype, clib::IDP_FLOAT);
  EXPECT_EQ(clib::test::float_array(made), (std::vector<float>{0, 0, 0}));
  // A member added to a group that already existed keeps flag 0. Compare the 0x81 expected below
  // when the group is made in the same call.
  EXPECT_EQ(made->flag, 0);
  // The trace shows the label the node had; then the label is the node's name.
  EXPECT_EQ(capture.out(), gbk("idpω是 NULL   0   ") + "Move" + gbk("要找的字=fvp3传递loc\n") +
                               gbk("+++IDP_AddToGroup   0     ") + "fvp3传递loc   \n");
  EXPECT_EQ(capture.err(), "");
  EXPECT_STREQ(node->label, "PSR");
  // Log lines end in \r\n, unlike the console's \n, and carry the node's name, not the old label
  // Move.
  EXPECT_EQ(log.contents(), "PSR" + gbk("  属性->") + "fvp3传递loc\r\n");
}

// The group hangs on a socket here, yet the trace and the log still speak of the node passed as
// first argument.
TEST_F(FindOrCreate, MakesGoup1WithFlagsWhenTheGroupIsMissing) {
  bNodeSocket* socket = clib::test::add_input(host, node, "start_frame", 4);
  IDProperty* result = nullptr;
  clib::console::Capture capture;
  IDProperty* made = clib::idp_find_or_create(node, &socket->prop, L"ip序", &result, true, 1);

  IDProperty* group = socket->prop;
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->name, "goup1");
  EXPECT_EQ(group->type, clib::IDP_GROUP);
  // Group and first member both get 0x81 when they are made together.
  EXPECT_EQ(group->flag, 0x81);
  EXPECT_EQ(group->len, 1);
  ASSERT_EQ(clib::test::member_names(group), std::vector<std::string>{"ip序"});
  EXPECT_EQ(group->data.group.first, made);
  EXPECT_EQ(result, made);
  EXPECT_EQ(made->type, clib::IDP_INT);
  EXPECT_EQ(made->data.val, 0);
  EXPECT_EQ(made->flag, 0x81);
  // The second half of the trace differs from the one for an existing group, so the output tells
  // which path was taken.
  EXPECT_EQ(capture.out(), gbk("idpω是 NULL   0   ") + "Move" + gbk("要找的字=ip序\n") +
                               gbk("+++ idpΩ is NULL ->data.val=  0    ") + "ip序   \n");
  EXPECT_EQ(log.contents(), "PSR" + gbk("  属性->") + "ip序\r\n");
}

TEST_F(FindOrCreate, ReplacesTheLabelOnlyWhenItDiffersFromTheName) {
  struct Case {
    const char* name;
    const char* label;
  };
  // The three cases are an empty label, one equal to the name, and one longer than the name that
  // replaces it. The last would leave old text behind if only the new name's bytes were written.
  const Case cases[] = {{"PSR", ""}, {"PSR", "PSR"}, {"B", "A much longer old label"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    bNode* n = clib::test::add_node(host, tree, "ZOMEK_NodePSR", c.name, c.label);
    // Bytes beyond the label's text must come out zero after a replacement.
    std::memset(n->label + std::strlen(c.label) + 1, 'x', 10);
    char before[64];
    std::memcpy(before, n->label, sizeof before);
    IDProperty* result = nullptr;
    clib::console::Capture capture;
    clib::idp_find_or_create(n, &n->prop, L"ip开始帧", &result, true, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The trace must show the label as it was before the call.
    EXPECT_EQ(capture.out().rfind(gbk("idpω是 NULL   0   ") + c.label + gbk("要找的字="), 0), 0u);
    char expected[64] = {};
    // An equal label must not be rewritten at all, so even the filler bytes survive. Otherwise all
    // 64 bytes are the name followed by zeros.
    if (std::strcmp(c.name, c.label) == 0) {
      std::memcpy(expected, before, sizeof expected);
    } else {
      std::strcpy(expected, c.name);
    }
    EXPECT_EQ(std::memcmp(n->label, expected, sizeof expected), 0);
  }
}

TEST_F(FindOrCreate, EveryCreationAppendsALogLine) {
  IDProperty* first = nullptr;
  IDProperty* second = nullptr;
  clib::console::Capture capture;
  clib::idp_find_or_create(node, &node->prop, L"ip开始帧", &first, true, 1);
  clib::idp_find_or_create(node, &node->prop, L"ip结束帧", &second, true, 2);
  // The third call finds the first member again, so three calls leave two log lines and two
  // members.
  clib::idp_find_or_create(node, &node->prop, L"ip开始帧", &first, true, 1);
  EXPECT_EQ(log.contents(),
            "PSR" + gbk("  属性->") + "ip开始帧\r\n" + "PSR" + gbk("  属性->") + "ip结束帧\r\n");
  EXPECT_EQ(node->prop->len, 2);
  EXPECT_EQ(second->type, clib::IDP_FLOAT);
  EXPECT_EQ(clib::test::float_value(second), 0.0f);
  EXPECT_EQ(first->flag, 0x81);  // made together with the group
  EXPECT_EQ(second->flag, 0);
}

TEST_F(FindOrCreate, AGroupOfAnotherTypeAssertsAndIsUsedAsAGroup) {
  IDProperty* not_group = host.adopt(clib::test::new_int("i", 3));
  IDProperty* result = nullptr;
  clib::console::Capture capture;
  // The wrong type is reported, but the call goes on and links the new member into the int
  // record's list fields.
  IDProperty* made = clib::idp_find_or_create(node, &not_group, L"ip开始帧", &result, true, 1);
  EXPECT_EQ(not_group->data.group.first, made);
  EXPECT_EQ(not_group->len, 1);
  EXPECT_NE(capture.err().find("IDP_AddToGroup(), at 'group->type == IDP_GROUP'\n"),
            std::string::npos);
  EXPECT_EQ(capture.err().rfind("BLI_assert failed: CLIB_prop:", 0), 0u);
  // The first line break is also the last character, so exactly one message was written.
  EXPECT_EQ(capture.err().find('\n'), capture.err().size() - 1);  // one message
  // An int record owns no members: take the one added to it back before the host frees it.
  not_group->data.group = {};
  clib::idp_free(made);
}

TEST_F(FindOrCreate, ANameCutToThatOfAMemberKeepsTheMember) {
  std::wstring long_name(70, L'n');
  IDProperty* group = clib::test::node_properties(*node);
  IDProperty* kept = clib::test::add_member(group, clib::test::new_int(std::string(63, 'n'), 8));
  IDProperty* result = nullptr;
  clib::console::Capture capture;
  // The wanted name has 70 letters and the member's has 63, the longest a record can hold. Once
  // cut they are equal, so the caller must get the existing member and no second record may
  // appear.
  EXPECT_EQ(clib::idp_find_or_create(node, &node->prop, long_name.c_str(), &result, true, 1), kept);
  EXPECT_EQ(result, kept);
  EXPECT_EQ(group->len, 1);
  // The old value 8 shows that the member was neither reset nor replaced.
  EXPECT_EQ(kept->data.val, 8);
}

}  // namespace

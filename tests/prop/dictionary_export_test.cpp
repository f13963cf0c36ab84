/*
 * Checks ΔΔ创建字典属性, which makes sure that an ID carries the integer property ip属性 and reports its
 * value. The tests start from a group without the property, one that already has it, an ID with no
 * group at all and a null ID. They compare the property tree, the console trace and the debug log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/console.h"
#include "prop/exports.h"
#include "prop/idproperty.h"
#include "prop_test_support.h"
#include "support/property_builder.h"

namespace {

using clib::test::gbk;

class DictionaryProperty : public ::testing::Test {
 protected:
  const std::string creation_trace = gbk("idpω是 NULL   0   ") + gbk("要找的字=ip属性\n");
  const std::string created_zero = gbk("创建了属性   0      \n");

  clib::test::Host host;
  clib::test::DebugLogFile log;
  Object* ob = host.object({.name = "Cube"});
  // Declared last, so capturing begins after the host and the object are built and their output
  // cannot mix with the trace.
  clib::console::Capture capture;
};

TEST_F(DictionaryProperty, CreatesIpPropertyOnceInTheIdsGroup) {
  IDProperty* group = clib::test::id_properties(ob->id);
  clib::test::add_member(group, clib::test::new_int("LL", 4));
  ΔΔ创建字典属性(nullptr, &ob->id);
  // The first argument is an address that cannot be read, so the call must not dereference it. The
  // property exists by now, so this call adds only the line with the value, and the log still
  // holds a single entry.
  ΔΔ创建字典属性(reinterpret_cast<void*>(0x1234), &ob->id);

  EXPECT_EQ(ob->id.properties, group);
  EXPECT_EQ(clib::test::member_names(group), (std::vector<std::string>{"LL", "ip属性"}));
  IDProperty* made = clib::test::find_member(group, "ip属性");
  EXPECT_EQ(made->type, clib::IDP_INT);
  EXPECT_EQ(made->data.val, 0);
  EXPECT_EQ(made->flag, 0);
  EXPECT_EQ(capture.out(), creation_trace + gbk("+++IDP_AddToGroup   0     ") + "ip属性   \n" +
                               created_zero + created_zero);
  EXPECT_EQ(log.contents(), gbk("  属性->") + "ip属性\r\n");
}

TEST_F(DictionaryProperty, AnExistingValueIsReportedAndKept) {
  clib::test::add_member(clib::test::id_properties(ob->id), clib::test::new_int("ip属性", 7));
  ΔΔ创建字典属性(nullptr, &ob->id);
  EXPECT_EQ(capture.out(), gbk("创建了属性   7      \n"));
  EXPECT_EQ(log.contents(), "");
}

TEST_F(DictionaryProperty, AnIdWithoutPropertiesGetsTheNewGroup) {
  ΔΔ创建字典属性(nullptr, &ob->id);
  IDProperty* group = ob->id.properties;
  // Stops the test here if no group was made, since the lines below dereference it.
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->name, "goup1");
  EXPECT_EQ(group->flag, 0x81);
  EXPECT_EQ(clib::test::member_names(group), std::vector<std::string>{"ip属性"});
  EXPECT_EQ(capture.out(), "  idp==NULL 0  \n  idp==NULL 0  \n" + creation_trace +
                               gbk("+++ idpΩ is NULL ->data.val=  0    ") + "ip属性   \n" +
                               created_zero);

  // Clearing the capture separates the second call, which has to keep the same group with its one
  // member and print only the value.
  capture.clear();
  ΔΔ创建字典属性(nullptr, &ob->id);
  EXPECT_EQ(ob->id.properties, group);
  EXPECT_EQ(group->len, 1);
  EXPECT_EQ(capture.out(), created_zero);
}

TEST_F(DictionaryProperty, NullIdIsReported) {
  ΔΔ创建字典属性(nullptr, nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), gbk("ΔΔ创建字典属性: id is null\n"));
}

}  // namespace

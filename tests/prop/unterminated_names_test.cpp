// A property name that fills all 64 bytes of its field without a terminator: the listings
// print those 64 bytes and the lookups compare them, none reading the bytes after the field
// (here "AAA", so that a read past it shows).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/console.h"
#include "prop/exports.h"
#include "support/console_bytes.h"
#include "support/host.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

const std::string kFull(64, 'n');

// A member whose name is the 64 bytes of `name`, unterminated, followed by "AAA".
IDProperty* full_name_member(IDProperty* group, const std::string& name) {
  IDProperty* member = add_member(group, new_int("x", 1));
  std::memcpy(member->name, name.data(), sizeof member->name);
  std::memcpy(&member->saved, "AAA", 4);
  return member;
}

class UnterminatedName : public ::testing::Test {
 protected:
  Host host;
  IDProperty* group = host.adopt(new_group("group"));
  IDProperty* first = add_member(group, new_int("a", 1));
  IDProperty* full = full_name_member(group, kFull);
};

TEST_F(UnterminatedName, ListingsPrintTheWholeFieldAndNoMore) {
  console::Capture capture;
  ΔΔidp打字(group);
  idpΔΔ找所有字("L", group);
  EXPECT_EQ(capture.out(),
            gbk("c＝a\nc＝" + kFull + "\ni计＝2\n" + "L 字典=  a\nL 字典=  " + kFull +
                "\n---------------------------------------------------------- \n"));
}

TEST_F(UnterminatedName, LookupsCompareTheWholeFieldAndNoMore) {
  struct Case {
    std::string name;
    IDProperty* expected;
  };
  const Case cases[] = {{kFull, full}, {kFull + "AAA", nullptr}, {kFull.substr(0, 63), nullptr}};
  for (const Case& c : cases) {
    console::Capture capture;
    EXPECT_EQ(idpΔΔ找字(group, c.name.c_str()), c.expected) << c.name.size();
    const std::wstring wide(c.name.begin(), c.name.end());
    EXPECT_EQ(idpΔΔ找字wc(group, wide.c_str()), c.expected) << c.name.size();
    EXPECT_EQ(idpΔΔ找字wcDB(group, wide.c_str()), c.expected) << c.name.size();
    EXPECT_NE(capture.out().find(gbk(" 拥有的属性 = " + kFull + "   " + kFull + "  \n")),
              std::string::npos)
        << capture.out();
    EXPECT_EQ(capture.out().find("AAA"), std::string::npos) << capture.out();
  }
}

TEST_F(UnterminatedName, ObjectsByAFullPropertyName) {
  Scene* scene = host.scene();
  const std::string object_name = "OB" + std::string(62, 'o');
  Object* named = host.object({.name = std::string(62, 'o'), .scene = scene});
  host.object({.name = "Other", .scene = scene});
  IDProperty* names = host.adopt(new_group("names"));
  full_name_member(names, object_name);
  console::Capture capture;
  Vo* found = VoΔΔ找属性里所有物(names, scene);
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ((*found)[0], named);
  EXPECT_NE(capture.out().find(gbk("s属性名=  " + object_name + "\n")), std::string::npos);
  EXPECT_EQ(capture.out().find("AAA"), std::string::npos) << capture.out();
  found->release();
  std::free(found);
}

}  // namespace
}  // namespace clib::test

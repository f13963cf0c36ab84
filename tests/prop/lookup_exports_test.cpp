/*
 * Checks the exported lookups and listings of a group's members, with the exact bytes they print.
 * The shared group holds a, fvp3传递loc, b and a second a, so first match, order and duplicates can
 * be seen. The variants differ mainly in what they say: the narrow lookup is silent on a miss, the
 * wide one prints a line, and the debug one lists the members it passes. Where one test makes
 * several calls, the capture is cleared in between to tell their output apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frame/console.h"
#include "prop/exports.h"
#include "prop_test_support.h"
#include "support/property_builder.h"

namespace {

using clib::test::gbk;
using clib::test::new_int;

class Lookup : public ::testing::Test {
 protected:
  clib::test::Host host;
  IDProperty* group = host.adopt(clib::test::new_group("group"));
  IDProperty* a = clib::test::add_member(group, new_int("a", 1));
  IDProperty* loc = clib::test::add_member(group, new_int("fvp3传递loc", 2));
  IDProperty* b = clib::test::add_member(group, new_int("b", 3));
  IDProperty* second_a = clib::test::add_member(group, new_int("a", 4));
  // Declared last, so that capturing starts only after the group has been built.
  clib::console::Capture capture;
};

TEST_F(Lookup, Utf8NameFindsTheFirstMatchOrNothingSilently) {
  EXPECT_EQ(idpΔΔ找字(group, "a"), a);
  EXPECT_EQ(idpΔΔ找字(group, "fvp3传递loc"), loc);
  EXPECT_EQ(idpΔΔ找字(group, "b"), b);
  // None of these may match: the group's own name, another case, a mere prefix, a trailing space
  // and the empty string.
  for (const char* missing : {"group", "A", "fvp3传递", "a ", ""}) {
    EXPECT_EQ(idpΔΔ找字(group, missing), nullptr) << missing;
  }
  EXPECT_EQ(capture.out(), "");
}

TEST_F(Lookup, WideNameIsLookedUpAsUtf8) {
  EXPECT_EQ(idpΔΔ找字wc(group, L"fvp3传递loc"), loc);
  EXPECT_EQ(idpΔΔ找字wc(group, L"a"), a);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(idpΔΔ找字wc(group, L"fvp3传递rot"), nullptr);
  // Only a real miss prints this line. A hit is silent, and so is a null name, which this variant
  // does not report on either stream.
  EXPECT_EQ(capture.out(), "return NULL   \n");
  capture.clear();
  EXPECT_EQ(idpΔΔ找字wc(group, nullptr), nullptr);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(Lookup, NullGroupPrintsItsMessage) {
  EXPECT_EQ(idpΔΔ找字(nullptr, "a"), nullptr);
  EXPECT_EQ(idpΔΔ找字wc(nullptr, L"a"), nullptr);
  EXPECT_EQ(idpΔΔ找字wcDB(nullptr, L"a"), nullptr);
  // Each of the three entries prints the same text once for a null group.
  EXPECT_EQ(capture.out(), "  idp==NULL 0  \n  idp==NULL 0  \n  idp==NULL 0  \n");
}

TEST_F(Lookup, NullNameIsReportedOnStandardError) {
  EXPECT_EQ(idpΔΔ找字(group, nullptr), nullptr);
  EXPECT_EQ(idpΔΔ找字wcDB(group, nullptr), nullptr);
  EXPECT_EQ(capture.out(), "");
  // The message starts with the name of the export that was called, so the two lines differ.
  EXPECT_EQ(capture.err(), gbk("idpΔΔ找字: name is null\n") + gbk("idpΔΔ找字wcDB: name is null\n"));
}

std::string listing_line(const std::string& name) {
  // Each member name is printed twice, first converted to GBK and then as its UTF-8 bytes.
  return gbk(" 拥有的属性 = ") + gbk(name) + "   " + name + "  \n";
}

TEST_F(Lookup, DebugLookupListsMembersUpToTheMatch) {
  EXPECT_EQ(idpΔΔ找字wcDB(group, L"fvp3传递loc"), loc);
  // Listing stops with the match included, so b and the second a do not appear.
  EXPECT_EQ(capture.out(), listing_line("a") + listing_line("fvp3传递loc"));
}

TEST_F(Lookup, DebugLookupWithoutAMatchListsAllAndTheFirstAddress) {
  EXPECT_EQ(idpΔΔ找字wcDB(group, L"c"), nullptr);
  // The address is cut to its low 32 bits and printed as a signed number, so low bits of
  // 0x80000000 appear as -2147483648. An empty group prints 0.
  auto first = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(a));
  EXPECT_EQ(capture.out(), listing_line("a") + listing_line("fvp3传递loc") + listing_line("b") +
                               listing_line("a") +
                               "  lb->first=  " + std::to_string(static_cast<int>(first)) + " \n");
  capture.clear();
  IDProperty* empty = host.adopt(clib::test::new_group("empty"));
  EXPECT_EQ(idpΔΔ找字wcDB(empty, L"c"), nullptr);
  EXPECT_EQ(capture.out(), "  lb->first=  0 \n");
}

TEST_F(Lookup, ListingsOfMemberNames) {
  // This listing returns null even when it has printed members; its result says nothing about
  // success.
  EXPECT_EQ(idpΔΔ找所有字("标签", group), nullptr);
  std::string expected;
  for (const char* name : {"a", "fvp3传递loc", "b", "a"}) {
    expected += std::string("标签") + gbk(" 字典=  ") + name + "\n";
  }
  expected += "---------------------------------------------------------- \n";
  EXPECT_EQ(capture.out(), expected);

  capture.clear();
  ΔΔidp打字(group);
  // The closing count covers each entry, the repeated name included, so it is 4.
  EXPECT_EQ(capture.out(), gbk("c＝") + "a\n" + gbk("c＝") + "fvp3传递loc\n" + gbk("c＝") + "b\n" +
                               gbk("c＝") + "a\n" + gbk("i计＝4\n"));
}

TEST_F(Lookup, ListingsOfEmptyAndNullGroups) {
  IDProperty* empty = host.adopt(clib::test::new_group("empty"));
  ΔΔidp打字(empty);
  EXPECT_EQ(capture.out(), gbk("i计＝0\n"));
  capture.clear();
  EXPECT_EQ(idpΔΔ找所有字("x", empty), nullptr);
  EXPECT_EQ(capture.out(), "---------------------------------------------------------- \n");
  capture.clear();
  // A null group prints nothing at all, whereas an empty one still gets its closing line.
  ΔΔidp打字(nullptr);
  EXPECT_EQ(idpΔΔ找所有字("x", nullptr), nullptr);
  EXPECT_EQ(capture.out(), "");
  IDProperty* one = host.adopt(clib::test::new_group("one", {new_int("m", 0)}));
  EXPECT_EQ(idpΔΔ找所有字(nullptr, one), nullptr);
  // A null caption is printed as the text (null).
  EXPECT_EQ(capture.out(), gbk("(null) 字典=  m\n") +
                               "---------------------------------------------------------- \n");
}

}  // namespace

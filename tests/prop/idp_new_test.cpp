/*
 * Checks the record that IDP_New builds from a type, a value template and a name. Numbers are
 * copied into the record, strings and arrays get a buffer, and other types come out as zeroed
 * records that ignore the template. Records are held by a smart pointer that frees them through
 * idp_free, so a failed assertion does not leak them. A refused request comes back as a null
 * pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "prop/idproperty.h"

namespace {

using clib::IdpValueTemplate;

// Records must go back through idp_free, not delete. The smart pointer skips the call when it
// holds null, as after a refusal.
struct Released {
  void operator()(IDProperty* prop) const { clib::idp_free(prop); }
};
using Owned = std::unique_ptr<IDProperty, Released>;

Owned make(char type, const IdpValueTemplate& value, const char* name = "p") {
  return Owned(clib::IDP_New(type, value, name));
}

TEST(IdpNew, NumbersTakeTheTemplatesLeadingBytes) {
  IdpValueTemplate value{};
  value.i = -7;
  Owned integer = make(clib::IDP_INT, value);
  EXPECT_EQ(integer->type, clib::IDP_INT);
  EXPECT_EQ(integer->data.val, -7);

  value = {};
  value.f = 1.5f;
  Owned single = make(clib::IDP_FLOAT, value);
  float f;
  // The field is declared as an int, so the float's bits are copied out instead of converted.
  // Reading it as a number would give the integer value of those bits.
  std::memcpy(&f, &single->data.val, sizeof f);
  EXPECT_EQ(f, 1.5f);
  // A float fills only the first value field; the second stays zero.
  EXPECT_EQ(single->data.val2, 0);

  value = {};
  value.d = -2.25;
  Owned twice = make(clib::IDP_DOUBLE, value);
  double d;
  // A double spans both value fields, so its bytes are read from the start of the whole data block
  // at the offset of the first field.
  std::memcpy(&d, reinterpret_cast<const char*>(&twice->data) + offsetof(IDPropertyData, val),
              sizeof d);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(twice->data.pointer, nullptr);
}

TEST(IdpNew, Strings) {
  struct Case {
    const char* label;
    const char* text;
    int length;
    char subtype;
    char expected_subtype;
    int expected_len;
    int expected_totallen;
    std::string expected_bytes;
  };
  // Text of subtype 0 is measured by its terminator, which counts: "ab属" is 2 + 3 + 1 = 6 bytes.
  // Bytes of subtype 1 use the given length and may hold zeros, so "a\0bc" with length 3 keeps a,
  // zero and b. Without text, 64 bytes are reserved, with a length of 1 for the terminator or 0
  // for bytes. Subtype 7 is stored as 0.
  const Case cases[] = {
      {"utf8 text", "ab属", 0, 0, 0, 6, 6, std::string("ab属", 6)},
      {"utf8 any other subtype", "x", 0, 7, 0, 2, 2, std::string("x", 2)},
      {"utf8 without text", nullptr, 0, 0, 0, 1, 64, std::string(1, '\0')},
      {"bytes text", "a\0bc", 3, 1, 1, 3, 3, std::string("a\0b", 3)},
      {"bytes without text", nullptr, 0, 1, 1, 0, 64, std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    IdpValueTemplate value{};
    value.string.text = c.text;
    value.string.length = c.length;
    value.string.subtype = c.subtype;
    Owned prop = make(clib::IDP_STRING, value);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->type, clib::IDP_STRING);
    EXPECT_EQ(prop->subtype, c.expected_subtype);
    EXPECT_EQ(prop->len, c.expected_len);
    EXPECT_EQ(prop->totallen, c.expected_totallen);
    ASSERT_NE(prop->data.pointer, nullptr);
    // The size is passed explicitly so that zero bytes inside the data are compared too.
    EXPECT_EQ(std::string(static_cast<const char*>(prop->data.pointer), c.expected_bytes.size()),
              c.expected_bytes);
  }
}

TEST(IdpNew, ArraysOfTheFourElementTypesAreZeroed) {
  struct Case {
    char element_type;
    int length;
    std::size_t bytes;
  };
  // Bytes are length times element size: 3 × 4, 5 × 4, 2 × 8 and, for groups, 2 × 16.
  const Case cases[] = {{clib::IDP_FLOAT, 3, 12},
                        {clib::IDP_INT, 5, 20},
                        {clib::IDP_DOUBLE, 2, 16},
                        {clib::IDP_GROUP, 2, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.element_type));
    IdpValueTemplate value{};
    value.array.length = c.length;
    value.array.element_type = c.element_type;
    Owned prop = make(clib::IDP_ARRAY, value);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->subtype, c.element_type);
    EXPECT_EQ(prop->len, c.length);
    // For arrays both lengths count elements, not bytes as they do for strings.
    EXPECT_EQ(prop->totallen, c.length);
    std::string zeros(c.bytes, '\0');
    EXPECT_EQ(std::memcmp(prop->data.pointer, zeros.data(), c.bytes), 0);
  }
}

TEST(IdpNew, EmptyArrayHasNoBuffer) {
  IdpValueTemplate value{};
  // The length stays 0 from the empty template. That is a valid request, answered with a record
  // whose buffer pointer is null.
  value.array.element_type = clib::IDP_INT;
  Owned prop = make(clib::IDP_ARRAY, value);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->data.pointer, nullptr);
  EXPECT_EQ(prop->len, 0);
}

TEST(IdpNew, RefusesArraysOfOtherElementTypesAndNegativeLengths) {
  for (char element_type : {char{0}, char{3}, char{4}, char{5}, char{7}, char{9}}) {
    IdpValueTemplate value{};
    // A length of 3 is acceptable by itself, so the element type is the only reason for the
    // refusal. The second half turns this round, with a good type and length -1.
    value.array.length = 3;
    value.array.element_type = element_type;
    EXPECT_EQ(make(clib::IDP_ARRAY, value), nullptr) << static_cast<int>(element_type);
  }
  IdpValueTemplate negative{};
  negative.array.length = -1;
  negative.array.element_type = clib::IDP_FLOAT;
  EXPECT_EQ(make(clib::IDP_ARRAY, negative), nullptr);
}

TEST(IdpNew, GroupAndOtherTypesAreBareZeroedRecords) {
  IdpValueTemplate value{};
  value.i = 99;  // not read for these types
  for (char type : {clib::IDP_GROUP, clib::IDP_IDPARRAY, char{3}, char{7}}) {
    Owned prop = make(type, value, "g");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->type, type);
    EXPECT_EQ(prop->data.pointer, nullptr);
    EXPECT_EQ(prop->data.group.first, nullptr);
    // The 99 in the template must not leak into the record.
    EXPECT_EQ(prop->data.val, 0);
    EXPECT_EQ(prop->len, 0);
    EXPECT_EQ(prop->flag, 0);
    EXPECT_EQ(prop->next, nullptr);
  }
}

TEST(IdpNew, NamesAreCutAt63BytesAndAlwaysTerminated) {
  // A name holds 63 bytes and a terminator. Reading it back as a C string also proves the
  // terminator, since a missing one would make the text longer. 70 letters lose 7, 63 are kept
  // whole, and a null name becomes an empty one.
  std::string long_name(70, 'n');
  Owned cut = make(clib::IDP_INT, {}, long_name.c_str());
  EXPECT_EQ(std::string(cut->name), std::string(63, 'n'));
  Owned exact = make(clib::IDP_INT, {}, std::string(63, 'e').c_str());
  EXPECT_EQ(std::string(exact->name), std::string(63, 'e'));
  Owned unnamed = make(clib::IDP_INT, {}, nullptr);
  EXPECT_EQ(unnamed->name[0], '\0');
}

}  // namespace

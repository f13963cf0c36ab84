/*
 * Checks the assignment operators of the marker types. One carries a context pointer that
 * assignment must copy; for the others a shared template places two objects on patterned bytes,
 * assigns one to the other and checks that neither pattern changed.
 */
#include "frame/markers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Markers, ContextAssignmentCopiesItsMember) {
  int a = 0, b = 0;
  卐CONTEXT left;
  卐CONTEXT right;
  left.context = &a;
  right.context = &b;
  卐CONTEXT& result = (left = right);
  EXPECT_EQ(&result, &left);
  EXPECT_EQ(left.context, &b);
  EXPECT_EQ(right.context, &b);
}

// The four empty markers: assignment returns the left operand and changes no byte of either.
template <class Marker>
void expect_assignment_changes_nothing() {
  alignas(8) unsigned char left_bytes[8];
  alignas(8) unsigned char right_bytes[8];
  // Different fill values, 0xA5 and 0x5A, make a copied byte visible in either direction; two
  // equal patterns would hide it.
  std::memset(left_bytes, 0xA5, sizeof left_bytes);
  std::memset(right_bytes, 0x5A, sizeof right_bytes);
  auto& left = *reinterpret_cast<Marker*>(left_bytes);
  auto& right = *reinterpret_cast<Marker*>(right_bytes);
  Marker& result = (left = right);
  EXPECT_EQ(static_cast<void*>(&result), static_cast<void*>(left_bytes));
  for (unsigned char byte : left_bytes) EXPECT_EQ(byte, 0xA5);
  for (unsigned char byte : right_bytes) EXPECT_EQ(byte, 0x5A);
}

TEST(Markers, OtherAssignmentsReturnTheLeftOperandUnchanged) {
  expect_assignment_changes_nothing<卐ARMATURE>();
  expect_assignment_changes_nothing<卐MATH>();
  expect_assignment_changes_nothing<卐OBJECT>();
  expect_assignment_changes_nothing<卐PROPERTY>();
}

}  // namespace

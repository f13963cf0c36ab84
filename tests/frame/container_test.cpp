// The library's container: bounds-checked access with its diagnostic, growth, and deep copies
// of nested containers; and the string records' inline/heap switch.
#include "math/container.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/console.h"
#include "text/string_record.h"

namespace clib {
namespace {

// Every container in the test below holds one element and is read at index 3, so this part is the
// same for all of them and only the type name differs.
const std::string kOutOfRange3Of1 =
    "!!!!! vector \xD4\xBD\xBD\xE7  size()= 1  _Pos=  3    \n"
    "vector \xCA\xC7 : ";

template <class V>
std::string out_of_range_diagnostic(V& v) {
  console::Capture capture;
  v[3];
  return capture.out();
}

// The containers do not free their storage when they go out of scope, so each test has to call
// release().
TEST(Container, OutOfRangeAccessPrintsTheDiagnosticWithTheElementType) {
  Vi vi{};
  Vf vf{};
  Vv vv{};
  Vo vo{};
  Vec<Vi> nested{};
  vi.push_back(1);
  vf.push_back(1);
  vv.push_back(卍Vector(1, 2, 3));
  vo.push_back(nullptr);
  nested.push_back(Vi{});
  EXPECT_EQ(out_of_range_diagnostic(vi), kOutOfRange3Of1 + "int\n");
  EXPECT_EQ(out_of_range_diagnostic(vf), kOutOfRange3Of1 + "float\n");
  EXPECT_EQ(out_of_range_diagnostic(vv), kOutOfRange3Of1 + "struct \x85\x64Vector\n");
  EXPECT_EQ(out_of_range_diagnostic(vo), kOutOfRange3Of1 + "struct Object * __ptr64\n");
  EXPECT_EQ(out_of_range_diagnostic(nested),
            kOutOfRange3Of1 + "class std::vector<int,class std::allocator<int> >\n");
  vi.release();
  vf.release();
  vv.release();
  vo.release();
  nested.release();
}

TEST(Container, OutOfRangeAccessTouchesNothingOutside) {
  console::Capture capture;
  Vi v{};
  for (int i = 0; i < 4; ++i) v.push_back(10 + i);
  v.resize(1);  // elements 1 to 3 stay in the storage, outside the container
  // The write lands in a scratch element. Reading the storage directly through first shows that
  // the old value 12 is still there.
  v[2] = 99;
  EXPECT_EQ(v.first[2], 12);
  EXPECT_EQ(v[2], 0) << "the scratch element is reset at every out-of-range access";
  EXPECT_EQ(v.size(), 1u);
  const Vi& constant = v;
  EXPECT_EQ(constant[7], 0);

  Vec<Vi> nested{};
  // The container is empty, so even index 0 is out of range and the push goes into the scratch
  // element.
  nested[0].push_back(5);  // storage given to the scratch element is released at the next one
  EXPECT_EQ(nested[0].size(), 0u);
  EXPECT_TRUE(nested.empty());
  v.release();
  nested.release();
}

TEST(Container, GrowsAndShrinksInOrder) {
  Vv v{};
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(v.push_back(卍Vector(i, 0, 0)));
  // The argument refers to the container's own storage. If growth freed that storage before
  // copying the element, this would read freed memory.
  v.push_back(v[0]);  // an element of the container itself, while it grows
  ASSERT_EQ(v.size(), 101u);
  EXPECT_EQ(v[100].x, 0.0f);
  EXPECT_EQ(v[99].x, 99.0f);
  ASSERT_TRUE(v.resize(103));
  EXPECT_EQ(v[102], 卍Vector(0, 0, 0));
  v.clear();
  EXPECT_TRUE(v.empty());
  // Clearing drops the elements but keeps the storage; only release() gives it back and sets first
  // to null.
  EXPECT_GE(v.capacity(), 103u);
  v.release();
  EXPECT_EQ(v.first, nullptr);
}

TEST(Container, ImpossibleSizesAreRefused) {
  Vi v{};
  v.push_back(1);
  // As an unsigned size, -3 becomes a huge count whose length in bytes overflows. The refusal has
  // to come before anything changes, so the element is still there afterwards.
  EXPECT_FALSE(v.resize(static_cast<std::size_t>(-3)));
  EXPECT_FALSE(v.reserve(static_cast<std::size_t>(-1) / 2));
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0], 1);
  v.release();
}

TEST(Container, DeepCopyOfNestedContainersIsIndependent) {
  Vec<Vi> original{};
  for (int i = 0; i < 3; ++i) {
    Vi inner{};
    for (int k = 0; k <= i; ++k) inner.push_back(i * 10 + k);
    // The push hands the inner storage over to the outer container, so inner must not be released
    // here. The rows become 0, then 10 and 11, then 20 to 22.
    original.push_back(inner);
  }
  Vec<Vi> copy = original.deep_copy();
  copy[2][0] = -1;
  copy[0].push_back(7);
  copy.resize(1);  // releases the dropped inner containers
  EXPECT_EQ(original[2][0], 20);
  EXPECT_EQ(original[0].size(), 1u);
  EXPECT_EQ(original.size(), 3u);
  EXPECT_NE(copy[0].first, original[0].first);
  // The 7 follows the single 0 of the first row, so it stands at index 1 in the copy, while the
  // original row still has one element.
  EXPECT_EQ(copy[0][1], 7);
  copy.release();
  original.release();
}

// The inline space is 16 bytes including the terminator: 15 characters fit and 16 go to the heap.
// The inline text starts 8 bytes into the record.
TEST(StringRecord, TextIsInlineBelowSixteenBytes) {
  NarrowString fifteen = NarrowString::from("123456789012345");
  NarrowString sixteen = NarrowString::from("1234567890123456");
  EXPECT_TRUE(fifteen.is_inline());
  EXPECT_EQ(fifteen.capacity_units, 15u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fifteen) + 8), "123456789012345");
  EXPECT_FALSE(sixteen.is_inline());
  EXPECT_EQ(sixteen.capacity_units, 16u);
  EXPECT_EQ(sixteen.view(), "1234567890123456");
  ASSERT_TRUE(sixteen.assign("short"));  // a heap string keeps its storage
  EXPECT_FALSE(sixteen.is_inline());
  EXPECT_EQ(std::string(sixteen.c_str()), "short");
  sixteen.release();
  EXPECT_TRUE(sixteen.is_inline());
  EXPECT_EQ(sixteen.size(), 0u);

  // This gives 3 units where wchar_t has 4 bytes and 7 where it has 2, with one unit kept for the
  // terminator.
  constexpr std::size_t inline_units = 16 / sizeof(wchar_t) - 1;
  WideString fits = WideString::from(std::wstring(inline_units, L'字'));
  WideString grows = WideString::from(std::wstring(inline_units + 1, L'字'));
  EXPECT_TRUE(fits.is_inline());
  EXPECT_FALSE(grows.is_inline());
  EXPECT_EQ(grows.view(), std::wstring(inline_units + 1, L'字'));
  grows.release();
  fits.release();
}

}  // namespace
}  // namespace clib

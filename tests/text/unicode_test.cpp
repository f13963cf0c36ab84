#include <gtest/gtest.h>

#include <string>

#include "frame/codepage.h"

namespace {

using clib::text::utf8_to_codepage;
using clib::text::utf8_to_wide;
using clib::text::wide_to_utf8;

constexpr bool kUtf16 = sizeof(wchar_t) == 2;

// One character as wide text: a surrogate pair beyond U+FFFF where wide text is UTF-16.
std::wstring wide_character(char32_t c) {
  if (kUtf16 && c >= 0x10000) {
    c -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (c >> 10)), static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
  }
  return std::wstring(1, static_cast<wchar_t>(c));
}

std::wstring units(std::initializer_list<unsigned> list) {
  std::wstring wide;
  for (unsigned unit : list) wide += static_cast<wchar_t>(unit);
  return wide;
}

TEST(Unicode, EveryCodePointRoundTripsThroughWideText) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::wstring wide = wide_character(c);
    std::string utf8 = wide_to_utf8(wide);
    ASSERT_EQ(utf8.size(), c < 0x80      ? 1u
                           : c < 0x800   ? 2u
                           : c < 0x10000 ? 3u
                                         : 4u)
        << static_cast<unsigned>(c);
    ASSERT_EQ(utf8_to_wide(utf8), wide) << static_cast<unsigned>(c);
    ASSERT_EQ(wide_to_utf8(utf8_to_wide(utf8)), utf8) << static_cast<unsigned>(c);
  }
}

TEST(Unicode, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"a\x80z", L"a\uFFFDz"},          // stray continuation byte
      {"a\xE4\xB8z", L"a\uFFFDz"},      // truncated sequence keeps the byte after it
      {"\xC0\x80", L"\uFFFD"},          // overlong zero
      {"\xED\xA0\x80", L"\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD"},  // beyond U+10FFFF
      {"\xFF", L"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_wide(c.utf8), c.wide) << c.utf8;
  EXPECT_EQ(wide_to_utf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  if (!kUtf16) {
    EXPECT_EQ(wide_to_utf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
  }
}

// Surrogates in wide text: a high one followed by a low one is one character where wide text
// is UTF-16 (two invalid units elsewhere); any other surrogate is U+FFFD on its own, and a
// high one at the end of the text looks at nothing past it.
TEST(Unicode, SurrogatesInWideText) {
  const std::string kBad = "\xEF\xBF\xBD";
  struct Case {
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {units({0xD83D, 0xDE00}), kUtf16 ? "\xF0\x9F\x98\x80" : kBad + kBad},
      {units({0xDBFF, 0xDFFF, 'z'}), kUtf16 ? "\xF4\x8F\xBF\xBFz" : kBad + kBad + "z"},
      {units({'a', 0xD83D}), "a" + kBad},
      {units({0xD83D, 'b'}), kBad + "b"},
      {units({0xDE00, 0xD83D}), kBad + kBad},
      {units({0xDE00, 'c'}), kBad + "c"},
      {units({0xD83D, 0xD83D, 0xDE00}), kUtf16 ? kBad + "\xF0\x9F\x98\x80" : kBad + kBad + kBad},
  };
  for (const Case& c : cases) EXPECT_EQ(wide_to_utf8(c.wide), c.utf8) << c.utf8;
  // A view that ends between the two halves of a pair: the high one stays alone.
  EXPECT_EQ(wide_to_utf8(std::wstring_view(units({0xD83D, 0xDE00}).data(), 1)), kBad);
  EXPECT_EQ(utf8_to_wide("\xF0\x9F\x98\x80"), wide_character(0x1F600));
  EXPECT_EQ(utf8_to_wide("\xF4\x8F\xBF\xBF"), wide_character(0x10FFFF));
}

TEST(CodePage, GbkBytesAreTheKnownOnes) {
  EXPECT_EQ(utf8_to_codepage("＝－属性", "GBK"), "\xA3\xBD\xA3\xAD\xCA\xF4\xD0\xD4");
  EXPECT_EQ(clib::text::codepage_to_utf8("\xCA\xF4\xD0\xD4", "GBK"), "属性");
}

TEST(CodePage, UnconvertibleTextKeepsItsBytesAndTheRestStillConverts) {
  // A truncated sequence right before a good character: only its own two bytes stay.
  EXPECT_EQ(utf8_to_codepage("\xE4\xB8属", "GBK"), "\xE4\xB8\xCA\xF4");
  // The four bytes are valid UTF-8 for a character GBK lacks, so they stay as they are.
  EXPECT_EQ(utf8_to_codepage("a\xF0\x9F\x98\x80属", "GBK"), "a\xF0\x9F\x98\x80\xCA\xF4");
  // An unknown code page name returns the input unchanged.
  EXPECT_EQ(utf8_to_codepage("属性", "NO-SUCH-CODE-PAGE"), "属性");
}

}  // namespace

// The names a setting may give for a code page, in any letter case; Windows also takes the
// code page's number.
TEST(CodePage, NamesAndNumbersOfCodePages) {
  struct Case {
    const char* encoding;
    const char* utf8;
    std::string expected;
    bool number;  // a bare number: Windows only
  } cases[] = {
      {"GBK", "＝", "\xA3\xBD", false},
      {"gbk", "＝", "\xA3\xBD", false},
      {"CP936", "＝", "\xA3\xBD", false},
      {"GB2312", "属", "\xCA\xF4", false},
      {"CP1252", "é€", "\xE9\x80", false},
      {"WINDOWS-1252", "é", "\xE9", false},
      {"windows-1251", "Ж", "\xC6", false},
      {"ISO-8859-5", "Ж", "\xB6", false},
      {"ISO-8859-1", "é", "\xE9", false},
      {"IBM437", "é", "\x82", false},
      {"CP437", "é", "\x82", false},
      {"utf8", "é", "\xC3\xA9", false},
      {"SHIFT_JIS", "あ", "\x82\xA0", false},
      {"BIG5", "中", "\xA4\xA4", false},
      {"936", "＝属", "\xA3\xBD\xCA\xF4", true},
      {"1252", "é", "\xE9", true},
      {"437", "é", "\x82", true},
      {"65001", "é", "\xC3\xA9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    if (c.number && !kUtf16) continue;  // iconv knows a few numbers as names, most not
    EXPECT_TRUE(clib::text::codepage_known(c.encoding));
    EXPECT_EQ(utf8_to_codepage(c.utf8, c.encoding), c.expected);
    EXPECT_EQ(clib::text::codepage_to_utf8(c.expected, c.encoding), c.utf8);
  }
  // Not code pages: unknown names, the system's pseudo code pages, UTF-16, a bare prefix.
  for (const char* encoding :
       {"NO-SUCH-CODE-PAGE", "0", "1", "3", "1200", "CP", "ISO-8859-99", "99999999"}) {
    EXPECT_FALSE(clib::text::codepage_known(encoding)) << encoding;
    EXPECT_EQ(utf8_to_codepage("属", encoding), "属") << encoding;
  }
}

// Text of a code page whose bytes do not all decode: each byte that starts no character stays
// as it is, and the characters around it still convert.
TEST(CodePage, UndecodableBytesStayAsTheyAre) {
  // A lead byte before a byte that cannot follow it, and one at the end of the text.
  EXPECT_EQ(clib::text::codepage_to_utf8("a\xCA\xF4\x81 b\xD0", "GBK"), "a属\x81 b\xD0");
  EXPECT_EQ(clib::text::codepage_to_utf8("\xD0", "GBK"), "\xD0");
}

// Long text is converted piece by piece without splitting a character or losing one.
TEST(CodePage, LongTextConvertsWhole) {
  std::string utf8, gbk;
  for (int i = 0; i < 5000; ++i) {
    utf8 += i % 1000 == 999 ? "\xF0\x9F\x98\x80" : "属a";
    gbk += i % 1000 == 999 ? "\xF0\x9F\x98\x80"
                           : "\xCA\xF4"
                             "a";
  }
  EXPECT_EQ(utf8_to_codepage(utf8, "GBK"), gbk);
}

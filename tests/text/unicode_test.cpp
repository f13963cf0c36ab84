/*
 * Checks the conversions between UTF-8, wide text and a named code page. Valid code points must
 * survive the trip through wide text unchanged, while malformed UTF-8 turns into U+FFFD.
 * Conversion to a code page follows another rule: what cannot be converted keeps its original
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/codepage.h"

namespace {

using clib::text::utf8_to_codepage;
using clib::text::utf8_to_wide;
using clib::text::wide_to_utf8;

TEST(Unicode, EveryCodePointRoundTripsThroughWideText) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are not valid code points and become U+FFFD when encoded, so they could not
    // round-trip.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // One wchar_t holds the whole code point, which needs a 32-bit wchar_t, as on Linux.
    std::wstring wide(1, static_cast<wchar_t>(c));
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
  // A malformed sequence yields one replacement, not one per byte: C0 80 gives a single U+FFFD.
  for (const Case& c : cases) EXPECT_EQ(utf8_to_wide(c.utf8), c.wide) << c.utf8;
  EXPECT_EQ(wide_to_utf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(wide_to_utf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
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

#include "text/conversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "frame/codepage.h"
#include "frame/console.h"
#include "support/scoped_env.h"

namespace {

// The UTF-8 of "ip属性": 8 bytes.
const std::string kIpPropertyUtf8 = "ip\xE5\xB1\x9E\xE6\x80\xA7";
// Its GBK form.
const std::string kIpPropertyGbk = "ip\xCA\xF4\xD0\xD4";

using clib::test::ScopedEnv;

// Switches the test process (never the library) to another locale for one test.
class ScopedLocale {
 public:
  // A null name only queries the locale. The answer is copied into old_ before the body changes
  // the locale, because a later setlocale call may overwrite the returned text.
  explicit ScopedLocale(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_;
};

// Takes a c__ buffer: its bytes up to and including `length` more bytes, then frees it.
std::string take(char* buffer, std::size_t length) {
  // The explicit length keeps zero bytes in the result, so terminators can be compared.
  std::string bytes(buffer, length);
  std::free(buffer);
  return bytes;
}

// Measures up to the first zero byte and keeps that byte; use take when more than one terminator
// is expected.
std::string take_terminated(char* buffer) {
  return take(buffer, std::strlen(buffer) + 1);
}

// "ip" takes 2 bytes and the two Chinese characters 3 each, which makes 8 before the terminator.
// The emoji covers the four-byte form.
TEST(WideToUtf8Buffer, IpPropertyGivesEightBytesAndATerminator) {
  EXPECT_EQ(take_terminated(c__WCHAR_Utf8(L"ip属性")), kIpPropertyUtf8 + '\0');
  EXPECT_EQ(take_terminated(c__WCHAR_Utf8(L"")), std::string(1, '\0'));
  EXPECT_EQ(take_terminated(c__WCHAR_Utf8(L"\U0001F600")),
            "\xF0\x9F\x98\x80" + std::string(1, '\0'));
}

// Null in gives null out here, while c__wchar_char and the others in the NullText test return an
// allocated empty buffer.
TEST(WideToUtf8Buffer, NullGivesNull) {
  EXPECT_EQ(c__WCHAR_Utf8(nullptr), nullptr);
}

TEST(WideStringToUtf8Buffer, TextIsFollowedByTwoZeroBytes) {
  clib::WideString inline_text = clib::WideString::from(L"ab");
  clib::WideString heap_text = clib::WideString::from(L"ip属性ip属性");
  ASSERT_TRUE(inline_text.is_inline());
  ASSERT_FALSE(heap_text.is_inline());
  EXPECT_EQ(take(c__unicode_UTF8(&inline_text), 4), std::string("ab\0\0", 4));
  EXPECT_EQ(take(c__unicode_UTF8(&heap_text), 18),
            kIpPropertyUtf8 + kIpPropertyUtf8 + std::string(2, '\0'));
  heap_text.release();
}

// The view's explicit length of 7 carries the embedded zero into the string; the units after it
// must not reach the output.
TEST(WideStringToUtf8Buffer, StopsAtTheFirstZeroUnit) {
  clib::WideString s = clib::WideString::from(std::wstring_view(L"ab\0cdef", 7));
  EXPECT_EQ(take(c__unicode_UTF8(&s), 4), std::string("ab\0\0", 4));
  s.release();
}

TEST(WideToAnsiBuffer, UsesTheAnsiCodePageSetting) {
  EXPECT_EQ(take_terminated(c__wchar_char(L"")), std::string(1, '\0'));
  EXPECT_EQ(take_terminated(c__wchar_char(L"ip属性")), kIpPropertyGbk + '\0');
  // The setting takes effect on the very next call, in the same process that has just produced
  // GBK.
  ScopedEnv utf8("CLIB_ANSI_ENCODING", "UTF-8");
  EXPECT_EQ(take_terminated(c__wchar_char(L"ip属性")), kIpPropertyUtf8 + '\0');
}

// The conversion runs twice, but the captured error text must hold the message a single time.
TEST(WideToAnsiBuffer, UnknownAnsiCodePageIsNamedOnceAndTheTextStaysUtf8) {
  ScopedEnv unknown("CLIB_ANSI_ENCODING", "NO-SUCH-ANSI-CODEPAGE");
  clib::console::Capture capture;
  EXPECT_EQ(take_terminated(c__wchar_char(L"ip属性")), kIpPropertyUtf8 + '\0');
  EXPECT_EQ(take_terminated(c__wchar_char(L"ip属性")), kIpPropertyUtf8 + '\0');
  EXPECT_EQ(capture.err(),
            "CLIB_ANSI_ENCODING: the code page \"NO-SUCH-ANSI-CODEPAGE\" is not known to this "
            "system; c__wchar_char returns UTF-8\n");
}

// GBK has no code for the emoji, so its four UTF-8 bytes stay between the converted neighbours.
// The expected literal is split before the b, which would otherwise be read as another hex digit
// of the escape.
TEST(WideToAnsiBuffer, CharacterOutsideTheCodePageKeepsItsUtf8Bytes) {
  EXPECT_EQ(take_terminated(c__wchar_char(L"a\U0001F600b")),
            "a\xF0\x9F\x98\x80"
            "b" +
                std::string(1, '\0'));
}

// c__wstring_UTF8 converts with the C runtime in the process's current locale. glibc's "C"
// locale is plain ASCII: units up to 0x7F convert and the first one above stops the
// conversion; the Windows runtime's default locale also takes 0x80 to 0xFF.
TEST(WideStringToLocaleBuffer, DefaultLocaleConvertsAsciiAndStopsAtTheFirstOtherUnit) {
  ScopedLocale c_locale("C");
  ASSERT_TRUE(c_locale.ok());
#ifdef _WIN32
  const std::string e_acute = "x\xE9y";
#else
  const std::string e_acute = "x";
#endif
  struct Case {
    const wchar_t* text;
    std::string expected;
  } cases[] = {{L"abc", "abc"},        {L"", ""},
               {L"ab属性cd", "ab"},    {L"属性", ""},
               {L"x\u00E9y", e_acute}, {L"a\U0001F600b", "a"},
               {L"\u0100", ""}};
  for (const Case& c : cases) {
    clib::WideString s = clib::WideString::from(c.text);
    EXPECT_EQ(take_terminated(c__wstring_UTF8(&s)), c.expected + '\0');
    s.release();
  }
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST(WideStringToLocaleBuffer, MultibyteLocaleWritesAtMostSizeBytes) {
  ScopedLocale utf8_locale("C.UTF-8");
  if (!utf8_locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale here";
  std::string before = std::setlocale(LC_ALL, nullptr);
  struct Case {
    const wchar_t* text;
    std::string expected;
  } cases[] = {
      {L"属性abcd", "\xE5\xB1\x9E\xE6\x80\xA7"},  // 6 units: both characters fit, 6 bytes
      {L"ab属性", "ab"},                          // 4 units: the first character would need 5
      {L"\u00E9\u00E9", "\xC3\xA9"},              // 2 units, 2 bytes
  };
  for (const Case& c : cases) {
    clib::WideString s = clib::WideString::from(c.text);
    EXPECT_EQ(take_terminated(c__wstring_UTF8(&s)), c.expected + '\0') << c.expected;
    s.release();
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

#ifdef _WIN32
// The Windows runtime's locale of a code page (".936"): its multibyte conversion, at most
// s.size() bytes, stopping before a surrogate it cannot convert alone.
TEST(WideStringToLocaleBuffer, CodePageLocaleWritesAtMostSizeBytes) {
  ScopedLocale chinese(".936");
  if (!chinese.ok()) GTEST_SKIP() << "no .936 locale in this runtime";
  std::string before = std::setlocale(LC_ALL, nullptr);
  struct Case {
    const wchar_t* text;
    std::string expected;
  } cases[] = {
      {L"属性abcd",
       "\xCA\xF4\xD0\xD4"
       "ab"},
      {L"ab属性", "ab\xCA\xF4"},
      {L"a\U0001F600bcd", "a"},
  };
  for (const Case& c : cases) {
    clib::WideString s = clib::WideString::from(c.text);
    EXPECT_EQ(take_terminated(c__wstring_UTF8(&s)), c.expected + '\0') << c.expected;
    s.release();
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}
#endif

// Wide text with surrogates through every export that takes it: a pair is one character
// (UTF-16) and a lone surrogate becomes U+FFFD; nothing is read past the text. The console
// and ANSI code pages (GBK) have no form for U+1F600, whose UTF-8 bytes stay.
TEST(Surrogates, EveryWideConversionHandlesPairsAndLoneOnes) {
  const bool utf16 = sizeof(wchar_t) == 2;
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string bad = "\xEF\xBF\xBD";
  std::wstring pair = L"a\U0001F600b";
  std::wstring lone_high = {L'a', static_cast<wchar_t>(0xD83D)};
  std::wstring lone_low = {static_cast<wchar_t>(0xDE00), L'b'};
  struct Case {
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {pair, "a" + smile + "b"},
      {lone_high, "a" + bad},
      {lone_low, bad + "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(take_terminated(c__WCHAR_Utf8(c.wide.c_str())), c.utf8 + '\0');
    clib::WideString record = clib::WideString::from(c.wide);
    EXPECT_EQ(take(c__unicode_UTF8(&record), c.utf8.size() + 2), c.utf8 + std::string(2, '\0'));
    record.release();
    // Neither code page holds U+1F600 or U+FFFD: their UTF-8 bytes stay.
    EXPECT_EQ(take_terminated(c__wchar_char(c.wide.c_str())), c.utf8 + '\0');
    clib::NarrowString out = clib::NarrowString::empty();
    wchar_string(c.wide.c_str(), &out);
    EXPECT_EQ(std::string(out.view()), c.utf8);
    out.release();
  }
  // A record's text that ends in a high surrogate, with a low one right after it in memory.
  std::wstring halves = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
  clib::WideString cut = clib::WideString::from(std::wstring_view(halves.data(), 1));
  EXPECT_EQ(take(c__unicode_UTF8(&cut), 5), bad + std::string(2, '\0'));
  cut.release();
  clib::NarrowString smiling = s__UTF8_unicode(("a" + smile + "属").c_str());
  EXPECT_EQ(std::string(smiling.view()), "a" + smile + "\xCA\xF4");
  smiling.release();
  EXPECT_EQ(take_terminated(c__WCHAR_Utf8(halves.c_str())), (utf16 ? smile : bad + bad) + '\0');
}

#ifdef _WIN32
// On Windows the unset settings follow the system: c__wchar_char the ANSI code page,
// wchar_string the console (OEM) code page, each as the system converts it. The message
// literals stay GBK whatever the system.
TEST(SystemCodePages, UnsetSettingsFollowTheSystemAndNumbersOverride) {
  ScopedEnv no_ansi("CLIB_ANSI_ENCODING", nullptr);
  ScopedEnv no_console("CLIB_CONSOLE_ENCODING", nullptr);
  const wchar_t* text = L"ip属性é";
  auto system = [&](UINT codepage) {
    char bytes[64];
    int n = WideCharToMultiByte(codepage, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    return std::string(bytes, n > 0 ? n - 1 : 0);
  };
  EXPECT_EQ(take_terminated(c__wchar_char(text)), system(CP_ACP) + '\0');
  clib::NarrowString out = clib::NarrowString::empty();
  wchar_string(text, &out);
  EXPECT_EQ(std::string(out.view()), system(CP_OEMCP));
  out.release();
  EXPECT_EQ(clib::console::literal("＝"), "\xA3\xBD");
  {
    ScopedEnv ansi("CLIB_ANSI_ENCODING", "1252");
    EXPECT_EQ(take_terminated(c__wchar_char(L"é€")), std::string("\xE9\x80") + '\0');
  }
  ScopedEnv console("CLIB_CONSOLE_ENCODING", "65001");
  wchar_string(L"ip属性", &out);
  EXPECT_EQ(std::string(out.view()), kIpPropertyUtf8);
  out.release();
}

// The host sets a setting through the system after CLIB is loaded (the C runtime's copy of
// the environment does not see it): CLIB reads it all the same.
TEST(SystemCodePages, SettingSetThroughTheSystemIsSeen) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"CLIB_ANSI_ENCODING", L"UTF-8"));
  std::string converted = take_terminated(c__wchar_char(L"ip属性"));
  SetEnvironmentVariableW(L"CLIB_ANSI_ENCODING", nullptr);
  EXPECT_EQ(converted, kIpPropertyUtf8 + '\0');
  // A value longer than a first read takes is read whole (here an unknown code page, named).
  const std::string long_name(300, 'X');
  ScopedEnv unknown("CLIB_ANSI_ENCODING", long_name);
  clib::console::Capture capture;
  std::free(c__wchar_char(L"x"));
  EXPECT_EQ(capture.err(), "CLIB_ANSI_ENCODING: the code page \"" + long_name +
                               "\" is not known to this system; c__wchar_char returns UTF-8\n");
}
#endif

TEST(WideToConsoleString, WritesTheConsoleCodePageIntoTheObject) {
  clib::NarrowString out = clib::NarrowString::from("old");
  wchar_string(L"ip属性", &out);
  EXPECT_EQ(std::string(out.view()), kIpPropertyGbk);
  // These 12 characters take 2 bytes each in GBK; the resulting 24 bytes exceed the inline
  // capacity of 15 and force a heap block. The earlier contents must be replaced, not extended.
  wchar_string(L"一个比较长的中文属性名字", &out);
  EXPECT_FALSE(out.is_inline());
  EXPECT_EQ(std::string(out.view()),
            clib::text::utf8_to_codepage("一个比较长的中文属性名字", "GBK"));
  out.release();
}

// A caller may hand over a zeroed record (capacity 0): short text goes inline without a heap
// block (the sanitizer run would report a leaked one), long text to the heap.
TEST(WideToConsoleString, ZeroedRecordTakesShortTextInlineAndLongTextOnTheHeap) {
  clib::NarrowString out;
  // Clears whatever the constructor set, so that the record starts with capacity 0.
  std::memset(static_cast<void*>(&out), 0, sizeof out);
  wchar_string(L"ip属性", &out);
  EXPECT_TRUE(out.is_inline());
  EXPECT_EQ(out.capacity_units, 15u);
  EXPECT_EQ(std::string(out.view()), kIpPropertyGbk);
  wchar_string(L"一个比较长的中文属性名字", &out);
  EXPECT_FALSE(out.is_inline());
  EXPECT_EQ(out.size(), 24u);
  // Short text reuses the heap block already there, so the capacity stays at 24 and release is
  // still needed.
  wchar_string(L"短", &out);
  EXPECT_EQ(out.capacity_units, 24u);
  EXPECT_EQ(std::string(out.view()), "\xB6\xCC");
  out.release();
}

// The long sample is 2 bytes for the full-width sign, 1 for the space and 8 times 2 for the rest,
// 19 in all. The short results fit inline, so only the long strings are released.
TEST(Utf8ToConsoleString, ConvertsToTheConsoleCodePage) {
  clib::NarrowString empty = s__UTF8_unicode("");
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_STREQ(empty.c_str(), "");
  clib::NarrowString name = s__UTF8_unicode(kIpPropertyUtf8.c_str());
  EXPECT_EQ(std::string(name.view()), kIpPropertyGbk);
  clib::NarrowString source = clib::NarrowString::from("＝ 长长长长长长长长");
  clib::NarrowString long_name = s__UTF8S_unicode(&source);
  EXPECT_EQ(std::string(long_name.view()).substr(0, 3), "\xA3\xBD ");
  EXPECT_EQ(long_name.size(), 19u);
  source.release();
  long_name.release();
}

TEST(Utf8ToConsoleString, FollowsTheConsoleEncodingSetting) {
  ScopedEnv utf8("CLIB_CONSOLE_ENCODING", "UTF-8");
  clib::NarrowString name = s__UTF8_unicode(kIpPropertyUtf8.c_str());
  EXPECT_EQ(std::string(name.view()), kIpPropertyUtf8);
}

// Each function must report null and still hand back a usable result: buffers keep their one or
// two terminators and wchar_string leaves its target as it was. The messages are compared as one
// text, so their order follows the calls above.
TEST(NullText, IsReportedAndGivesAnEmptyResult) {
  clib::console::Capture capture;
  EXPECT_EQ(take(c__wchar_char(nullptr), 1), std::string(1, '\0'));
  EXPECT_EQ(take(c__unicode_UTF8(nullptr), 2), std::string(2, '\0'));
  EXPECT_EQ(take(c__wstring_UTF8(nullptr), 1), std::string(1, '\0'));
  EXPECT_EQ(s__UTF8_unicode(nullptr).size(), 0u);
  EXPECT_EQ(s__UTF8S_unicode(nullptr).size(), 0u);
  clib::NarrowString kept = clib::NarrowString::from("kept");
  wchar_string(nullptr, &kept);
  wchar_string(L"x", nullptr);
  EXPECT_EQ(std::string(kept.view()), "kept");
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(),
            "c__wchar_char: text is null\n"
            "c__unicode_UTF8: string is null\n"
            "c__wstring_UTF8: string is null\n"
            "s__UTF8_unicode: text is null\n"
            "s__UTF8S_unicode: string is null\n"
            "wchar_string: text is null\n"
            "wchar_string: string is null\n");
}

}  // namespace

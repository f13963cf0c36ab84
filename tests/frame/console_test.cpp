// The console's bytes, pinned as raw GBK so the encoder is checked independently of itself.
#include "frame/console.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace clib::console {
namespace {

using test::ScopedEnv;

// ASCII text and the printf conversions keep their single bytes in GBK, so a format string still
// works after it has been converted.
TEST(Console, LiteralsAreWrittenInGbk) {
  struct Case {
    const char* utf8;
    std::string gbk;
  } cases[] = {
      {"＝", "\xA3\xBD"},
      {"－", "\xA3\xAD"},
      {"c＝%s\n", "c\xA3\xBD%s\n"},
      {"!!!!! vector 越界  size()= %d  _Pos=  %d    \n",
       "!!!!! vector \xD4\xBD\xBD\xE7  size()= %d  _Pos=  %d    \n"},
      {" c文件夹路径= %s \n", " c\xCE\xC4\xBC\xFE\xBC\xD0\xC2\xB7\xBE\xB6= %s \n"},
      {"vector 是 : struct 卍Vector", "vector \xCA\xC7 : struct \x85\x64Vector"},
  };
  for (const Case& c : cases) EXPECT_EQ(literal(c.utf8), c.gbk) << c.utf8;
}

// Only the format is converted. The argument goes out with the bytes it came with, so one line can
// hold both encodings.
TEST(Console, ChineseNameThroughPercentSStaysUtf8BetweenGbkText) {
  Capture capture;
  print("场景物名=  %s\n", "立方体");
  EXPECT_EQ(capture.out(), "\xB3\xA1\xBE\xB0\xCE\xEF\xC3\xFB=  立方体\n");
  EXPECT_EQ(capture.err(), "");
}

TEST(Console, ChannelsKeepTheirLineEndsAndStreams) {
  Capture capture;
  print("i计＝%d", 2);
  // The two line functions end the line themselves, while print and error write only the line ends
  // in their format; that is why the first output runs straight into this one. The wide argument
  // is converted to GBK, unlike a %s argument.
  narrow_line("vector 是 : %s", "int");
  wide_line("要找的字=", L"ip属性");
  error("警告 %d\n", 7);
  assertion_failed("CLIB_prop", 12, "IDP_AddToGroup", "group->type == IDP_GROUP");
  EXPECT_EQ(capture.out(),
            "i\xBC\xC6\xA3\xBD"
            "2"
            "vector \xCA\xC7 : int\n"
            "\xD2\xAA\xD5\xD2\xB5\xC4\xD7\xD6=ip\xCA\xF4\xD0\xD4\n");
  EXPECT_EQ(capture.err(),
            "\xBE\xAF\xB8\xE6 7\n"
            "BLI_assert failed: CLIB_prop:12, IDP_AddToGroup(), at 'group->type == IDP_GROUP'\n");
}

// The bytes that reach the process's real standard output, standard output being a file in
// text mode as a console is: the Windows C runtime ends each line in CR LF there, as every
// Windows program's output does; the bytes before the line ends are the same everywhere.
TEST(Console, RealStandardOutputGetsTheSameBytesWithThePlatformsLineEnds) {
#ifdef _WIN32
  const std::string eol = "\r\n";
#else
  const std::string eol = "\n";
#endif
  test::TempDir dir;
  const std::string path = dir.file("stdout.txt");
  std::fflush(stdout);
  const int saved = dup(fileno(stdout));
  ASSERT_GE(saved, 0);
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  ASSERT_GE(dup2(fileno(file), fileno(stdout)), 0);
  const std::string locale_before = std::setlocale(LC_ALL, nullptr);
  print("c＝%s\n", "名");
  narrow_line("vector 是 : %s", "int");
  wide_line("要找的字=", L"ip属性");
  const std::string locale_after = std::setlocale(LC_ALL, nullptr);
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
  std::fclose(file);
  EXPECT_EQ(test::read_file(path), "c\xA3\xBD名" + eol + "vector \xCA\xC7 : int" + eol +
                                       "\xD2\xAA\xD5\xD2\xB5\xC4\xD7\xD6=ip\xCA\xF4\xD0\xD4" + eol);
  EXPECT_EQ(locale_after, locale_before);
}

// The emoji keeps its four UTF-8 bytes while the characters on both sides of it are still
// converted.
TEST(Console, TextTheCodePageCannotHoldStaysUtf8) {
  Capture capture;
  print("表情😀＝%d\n", 1);
  EXPECT_EQ(capture.out(),
            "\xB1\xED\xC7\xE9\xF0\x9F\x98\x80\xA3\xBD"
            "1\n");
}

TEST(Console, UnknownEncodingLeavesTextUnconverted) {
  // The warning comes once per value, so no other test in this process may use this name first, or
  // the expected message would already be spent.
  ScopedEnv encoding("CLIB_CONSOLE_ENCODING", "NO-SUCH-CODEPAGE");
  Capture capture;
  print("c＝%s\n", "名");
  wide_line("要找的字=", L"属性");
  print("又＝%d\n", 2);
  EXPECT_EQ(capture.out(), "c＝名\n要找的字=属性\n又＝2\n");
  // Said once for this value in the process, however many lines follow.
  EXPECT_EQ(capture.err(),
            "CLIB_CONSOLE_ENCODING: the code page \"NO-SUCH-CODEPAGE\" is not known to this "
            "system; console text stays in UTF-8\n");
}

// The name is long enough to overrun a small fixed buffer, and the text after it shows that the
// end arrives too.
TEST(Console, LongMessagesAreNotCut) {
  Capture capture;
  std::string name(2000, 'n');
  print("长 %s 尾\n", name.c_str());
  EXPECT_EQ(capture.out(), "\xB3\xA4 " + name + " \xCE\xB2\n");
}

}  // namespace
}  // namespace clib::console

/*
 * Checks that append_line adds its bytes and a CR LF to the file named by CLIB_DEBUG_LOG, which
 * may change between calls, and that a missing or unusable path costs the caller nothing but the
 * line.
 */
#include "frame/debug_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "frame/console.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace clib::debug_log {
namespace {

using test::ScopedEnv;
using test::TempDir;

// The line mixes UTF-8 and GBK bytes, and both must reach the file as they are, after the text
// already there.
TEST(DebugLog, AppendsCrLfLinesInOrderWithoutTruncating) {
  TempDir dir;
  std::string path = dir.file("debug_CLIB.txt");
  test::write_file(path, "earlier\n");
  ScopedEnv log("CLIB_DEBUG_LOG", path);
  append_line("节点  \xCA\xF4\xD0\xD4->ip开始");
  append_line("second");
  EXPECT_EQ(test::read_file(path), "earlier\n节点  \xCA\xF4\xD0\xD4->ip开始\r\nsecond\r\n");
}

TEST(DebugLog, WithoutAPathNoFileIsWritten) {
  TempDir dir;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // An empty working directory would show a file created under some relative default name.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  {
    ScopedEnv log("CLIB_DEBUG_LOG", nullptr);
    append_line("nowhere");
  }
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(dir.entries().empty());
}

// A log that cannot be written is named once per path on standard error; nothing else changes.
TEST(DebugLog, UnwritablePathIsReportedOnceAndSkipped) {
  TempDir dir;
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.file("missing/folder/log.txt"), "No such file or directory"},
      {dir.path(), "Is a directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScopedEnv log("CLIB_DEBUG_LOG", c.path);
    console::Capture capture;
    append_line("lost");
    append_line("lost again");
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "CLIB_DEBUG_LOG: the debug log \"" + c.path +
                                 "\" cannot be written (" + c.reason +
                                 "); its lines are dropped\n");
  }
  // The missing folders of the first case must not have been created on the way.
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace clib::debug_log

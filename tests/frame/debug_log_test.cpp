#include "frame/debug_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "frame/console.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace clib::debug_log {
namespace {

using test::ScopedEnv;
using test::TempDir;
namespace fs = std::filesystem;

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

struct Unwritable {
  std::string path;
  std::string reason;
};

// A log that cannot be written is named once per path on standard error; nothing else changes.
void expect_reported_once(const Unwritable& c) {
  SCOPED_TRACE(c.path);
  ScopedEnv log("CLIB_DEBUG_LOG", c.path);
  console::Capture capture;
  append_line("lost");
  append_line("lost again");
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "CLIB_DEBUG_LOG: the debug log \"" + c.path + "\" cannot be written (" +
                               c.reason + "); its lines are dropped\n");
}

#ifndef _WIN32
TEST(DebugLog, WithoutAPathNoFileIsWritten) {
  TempDir dir;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  {
    ScopedEnv log("CLIB_DEBUG_LOG", nullptr);
    append_line("nowhere");
  }
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(dir.entries().empty());
}

TEST(DebugLog, UnwritablePathIsReportedOnceAndSkipped) {
  TempDir dir;
  const Unwritable cases[] = {
      {dir.file("missing/folder/log.txt"), "No such file or directory"},
      {dir.path(), "Is a directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const Unwritable& c : cases) expect_reported_once(c);
  EXPECT_TRUE(dir.entries().empty());
}
#else
// Sets a variable through the system, in UTF-16, for the life of the object.
class ScopedWideEnv {
 public:
  ScopedWideEnv(const wchar_t* name, const wchar_t* value) : name_(name) {
    SetEnvironmentVariableW(name, value);
  }
  ~ScopedWideEnv() { SetEnvironmentVariableW(name_, nullptr); }
  ScopedWideEnv(const ScopedWideEnv&) = delete;
  ScopedWideEnv& operator=(const ScopedWideEnv&) = delete;

 private:
  const wchar_t* name_;
};

// A file held open by another process (here another handle) that shares it for reading only.
class HeldFile {
 public:
  HeldFile(const std::string& path, DWORD share) {
    handle_ = CreateFileW(fs::path(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(DebugLog, UnwritablePathIsReportedOnceAndSkipped) {
  TempDir dir;
  const std::string locked = dir.file("locked.txt");
  HeldFile lock(locked, FILE_SHARE_READ);
  ASSERT_TRUE(lock.held());
  const Unwritable cases[] = {
      {dir.file("missing/folder/log.txt"), "No such file or directory"},
      {dir.path(), "Permission denied"},
      {locked, "Permission denied"},
  };
  for (const Unwritable& c : cases) expect_reported_once(c);
}

// The log is opened shared for reading and writing: a reader or another writer holding it
// open does not lose CLIB its line.
TEST(DebugLog, FileHeldOpenByAnotherWriterStillGetsTheLine) {
  TempDir dir;
  const std::string path = dir.file("debug_CLIB.txt");
  ScopedEnv log("CLIB_DEBUG_LOG", path);
  {
    HeldFile other(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(other.held());
    console::Capture capture;
    append_line("while held");
    EXPECT_EQ(capture.err(), "");
  }
  EXPECT_EQ(test::read_file(path), "while held\r\n");
}

// A path with Chinese characters reaches the system as UTF-16 (the ANSI code page plays no
// part).
TEST(DebugLog, NonAsciiPathIsOpenedAsUtf16) {
  TempDir dir;
  const fs::path folder = (fs::path(dir.path()) / L"日志 Ж").make_preferred();
  std::error_code error;
  ASSERT_TRUE(fs::create_directory(folder, error))
      << error.message() << "; under Wine, names with Chinese characters need a zh_CN.UTF-8 locale";
  const fs::path file = folder / L"调试.txt";
  ScopedEnv no_narrow("CLIB_DEBUG_LOG", nullptr);
  ScopedWideEnv log(L"CLIB_DEBUG_LOG", file.c_str());
  console::Capture capture;
  append_line("ip\xCA\xF4\xD0\xD4");
  EXPECT_EQ(capture.err(), "");
  std::FILE* in = _wfopen(file.c_str(), L"rb");
  ASSERT_NE(in, nullptr);
  char bytes[64];
  std::size_t got = std::fread(bytes, 1, sizeof bytes, in);
  std::fclose(in);
  EXPECT_EQ(std::string(bytes, got), "ip\xCA\xF4\xD0\xD4\r\n");
}

// Without CLIB_DEBUG_LOG the log is "B:\debug_CLIB.txt". Most machines have no drive B:; the
// line is then dropped without a word. Where B: exists (the Wine runner of the suite links it
// to a folder of the build tree) the line is appended there; other tests may append to the
// same file at the same time.
TEST(DebugLog, DefaultPathIsOnDriveBAndSilentWithoutIt) {
  ScopedEnv no_log("CLIB_DEBUG_LOG", nullptr);
  const bool drive_b = GetDriveTypeW(L"B:\\") > DRIVE_NO_ROOT_DIR;
  const std::string line =
      "default " + std::to_string(GetCurrentProcessId()) + " " + std::to_string(GetTickCount64());
  console::Capture capture;
  append_line(line);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
  std::error_code error;
  if (!drive_b) {
    EXPECT_FALSE(fs::exists(L"B:\\debug_CLIB.txt", error));
    GTEST_SKIP() << "no drive B: here; the line was dropped without a message";
  }
  const std::string log = test::read_file("B:\\debug_CLIB.txt");
  EXPECT_NE(log.find(line + "\r\n"), std::string::npos);
}
#endif

}  // namespace
}  // namespace clib::debug_log

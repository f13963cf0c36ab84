// Loading CLIB.dll with LoadLibrary and releasing it with FreeLibrary, without calling
// anything, prints nothing and creates no file, with the debug log configured or left at its
// default. The DLL shares the test program's C runtime, so its output goes to the standard
// streams captured here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace clib::test {
namespace {

// The standard output and error of the process go to a file while the object lives.
class CapturedStreams {
 public:
  explicit CapturedStreams(const std::string& path) {
    std::fflush(stdout);
    std::fflush(stderr);
    saved_output_ = _dup(1);
    saved_error_ = _dup(2);
    int file =
        _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file >= 0) {
      _dup2(file, 1);
      _dup2(file, 2);
      _close(file);
    }
  }
  ~CapturedStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    _dup2(saved_output_, 1);
    _dup2(saved_error_, 2);
    _close(saved_output_);
    _close(saved_error_);
  }
  CapturedStreams(const CapturedStreams&) = delete;
  CapturedStreams& operator=(const CapturedStreams&) = delete;

 private:
  int saved_output_ = -1;
  int saved_error_ = -1;
};

std::wstring full_path(const std::filesystem::path& path) {
  wchar_t buffer[MAX_PATH * 4];
  DWORD units = GetFullPathNameW(path.wstring().c_str(), MAX_PATH * 4, buffer, nullptr);
  return units == 0 || units >= MAX_PATH * 4 ? path.wstring() : std::wstring(buffer, units);
}

struct LoadCase {
  const char* name;
  bool log_in_folder;  // CLIB_DEBUG_LOG names a file in the working folder; else unset
};

class LoadUnload : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadUnload, PrintsNothingAndCreatesNoFile) {
  TempDir dir, capture_dir;
  std::wstring library = full_path(CLIB_LIBRARY_PATH);
  std::string capture = capture_dir.file("streams.txt");
  std::filesystem::path previous = std::filesystem::current_path();
  ScopedEnv log("CLIB_DEBUG_LOG",
                GetParam().log_in_folder ? dir.file("debug_CLIB.txt").c_str() : nullptr);
  // The default log's path, on a drive B: where the machine has one (the Wine runner maps it).
  const std::filesystem::path default_log = "B:\\debug_CLIB.txt";
  std::error_code ignored;
  const bool default_log_existed = std::filesystem::exists(default_log, ignored);
  bool loaded = false, found = false, released = false;
  {
    std::filesystem::current_path(dir.path());
    CapturedStreams streams(capture);
    HMODULE module = LoadLibraryW(library.c_str());
    loaded = module != nullptr;
    if (loaded) {
      // Exports are found by their UTF-8 names, as the add-on's ctypes asks for them.
      found = GetProcAddress(module, "c__WCHAR_Utf8") != nullptr &&
              GetProcAddress(module, "vΔ求面法线LIB") != nullptr;
      released = FreeLibrary(module) != 0;
    }
  }
  std::filesystem::current_path(previous);
  ASSERT_TRUE(loaded) << "LoadLibraryW failed with error " << GetLastError();
  EXPECT_TRUE(found);
  EXPECT_TRUE(released);
  EXPECT_EQ(read_file(capture), "");
  EXPECT_TRUE(dir.entries().empty());
  if (!default_log_existed) {
    EXPECT_FALSE(std::filesystem::exists(default_log, ignored));
  }
}

const LoadCase kLoadCases[] = {
    {"LogConfigured", true},
    {"LogAtItsDefault", false},
};

INSTANTIATE_TEST_SUITE_P(Settings, LoadUnload, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clib::test

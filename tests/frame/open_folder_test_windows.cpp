// OPEN_FLODER on Windows: the shell's "open" verb on the path. A file type registered for the
// test opens with a stand-in program that records the arguments the shell gave it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "frame/console.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern "C" std::intptr_t OPEN_FLODER(const char* path);

namespace clib {
namespace {

namespace fs = std::filesystem;

const std::string kPathLine = " c\xCE\xC4\xBC\xFE\xBC\xD0\xC2\xB7\xBE\xB6= ";

std::string utf8_of(const fs::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The build gives the probe's Unix path; Wine shows the Unix root as drive Z:.
std::wstring probe_program() {
  std::string path = CLIB_SHELL_PROBE_PATH;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  return fs::u8path(path).make_preferred().wstring();
}

// File types are registered for the user (HKCU\Software\Classes, which Windows reads) and
// in HKEY_CLASSES_ROOT (which Wine 8 reads); where one of them refuses, the other serves.
const HKEY kClassRoots[] = {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT};

std::wstring class_key(HKEY root, const std::wstring& key) {
  return root == HKEY_CURRENT_USER ? L"Software\\Classes\\" + key : key;
}

bool set_default_value(const std::wstring& key, const std::wstring& value) {
  bool set = false;
  for (HKEY root : kClassRoots) {
    HKEY handle;
    if (RegCreateKeyExW(root, class_key(root, key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
      continue;
    set |=
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(handle);
  }
  return set;
}

// The file type is the test process's own: tests of other processes register theirs at the
// same time.
class OpenFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(set_default_value(extension_, file_type_));
    ASSERT_TRUE(set_default_value(file_type_ + L"\\shell\\open\\command",
                                  L"\"" + probe_program() + L"\" \"%1\""));
  }
  void TearDown() override {
    for (HKEY root : kClassRoots) {
      RegDeleteTreeW(root, class_key(root, file_type_).c_str());
      RegDeleteTreeW(root, class_key(root, extension_).c_str());
    }
  }

  fs::path document_in(const fs::path& folder) const {
    return folder / (L"doc & more" + extension_);
  }

  // What the probe recorded, waiting up to ten seconds for it.
  std::string wait_for_record() {
    for (int i = 0; i < 1000 && !fs::exists(record_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return test::read_file(record_.string());
  }

  const std::wstring process_ = std::to_wstring(GetCurrentProcessId());
  const std::wstring extension_ = L".clibprobe" + process_;
  const std::wstring file_type_ = L"CLIB.probe" + process_;
  test::TempDir dir_;
  fs::path record_ = (fs::path(dir_.path()) / "record.txt").make_preferred();
  test::ScopedEnv record_setting_{"CLIB_PROBE_RECORD", utf8_of(record_)};
};

// The path reaches the shell as the one file to open, never inside a command line of CLIB's:
// spaces, quotes, the command separators of cmd.exe and Chinese characters (UTF-8 turned into
// UTF-16) all arrive as one argument, unchanged.
TEST_F(OpenFolder, PathReachesTheProgramAsOneArgumentAndTheShellsValueIsReturned) {
  const char* names[] = {
      "plain",
      "spaces & ampersand 'quote' (x) ^ caret %",
      "中文 文件夹 Ж; comma, equals=",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    fs::path folder = (fs::path(dir_.path()) / fs::u8path(name)).make_preferred();
    std::error_code error;
    if (!fs::create_directory(folder, error)) {
      ADD_FAILURE() << "cannot create the folder (" << error.message()
                    << "); under Wine, names with Chinese characters need a zh_CN.UTF-8 locale";
      continue;
    }
    fs::path document = document_in(folder);
    std::ofstream{document};
    ASSERT_TRUE(fs::exists(document));
    const std::string path = utf8_of(document);
    std::error_code ignored;
    fs::remove(record_, ignored);
    console::Capture capture;
    EXPECT_GT(OPEN_FLODER(path.c_str()), 32);
    EXPECT_EQ(capture.out(), kPathLine + path + " \n");
    EXPECT_EQ(wait_for_record(), "arg " + path + "\n");
  }
}

// A path that does not exist: the shell's failure value (32 or below) after the line.
TEST_F(OpenFolder, MissingPathPrintsTheLineAndGivesTheShellsFailure) {
  const std::string missing =
      utf8_of(document_in((fs::path(dir_.path()) / "no such folder").make_preferred()));
  console::Capture capture;
  std::intptr_t result = OPEN_FLODER(missing.c_str());
  EXPECT_LE(result, 32);
  EXPECT_GE(result, 0);
  EXPECT_EQ(capture.out(), kPathLine + missing + " \n");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(record_));
}

}  // namespace
}  // namespace clib

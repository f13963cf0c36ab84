// OPEN_FLODER with the opener set to a small script that records the argument it received.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "frame/console.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern "C" std::intptr_t OPEN_FLODER(const char* path);

namespace clib {
namespace {

using test::ScopedEnv;
using test::TempDir;

class OpenFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    opener_ = dir_.file("opener.sh");
    received_ = dir_.file("received");
    // The script writes to a temporary name beside itself and renames it, so once the received
    // file exists it already holds the whole argument. printf '%s' adds no newline, which lets the
    // tests compare the content exactly.
    test::write_file(opener_, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                                  received_ + "\"\n");
    // Without the execute bit the script could not be started as a program.
    chmod(opener_.c_str(), 0755);
  }

  // The argument the opener received, waiting up to five seconds for it.
  std::string wait_for_argument() {
    // 500 polls of 10 ms each; the opener runs as a separate process and may finish after
    // OPEN_FLODER has returned.
    for (int i = 0; i < 500 && !std::filesystem::exists(received_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return test::read_file(received_);
  }

  TempDir dir_;
  std::string opener_;
  std::string received_;
};

TEST_F(OpenFolder, PrintsThePathThenHandsItToTheOpenerAsOneArgument) {
  // A shell that parsed this name would split it at the spaces, run what follows the semicolon or
  // expand $HOME. The script records only $1, so a split path would arrive cut short.
  std::string path = dir_.file("a folder with \"quotes\"; rm -rf ~ 'x' $HOME");
  ASSERT_TRUE(std::filesystem::create_directory(path));
  ScopedEnv opener("CLIB_OPENER", opener_);
  console::Capture capture;
  EXPECT_GT(OPEN_FLODER(path.c_str()), 32);
  EXPECT_EQ(capture.out(), " c\xCE\xC4\xBC\xFE\xBC\xD0\xC2\xB7\xBE\xB6= " + path + " \n");
  EXPECT_EQ(wait_for_argument(), path);
}

TEST_F(OpenFolder, RelativePathLikeAnOptionReachesTheOpenerAsAPath) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("-rf")));
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  ScopedEnv opener("CLIB_OPENER", opener_);
  console::Capture capture;
  std::intptr_t result = OPEN_FLODER("-rf");
  // Restored before the checks, so the working directory is no longer inside the temporary folder
  // when the fixture removes it.
  std::filesystem::current_path(previous);
  EXPECT_GT(result, 32);
  EXPECT_EQ(capture.out(), " c\xCE\xC4\xBC\xFE\xBC\xD0\xC2\xB7\xBE\xB6= -rf \n");
  // The leading "./" keeps an opener from reading the name as an option, while the printed line
  // shows the path as given.
  EXPECT_EQ(wait_for_argument(), "./-rf");
}

TEST_F(OpenFolder, MissingPathReturnsTwoAndRunsNothing) {
  ScopedEnv opener("CLIB_OPENER", opener_);
  console::Capture capture;
  std::string missing = dir_.file("no such folder");
  EXPECT_EQ(OPEN_FLODER(missing.c_str()), 2);
  EXPECT_EQ(capture.out(), " c\xCE\xC4\xBC\xFE\xBC\xD0\xC2\xB7\xBE\xB6= " + missing + " \n");
  // Leaves time for an opener started by mistake to write its record before the check that none
  // exists.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(received_));
}

TEST_F(OpenFolder, OpenerThatCannotStartIsAFailure) {
  ScopedEnv opener("CLIB_OPENER", dir_.file("no-such-opener"));
  console::Capture capture;
  // The folder exists here, so the failure value comes from the opener and not from a missing
  // path.
  EXPECT_LE(OPEN_FLODER(dir_.path().c_str()), 32);
}

}  // namespace
}  // namespace clib

// The opener starts as a clean process: standard input, output and error on /dev/null, none
// of the host's other descriptors, and a session of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/console.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern "C" std::intptr_t OPEN_FLODER(const char* path);

namespace {

using clib::test::ScopedEnv;

struct ProbeRecord {
  std::vector<std::string> descriptors;  // "<fd> <target>"
  int pid = 0, sid = 0, pgid = 0;
  std::string path;
};

ProbeRecord read_record(const std::string& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ProbeRecord record;
  std::istringstream lines(clib::test::read_file(file));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "fd") {
      record.descriptors.push_back(line.substr(3));
    } else if (word == "pid") {
      std::string s;
      words >> record.pid >> s >> record.sid >> s >> record.pgid;
    } else if (word == "path") {
      record.path = line.substr(5);
    }
  }
  return record;
}

TEST(CleanOpener, StartsWithOnlyStandardDescriptorsOnDevNullInASessionOfItsOwn) {
  clib::test::TempDir dir;
  // What a host holds open: a private file and a listening socket, both inherited by
  // default (no close-on-exec).
  std::string secret = dir.file("private");
  clib::test::write_file(secret, "not for the opener");
  int file = open(secret.c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  int high = fcntl(file, F_DUPFD, 200);  // far above the others
  ASSERT_GE(high, 200);

  std::string record_file = dir.file("record");
  ScopedEnv opener("CLIB_OPENER", CLIB_OPENER_PROBE_PATH);
  ScopedEnv record_setting("CLIB_PROBE_RECORD", record_file);
  clib::console::Capture capture;
  EXPECT_GT(OPEN_FLODER(dir.path().c_str()), 32);
  ProbeRecord record = read_record(record_file);
  close(file);
  close(listener);
  close(high);

  EXPECT_EQ(record.path, dir.path());
  EXPECT_EQ(record.descriptors,
            (std::vector<std::string>{"0 /dev/null", "1 /dev/null", "2 /dev/null"}));
  EXPECT_EQ(record.sid, record.pid);  // the leader of a new session and process group
  EXPECT_EQ(record.pgid, record.pid);
  EXPECT_NE(record.sid, getsid(0));
  EXPECT_EQ(capture.err(), "");
}

TEST(CleanOpener, AMissingOpenerIsOneLineOnStandardErrorAndAFailure) {
  clib::test::TempDir dir;
  std::string missing = dir.file("no-such-opener");
  ScopedEnv opener("CLIB_OPENER", missing);
  for (int call = 0; call < 2; ++call) {  // every call that cannot start it says so
    clib::console::Capture capture;
    EXPECT_LE(OPEN_FLODER(dir.path().c_str()), 32);
    EXPECT_EQ(capture.err(), "OPEN_FLODER: the opener \"" + missing +
                                 "\" could not be started (No such file or directory); set "
                                 "CLIB_OPENER\n");
  }
}

}  // namespace

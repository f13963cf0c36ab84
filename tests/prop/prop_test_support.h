// What the property tests share: expected console bytes and a debug log of their own.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/console_bytes.h"

namespace clib::test {

// Points the library's debug log at a fresh temporary file while alive.
class DebugLogFile {
 public:
  DebugLogFile() {
    char pattern[] = "/tmp/clib_prop_log_XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path_ = pattern;
    setenv("CLIB_DEBUG_LOG", path_.c_str(), 1);
  }
  ~DebugLogFile() {
    unsetenv("CLIB_DEBUG_LOG");
    std::remove(path_.c_str());
  }
  DebugLogFile(const DebugLogFile&) = delete;
  DebugLogFile& operator=(const DebugLogFile&) = delete;

  std::string contents() const {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

 private:
  std::string path_;
};

}  // namespace clib::test

// What the property tests share: expected console bytes and a debug log of their own.
#pragma once

#include <string>

#include "support/console_bytes.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace clib::test {

// Points the library's debug log at a file of a fresh directory while alive.
class DebugLogFile {
 public:
  // What the library has appended so far (empty before the first line).
  std::string contents() const { return read_file(path_); }

 private:
  TempDir dir_;
  std::string path_ = dir_.file("debug_CLIB.txt");
  ScopedEnv setting_{"CLIB_DEBUG_LOG", path_};
};

}  // namespace clib::test

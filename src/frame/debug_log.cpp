#include "frame/debug_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/console.h"
#include "frame/settings.h"

namespace clib::debug_log {
namespace {

void report_unwritable(const std::string& path, int error) {
  console::error_once("CLIB_DEBUG_LOG=" + path,
                      "CLIB_DEBUG_LOG: the debug log \"" + path + "\" cannot be written (" +
                          std::strerror(error) + "); its lines are dropped\n");
}

}  // namespace

void append_line(std::string_view bytes) {
  std::string path = settings::debug_log_path();
  if (path.empty()) return;
  // Binary mode with an explicit CR LF: the same bytes as a Windows text-mode line end, on
  // every platform.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    report_unwritable(path, errno);
    return;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                 std::fputs("\r\n", file) >= 0;
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) report_unwritable(path, error);
}

}  // namespace clib::debug_log

#include <cerrno>
#include <cstdio>

#include "frame/debug_log_file.h"

namespace clib::debug_log {

bool append_to_file(const std::string& path, std::string_view bytes, int& error) {
  // Binary mode with an explicit CR LF: the bytes of a Windows text-mode line end.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    error = errno;
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                 std::fputs("\r\n", file) >= 0;
  error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  return written;
}

}  // namespace clib::debug_log

// Windows: the path is opened as UTF-16, in text mode (the line end "\n" is written as CR LF)
// and shared for reading and writing with other processes.
#include <share.h>

#include <cerrno>
#include <cstdio>

#include "frame/codepage.h"
#include "frame/debug_log_file.h"

namespace clib::debug_log {

bool append_to_file(const std::string& path, std::string_view bytes, int& error) {
  std::wstring wide_path = text::utf8_to_wide(path);
  std::FILE* file = _wfsopen(wide_path.c_str(), L"at", _SH_DENYNO);
  if (file == nullptr) {
    error = errno;
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                 std::fputc('\n', file) != EOF;
  error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  return written;
}

}  // namespace clib::debug_log

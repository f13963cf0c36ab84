#include "frame/debug_log.h"

#include <cstdio>
#include <string>

#include "frame/settings.h"

namespace clib::debug_log {

void append_line(std::string_view bytes) {
  std::string path = settings::debug_log_path();
  if (path.empty()) return;
  // Binary mode with an explicit CR LF: the same bytes as a Windows text-mode line end, on
  // every platform.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fputs("\r\n", file);
  std::fclose(file);
}

}  // namespace clib::debug_log

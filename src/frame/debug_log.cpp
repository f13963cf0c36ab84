#include "frame/debug_log.h"

#include <cstdio>
#include <string>

#include "frame/settings.h"

namespace clib::debug_log {

void append_line(std::string_view bytes) {
  std::string path = settings::debug_log_path();
  if (path.empty()) return;
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fputc('\n', file);
  std::fclose(file);
}

}  // namespace clib::debug_log

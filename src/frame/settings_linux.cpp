#include "frame/settings.h"

#include <cstdlib>

namespace clib::settings {
namespace {

std::string read(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return (value != nullptr && value[0] != '\0') ? value : fallback;
}

}  // namespace

std::string console_encoding() {
  return read("CLIB_CONSOLE_ENCODING", "GBK");
}

std::string ansi_encoding() {
  return read("CLIB_ANSI_ENCODING", "GBK");
}

std::string debug_log_path() {
#ifdef _WIN32
  return read("CLIB_DEBUG_LOG", "B:\\debug_CLIB.txt");
#else
  return read("CLIB_DEBUG_LOG", "");
#endif
}

std::string opener() {
#ifdef __APPLE__
  return read("CLIB_OPENER", "open");
#else
  return read("CLIB_OPENER", "xdg-open");
#endif
}

}  // namespace clib::settings

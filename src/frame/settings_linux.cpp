// Linux (and other POSIX systems): the C library's environment; GBK stands in for the
// Chinese Windows console and ANSI code pages CLIB was made for.
#include <cstdlib>

#include "frame/settings_system.h"

namespace clib::settings::system {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

std::string console_codepage() {
  return "GBK";
}

std::string ansi_codepage() {
  return "GBK";
}

std::string default_debug_log_path() {
  return {};
}

std::string default_opener() {
#ifdef __APPLE__
  return "open";
#else
  return "xdg-open";
#endif
}

}  // namespace clib::settings::system

/*
 * Answers a setting from its environment variable, read through the platform's variable(), and
 * falls back to a fixed value or the platform's default when that gives nothing.
 */
#include "frame/settings.h"

#include "frame/settings_system.h"

namespace clib::settings {

// Shares its variable with console_encoding, so setting it changes both; only the fallbacks
// differ.
std::string message_encoding() {
  return system::variable("CLIB_CONSOLE_ENCODING").value_or("GBK");
}

std::string console_encoding() {
  if (auto chosen = system::variable("CLIB_CONSOLE_ENCODING")) return *chosen;
  return system::console_codepage();
}

std::string ansi_encoding() {
  if (auto chosen = system::variable("CLIB_ANSI_ENCODING")) return *chosen;
  return system::ansi_codepage();
}

std::string debug_log_path() {
  return system::variable("CLIB_DEBUG_LOG").value_or("");
}

std::string default_debug_log_path() {
  return system::default_debug_log_path();
}

std::string opener() {
  if (auto chosen = system::variable("CLIB_OPENER")) return *chosen;
  return system::default_opener();
}

}  // namespace clib::settings

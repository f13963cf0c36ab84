/*
 * Picks the log path, the user's setting before the default, and appends one line to it. An empty
 * path means no log. The append is tried for both kinds of path, but only a chosen one has its
 * failure reported.
 */
#include "frame/debug_log.h"

#include <cstring>
#include <string>

#include "frame/console.h"
#include "frame/debug_log_file.h"
#include "frame/settings.h"

namespace clib::debug_log {

void append_line(std::string_view bytes) {
  const std::string chosen = settings::debug_log_path();
  const std::string path = chosen.empty() ? settings::default_debug_log_path() : chosen;
  if (path.empty()) return;
  int error = 0;
  if (append_to_file(path, bytes, error) || chosen.empty()) return;
  console::error_once("CLIB_DEBUG_LOG=" + path,
                      "CLIB_DEBUG_LOG: the debug log \"" + path + "\" cannot be written (" +
                          std::strerror(error) + "); its lines are dropped\n");
}

}  // namespace clib::debug_log

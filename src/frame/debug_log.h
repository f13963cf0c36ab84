// CLIB's append-only debug log. Its path is the setting CLIB_DEBUG_LOG; without it no log is
// kept. Each line is appended and the file closed again; when it cannot be opened or written
// the line is dropped, the first failure for a path is one line on standard error, and the
// caller goes on.
#pragma once

#include <string_view>

namespace clib::debug_log {

// Appends bytes and a line end (CR LF) to the log.
void append_line(std::string_view bytes);

}  // namespace clib::debug_log

// CLIB's append-only debug log: the file CLIB_DEBUG_LOG names, else the system's default
// ("B:\debug_CLIB.txt" on Windows; no log elsewhere). Each line is appended and the file
// closed again. When the file cannot be opened or written the line is dropped and the caller
// goes on: silently for the default path (most Windows machines have no drive B:), with one
// line on standard error the first time for a path the user chose.
#pragma once

#include <string_view>

namespace clib::debug_log {

// Appends bytes and a line end (CR LF) to the log.
void append_line(std::string_view bytes);

}  // namespace clib::debug_log

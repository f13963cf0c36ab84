// Appending one line to a file, the platform service behind the debug log
// (debug_log_linux.cpp, debug_log_windows.cpp).
#pragma once

#include <string>
#include <string_view>

namespace clib::debug_log {

// Opens the file (UTF-8 path) for appending, creating it when missing, writes bytes and a CR
// LF line end, and closes it. False with the C runtime's error number when any step fails.
bool append_to_file(const std::string& path, std::string_view bytes, int& error);

}  // namespace clib::debug_log

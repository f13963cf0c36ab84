// CLIB's settings: environment variables read each time they are used, so that a change made
// while Blender runs takes effect at the next call. An empty variable counts as unset.
#pragma once

#include <string>

namespace clib::settings {

// Code page of CLIB's message literals and of the wide line: CLIB_CONSOLE_ENCODING, else
// "GBK" on every system.
std::string message_encoding();
// Code page of the console conversions (wchar_string, s__UTF8_unicode, the names CLIB
// prints): CLIB_CONSOLE_ENCODING, else the system's console code page ("GBK" on Linux, the
// OEM code page on Windows, as a number).
std::string console_encoding();
// The target of c__wchar_char: CLIB_ANSI_ENCODING, else the system's ANSI code page ("GBK"
// on Linux, the ANSI code page on Windows, as a number).
std::string ansi_encoding();
// Path of the debug log the user chose (CLIB_DEBUG_LOG, UTF-8); empty when unset.
std::string debug_log_path();
// Where the log goes when CLIB_DEBUG_LOG is unset: "B:\debug_CLIB.txt" on Windows; empty
// (no log) elsewhere.
std::string default_debug_log_path();
// The program that asks the desktop to open a path (CLIB_OPENER; Linux and macOS only, the
// Windows shell needs none).
std::string opener();

}  // namespace clib::settings

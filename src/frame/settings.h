// CLIB's settings: environment variables read each time they are used, so that a change made
// while Blender runs takes effect at the next call.
#pragma once

#include <string>

namespace clib::settings {

// Code page of the host's console: every message literal is written in it ("GBK").
std::string console_encoding();
// The system's ANSI code page, the target of c__wchar_char ("GBK").
std::string ansi_encoding();
// Path of the debug log; empty when no log is kept.
std::string debug_log_path();
// The program that asks the desktop to open a path.
std::string opener();

}  // namespace clib::settings

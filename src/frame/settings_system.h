// What each system contributes to the settings: how the environment is read and the
// defaults it gives. One implementation per platform (settings_linux.cpp,
// settings_windows.cpp).
#pragma once

#include <optional>
#include <string>

namespace clib::settings::system {

// The variable's value as UTF-8; nothing when it is unset or empty.
std::optional<std::string> variable(const char* name);

std::string console_codepage();
std::string ansi_codepage();
std::string default_debug_log_path();
std::string default_opener();

}  // namespace clib::settings::system

// Windows: the process's environment block, which also holds what the host sets after CLIB
// is loaded (the C runtime's copy would miss it); the system's own code pages.
#include <windows.h>

#include <string>
#include <vector>

#include "frame/codepage.h"
#include "frame/settings_system.h"

namespace clib::settings::system {

std::optional<std::string> variable(const char* name) {
  std::wstring wide_name = text::utf8_to_wide(name);
  std::vector<wchar_t> value(256);
  for (;;) {
    DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return std::nullopt;  // unset or empty
    if (length < value.size()) return text::wide_to_utf8(std::wstring_view(value.data(), length));
    value.resize(length);  // the length needed, terminator included
  }
}

std::string console_codepage() {
  return std::to_string(GetOEMCP());
}

std::string ansi_codepage() {
  return std::to_string(GetACP());
}

std::string default_debug_log_path() {
  return "B:\\debug_CLIB.txt";
}

std::string default_opener() {
  return {};
}

}  // namespace clib::settings::system

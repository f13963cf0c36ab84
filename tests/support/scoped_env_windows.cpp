/*
 * Reads and writes environment variables through the system's wide-character calls, converting
 * names and values from and to UTF-8 at the edges. Reading asks the system's block alone, while
 * writing updates the C runtime's copy as well.
 */
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "support/scoped_env.h"

namespace clib::test {
namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  // The first call only measures. The length is passed explicitly, so no terminator is counted; a
  // length of zero would make the call fail, hence the early return above.
  int units =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), units);
  return text;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                  0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                      nullptr, nullptr);
  return out;
}

}  // namespace

std::optional<std::string> environment_value(const char* name) {
  std::wstring wide_name = wide(name);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    // A result of 0 means either a missing variable or an empty value, and only the last error
    // tells them apart, so a stale error must be cleared first.
    SetLastError(ERROR_SUCCESS);
    DWORD units = GetEnvironmentVariableW(wide_name.c_str(), buffer.data(),
                                          static_cast<DWORD>(buffer.size()));
    if (units == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // On success the count excludes the terminator; when the buffer is too small it is the size
    // needed including it. A 300-unit value thus gives 301 first, then 300 after the resize. The
    // loop also copes with a value that grows in between.
    if (units < buffer.size()) return utf8(std::wstring(buffer.data(), units));
    buffer.resize(units);
  }
}

void set_environment_value(const char* name, const char* value) {
  std::wstring wide_name = wide(name);
  // The C runtime's copy first: its _wputenv also writes the system's block, which is then set
  // again directly so that an empty value stays a value there.
  std::wstring assignment = wide_name + L"=" + (value != nullptr ? wide(value) : std::wstring());
  _wputenv(assignment.c_str());
  if (value != nullptr) {
    SetEnvironmentVariableW(wide_name.c_str(), wide(value).c_str());
  } else {
    SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  }
}

}  // namespace clib::test

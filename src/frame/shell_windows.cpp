// Windows: the shell's "open" verb on the path, given to the shell as the one file to open
// (no parameters, no working directory, shown normally); its result is returned unchanged.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>

#include "frame/codepage.h"
#include "frame/shell.h"

namespace clib::shell {

std::intptr_t open_path(const char* path) {
  if (path == nullptr) return kFileNotFound;
  std::wstring wide = text::utf8_to_wide(path);
  HINSTANCE result = ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOW);
  return reinterpret_cast<std::intptr_t>(result);
}

}  // namespace clib::shell

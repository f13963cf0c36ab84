// The C runtime's own wide-to-multibyte conversion, in whatever locale the host process set.
#include <climits>
#include <cwchar>

#include "frame/codepage.h"

namespace clib::text {

std::string wide_to_current_locale(std::wstring_view wide, std::size_t max_bytes) {
  std::string out;
  std::mbstate_t state{};
  char character[MB_LEN_MAX];
  for (wchar_t unit : wide) {
    if (unit == L'\0') break;
    std::size_t length = std::wcrtomb(character, unit, &state);
    if (length == static_cast<std::size_t>(-1)) break;
    if (out.size() + length > max_bytes) break;
    out.append(character, length);
  }
  return out;
}

}  // namespace clib::text

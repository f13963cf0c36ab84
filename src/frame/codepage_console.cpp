// The console's code page, as the settings give it, for text CLIB converts.
#include "frame/codepage.h"
#include "frame/settings.h"

namespace clib::text {

std::string utf8_to_console(std::string_view utf8) {
  return utf8_to_codepage(utf8, settings::console_encoding());
}

std::string wide_to_console(std::wstring_view wide) {
  return utf8_to_console(wide_to_utf8(wide));
}

}  // namespace clib::text

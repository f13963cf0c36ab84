// Conversions between UTF-8, the platform's wide text and named code pages (GBK and others).
// The code pages go through the C library's iconv on Linux (codepage_linux.cpp) and through
// the system's code-page functions on Windows (codepage_windows.cpp), where a code page is
// named as on Linux or by its number ("936"). The library never changes the process's locale
// for any of these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace clib::text {

// UTF-8 text in the named code page. Characters the code page cannot hold, and text the
// system cannot convert at all (an unknown code page), stay as their UTF-8 bytes.
std::string utf8_to_codepage(std::string_view utf8, const std::string& encoding);

// Whether the system can convert between UTF-8 and the named code page.
bool codepage_known(const std::string& encoding);

// Text of the named code page as UTF-8; bytes that do not decode stay as they are.
std::string codepage_to_utf8(std::string_view text, const std::string& encoding);

// Wide text (UTF-16 on Windows, UTF-32 elsewhere) as UTF-8: a surrogate pair is one
// character; a lone surrogate and any other invalid unit become U+FFFD.
std::string wide_to_utf8(std::wstring_view wide);

// UTF-8 as wide text (a character beyond U+FFFF as a surrogate pair on Windows); malformed
// sequences become U+FFFD.
std::wstring utf8_to_wide(std::string_view utf8);

// Shorthands for the console's code page (settings::console_encoding()).
std::string utf8_to_console(std::string_view utf8);
std::string wide_to_console(std::wstring_view wide);

// Wide text through the C runtime's wide-to-multibyte conversion in the calling thread's
// current locale (the locale is only read, never set). Conversion stops at the first unit the
// locale cannot convert, at a zero unit, or before a character that would take the result past
// max_bytes.
std::string wide_to_current_locale(std::wstring_view wide, std::size_t max_bytes);

}  // namespace clib::text

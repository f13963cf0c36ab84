// The separator split: the text before or after the first byte of a separator.
#include <cstring>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "text/conversions.h"

extern "C" {

CLIB_EXPORT clib::NarrowString sΔ找分隔左右LIB(char* text, const char* separator, clib::Flag left) {
  return clib::guarded(__func__, clib::NarrowString::empty(), [&]() -> clib::NarrowString {
    if (text == nullptr) {
      clib::report_null_argument("sΔ找分隔左右LIB", "text");
      text = const_cast<char*>("");
    }
    if (separator == nullptr) clib::report_null_argument("sΔ找分隔左右LIB", "separator");
    // Only the first byte counts. A null or empty separator gives a zero byte, which never occurs
    // within strlen, so the scan runs to the end.
    const char mark = separator != nullptr ? separator[0] : '\0';
    const std::size_t length = std::strlen(text);
    std::size_t i = 0;
    while (i < length) {
      // Printed before the test, so the matching byte is traced too.
      clib::console::print("c找  %c\n", text[i]);
      if (text[i] == mark) break;
      ++i;
    }
    std::string_view whole(text, length);
    // For "ab-cd" split at '-', i is 2: the left part is "ab" and the right "cd". Without a match
    // i equals length, and nothing is skipped, so the right part is empty.
    std::string_view result =
        clib::is_set(left) ? whole.substr(0, i) : whole.substr(i < length ? i + 1 : i);
    clib::console::print("i位置  %d \n", static_cast<int>(i));
    return clib::NarrowString::from(result);
  });
}

}  // extern "C"

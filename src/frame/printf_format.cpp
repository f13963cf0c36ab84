/*
 * Formats printf-style arguments into a std::string, using a stack buffer first and an exact
 * allocation only for longer results.
 */
#include "frame/printf_format.h"

#include <cstdio>

namespace clib::printf_format {

std::string format(const char* format, va_list args) {
  std::string mended;
  const char* runtime_format = platform::runtime_format(format, args, mended);
  va_list copy;
  // Each vsnprintf pass uses up its va_list, so both work on copies of args.
  va_copy(copy, args);
  char small[512];
  int length = std::vsnprintf(small, sizeof small, runtime_format, copy);
  va_end(copy);
  if (length < 0) return {};
  // 511 characters still fit beside the terminator; 512 need the second pass.
  if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, length);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  va_copy(copy, args);
  std::vsnprintf(text.data(), text.size(), runtime_format, copy);
  va_end(copy);
  text.resize(length);
  return text;
}

std::string print(const char* format_text, ...) {
  va_list args;
  va_start(args, format_text);
  std::string text = format(format_text, args);
  va_end(args);
  return text;
}

}  // namespace clib::printf_format

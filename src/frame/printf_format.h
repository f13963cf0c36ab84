// Formatting with printf's conversions into a string, the same bytes on every platform.
//
// The C runtime's vsnprintf does the formatting. Where a platform's runtime writes a value
// differently from the GNU C library, the difference is made up here: MinGW's runtime writes
// every NaN without its sign ("nan"), glibc writes one whose sign bit is set as "-nan" (the
// NaN that arithmetic produces on x86-64 has it). A floating conversion of a NaN is mended
// when it has no flags and no width, the form every CLIB message uses.
#pragma once

#include <cstdarg>
#include <string>

namespace clib::printf_format {

std::string format(const char* format, va_list args);
std::string print(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace platform {
// The format to give the runtime's vsnprintf for these arguments: format itself, or a mended
// copy of it kept in storage. args are only looked at.
const char* runtime_format(const char* format, va_list args, std::string& storage);
}  // namespace platform

}  // namespace clib::printf_format

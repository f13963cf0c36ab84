// The GNU C library's printf is the one the other platforms are made to match.
#include "frame/printf_format.h"

namespace clib::printf_format::platform {

const char* runtime_format(const char* format, va_list /*args*/, std::string& /*storage*/) {
  return format;
}

}  // namespace clib::printf_format::platform

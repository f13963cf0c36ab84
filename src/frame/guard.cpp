#include "frame/guard.h"

#include <cstdio>
#include <cstring>

#include "frame/console.h"

namespace clib {

void report_exception(const char* export_name, const char* what) noexcept {
  // Assembled in a fixed buffer: the exception may be an allocation failure.
  char line[512];
  std::snprintf(line, sizeof line, "%s: %s; the call did nothing more\n", export_name, what);
  try {
    console::write_err(std::string_view(line, std::strlen(line)));
  } catch (...) {
    std::fputs(line, stderr);
  }
}

}  // namespace clib

#include "frame/arguments.h"

#include "frame/console.h"

namespace clib {

void report_null_argument(const char* export_name, const char* argument) {
  console::error("%s: %s is null\n", console::literal(export_name).c_str(), argument);
}

}  // namespace clib

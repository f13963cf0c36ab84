/*
 * Checks pointer arguments in the order given and stops at the first null one, so a call reports
 * at most one argument; an empty list passes.
 */
#include "frame/arguments.h"

#include "frame/console.h"

namespace clib {

void report_null_argument(const char* export_name, const char* argument) {
  console::error("%s: %s is null\n", console::literal(export_name).c_str(), argument);
}

bool all_present(const char* export_name, std::initializer_list<NamedArgument> arguments) {
  for (const NamedArgument& argument : arguments) {
    if (argument.address == nullptr) {
      report_null_argument(export_name, argument.name);
      return false;
    }
  }
  return true;
}

}  // namespace clib

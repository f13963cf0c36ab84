// Diagnostics for arguments an export cannot use (a null address where data was expected).
#pragma once

#include <initializer_list>

namespace clib {

// Prints "<export>: <argument> is null\n" on standard error; the export then does what its
// own comment says (skips the values, returns an empty result, leaves its output alone).
void report_null_argument(const char* export_name, const char* argument);

struct NamedArgument {
  const void* address;
  const char* name;
};

// True when none of the arguments is null; otherwise the first null one is reported with
// report_null_argument and the answer is false.
bool all_present(const char* export_name, std::initializer_list<NamedArgument> arguments);

// The text printed for a caller's caption or path: the text itself, or "(null)".
inline const char* label_or_null(const char* label) {
  return label != nullptr ? label : "(null)";
}

}  // namespace clib

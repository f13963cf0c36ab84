/*
 * Reads and changes the process environment through the C library, copying each value out so that
 * a later change cannot alter it.
 */
#include <cstdlib>

#include "support/scoped_env.h"

namespace clib::test {

std::optional<std::string> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void set_environment_value(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace clib::test

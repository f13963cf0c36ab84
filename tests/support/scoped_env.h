// Sets (or unsets) an environment variable for the life of the object, then restores it.
// CLIB reads its settings from the environment at every use, so tests change them this way.
#pragma once

#include <optional>
#include <string>

namespace clib::test {

// The process's environment as the platform keeps it (names and values in UTF-8): on Windows
// the system's own block, which CLIB reads, and the C runtime's copy are both updated.
std::optional<std::string> environment_value(const char* name);
// value null: the variable is removed.
void set_environment_value(const char* name, const char* value);

class ScopedEnv {
 public:
  // value null: the variable is unset while the object lives.
  ScopedEnv(const char* name, const char* value) : name_(name), previous_(environment_value(name)) {
    set_environment_value(name, value);
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() { set_environment_value(name_.c_str(), previous_ ? previous_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace clib::test

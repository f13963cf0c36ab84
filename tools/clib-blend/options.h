// clib-blend's command line: FILE, a subcommand with its operands, and options anywhere.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace clib::tool {

// A command line clib-blend does not understand.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

struct Options {
  std::string file;
  std::string command;                // empty: list the objects
  std::vector<std::string> operands;  // after the subcommand
  std::string library;                // --library PATH
  bool quiet = false;                 // --quiet: the library's console lines are dropped
  std::optional<int> key;             // --key N
  std::string curve;                  // --curve OBJECT
  float scale = 1.0f;                 // --scale S
  bool triangles = false;             // --triangles
  bool local = false;                 // --local
  bool with_base = false;             // --with-base
  bool help = false;
};

Options parse_options(int argc, char** argv);
extern const char* const kUsage;

}  // namespace clib::tool

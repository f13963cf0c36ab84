// The one kind of failure the .blend reader reports: a file it cannot read, or data that is
// not what the file's own catalogue says. The message names what was wrong and where.
#pragma once

#include <stdexcept>
#include <string>

namespace clib::blendfile {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace clib::blendfile

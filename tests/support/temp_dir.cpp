/*
 * Creates a uniquely named folder under the system's temporary directory, lists it, deletes it at
 * the end, and reads or writes whole files as raw bytes.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace clib::test {

TempDir::TempDir() {
  // A name nobody holds yet: create_directory reports whether this call made the folder.
  static std::mt19937_64 names{std::random_device{}()};
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "clib-test-%016llx", static_cast<unsigned long long>(names()));
    std::filesystem::path candidate = base / name;
    std::error_code error;
    // False means the name is taken or creation failed; both lead to another random name, and only
    // after 100 attempts does the constructor throw.
    if (std::filesystem::create_directory(candidate, error)) {
      // Forward slashes on every platform, matching the "/" that file() joins with.
      path_ = candidate.generic_string();
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be created in " + base.string());
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the process.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const std::string& path) {
  // Binary mode keeps Windows from translating line endings; a file that fails to open yields an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace clib::test

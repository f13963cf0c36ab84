/*
 * Locates the sample .blend files for the tests, under the folder named by the compile-time
 * CLIB_SHARED_DIR.
 */
#include "support/blend_file.h"

#include <algorithm>
#include <filesystem>

namespace clib::test::blend {

std::string shared_blend_dir() {
  return std::string(CLIB_SHARED_DIR) + "/blend";
}

std::vector<std::string> shared_blend_files() {
  std::vector<std::string> files;
  std::error_code ignored;
  // With the error_code overload, a folder that can't be opened gives an end iterator instead of
  // an exception, so the loop body doesn't run.
  for (const auto& entry : std::filesystem::directory_iterator(shared_blend_dir(), ignored))
    if (entry.path().extension() == ".blend") files.push_back(entry.path().string());
  // Directory iteration order is unspecified; sorting keeps test runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace clib::test::blend

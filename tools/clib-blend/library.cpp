/*
 * Opens the shared library and resolves its exports by name. The constructor tries the candidate
 * paths in order and keeps the first that loads, gathering the loader's messages for the exception
 * if none does. Lookups go through that handle, which the destructor closes, so function pointers
 * obtained here must not outlive the Library.
 */
#include "library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace clib::tool {
namespace {

std::vector<std::string> candidates(const std::string& given) {
  // An explicit path, or else a nonempty environment value, is the sole candidate: when it fails,
  // nothing else is tried.
  if (!given.empty()) return {given};
  if (const char* env = std::getenv("CLIB_LIBRARY"); env != nullptr && *env != '\0') return {env};
  std::vector<std::string> paths;
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    paths.push_back((self.parent_path() / "libCLIB.so").string());
    paths.push_back((self.parent_path() / CLIB_RELATIVE_LIBDIR / "libCLIB.so").string());
  }
  return paths;
}

}  // namespace

Library::Library(const std::string& given) {
  std::string failures;
  for (const std::string& path : candidates(given)) {
    // A given path goes to dlopen even if absent, so the error carries the loader's reason.
    if (given.empty() && !std::filesystem::exists(path)) continue;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) {
      path_ = path;
      return;
    }
    // dlerror describes the latest failure, so it is read before the next dlopen.
    failures += std::string("; ") + dlerror();
  }
  if (failures.empty())
    throw LibraryError("cannot find libCLIB.so (give --library PATH or set CLIB_LIBRARY)");
  throw LibraryError("cannot load libCLIB.so" + failures);
}

Library::~Library() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* Library::symbol(const char* name) const {
  void* found = dlsym(handle_, name);
  if (found == nullptr)
    throw LibraryError(std::string("export ") + name + " is not available in this library (" +
                       path_ + ")");
  return found;
}

}  // namespace clib::tool

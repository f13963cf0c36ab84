// libCLIB.so loaded by path, the way the add-on loads it, with exports resolved by their UTF-8
// names at run time: a command builds against no export and names the one a library lacks.
#pragma once

#include <stdexcept>
#include <string>

namespace clib::tool {

// An export the loaded library does not have, or a library that cannot be loaded.
class LibraryError : public std::runtime_error {
 public:
  explicit LibraryError(const std::string& message) : std::runtime_error(message) {}
};

class Library {
 public:
  // Loads path when it is not empty; otherwise CLIB_LIBRARY, then libCLIB.so beside this
  // program or in the installed library folder.
  explicit Library(const std::string& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::string& path() const { return path_; }

  // The export named name as a function of type F; throws LibraryError when it is absent.
  template <class F>
  F require(const char* name) const {
    return reinterpret_cast<F>(symbol(name));
  }

 private:
  void* symbol(const char* name) const;
  void* handle_ = nullptr;
  std::string path_;
};

}  // namespace clib::tool

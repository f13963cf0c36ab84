// The main example: loads libCLIB.so the way the add-on does (by path, resolving exports by
// their UTF-8 names) and calls a few of them. It grows as the library does.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : CLIB_LIBRARY_PATH;
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }
  using OpenFolder = std::intptr_t (*)(const char*);
  auto open_folder = reinterpret_cast<OpenFolder>(dlsym(library, "OPEN_FLODER"));
  if (open_folder == nullptr) {
    std::fprintf(stderr, "OPEN_FLODER is missing\n");
    return 1;
  }
  std::intptr_t result = open_folder("/this/path/does/not/exist");
  std::printf("OPEN_FLODER on a missing path returned %ld\n", static_cast<long>(result));
  dlclose(library);
  return result <= 32 ? 0 : 1;
}

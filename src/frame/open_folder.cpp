#include <cstdint>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/export.h"
#include "frame/guard.h"
#include "frame/shell.h"

extern "C" {

// Prints the path, then asks the desktop to open it. Above 32: opened; 32 or below: failure
// (2 when the path does not exist).
CLIB_EXPORT std::intptr_t OPEN_FLODER(const char* path) {
  return clib::guarded(__func__, clib::shell::kNoAssociation, [&]() -> std::intptr_t {
    clib::console::print(" c文件夹路径= %s \n", clib::label_or_null(path));
    return clib::shell::open_path(path);
  });
}

}  // extern "C"

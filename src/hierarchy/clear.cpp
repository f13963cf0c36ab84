/*
 * Empties the shared parent-child registry, reporting its size first because the count is lost
 * once it is cleared.
 */
#include "frame/console.h"
#include "frame/guard.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"

extern "C" {

CLIB_EXPORT void ΔΔ清空父子层级GGLIB() {
  clib::guarded(__func__, [&] {
    clib::console::print("ΔΔ清空父子层级GGLIB  size=%d  \n",
                         static_cast<int>(Do父Vpare子相对父ιGG.size()));
    Do父Vpare子相对父ιGG.clear();
  });
}

}  // extern "C"

// Console listings of a group's member names (each read within its 64-byte field).
#include <string>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/listbase.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

extern "C" {

// Prints one line per member, then a ruler that appears even for an empty group; a null group
// prints nothing. The result is null in every case.
CLIB_EXPORT IDProperty* idpΔΔ找所有字(const char* label, IDProperty* group) {
  return clib::guarded(__func__, static_cast<IDProperty*>(nullptr), [&]() -> IDProperty* {
    if (group == nullptr) return nullptr;
    const char* shown_label = clib::label_or_null(label);
    clib::for_each_link<IDProperty>(group->data.group, [&](const IDProperty* member) {
      // The name is copied into a string because %s needs a terminator, which a name filling its
      // field lacks.
      clib::console::print("%s 字典=  %s\n", shown_label,
                           std::string(clib::idp_name(*member)).c_str());
    });
    clib::console::print("---------------------------------------------------------- \n");
    return nullptr;
  });
}

// The total comes from walking the list, not from group->len, so it matches the lines printed
// above it.
CLIB_EXPORT void ΔΔidp打字(IDProperty* group) {
  clib::guarded(__func__, [&] {
    if (group == nullptr) return;
    int count = 0;
    clib::for_each_link<IDProperty>(group->data.group, [&](const IDProperty* member) {
      clib::console::print("c＝%s\n", std::string(clib::idp_name(*member)).c_str());
      ++count;
    });
    clib::console::print("i计＝%d\n", count);
  });
}

}  // extern "C"

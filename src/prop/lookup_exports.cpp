// Finding a group member by UTF-8 or wide name.
#include <cstdint>
#include <cstring>

#include "frame/arguments.h"
#include "frame/codepage.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

namespace {

void report_null_group() {
  clib::console::print("  idp==NULL %d  \n", 0);
}

}  // namespace

extern "C" {

// The result points at the record inside the group, which still owns it. A name that isn't found
// returns null without a message.
CLIB_EXPORT IDProperty* idpΔΔ找字(IDProperty* group, const char* name) {
  return clib::guarded(__func__, static_cast<IDProperty*>(nullptr), [&]() -> IDProperty* {
    if (group == nullptr) {
      report_null_group();
      return nullptr;
    }
    if (name == nullptr) {
      clib::report_null_argument("idpΔΔ找字", "name");
      return nullptr;
    }
    return clib::idp_find_member(*group, name);
  });
}

// Converts the name to UTF-8 first, because members are compared byte for byte in that encoding. A
// null name returns null silently, while a failed search prints a line.
CLIB_EXPORT IDProperty* idpΔΔ找字wc(IDProperty* group, const wchar_t* name) {
  return clib::guarded(__func__, static_cast<IDProperty*>(nullptr), [&]() -> IDProperty* {
    if (group == nullptr) {
      report_null_group();
      return nullptr;
    }
    std::optional<std::string> name8 = clib::idp_name_from_wide(name);
    if (!name8) return nullptr;
    IDProperty* found = clib::idp_find_member(*group, name8->c_str());
    if (found == nullptr) clib::console::print("return NULL   \n");
    return found;
  });
}

// A tracing search: each member is printed before it is compared, so the output ends with the
// match, or covers the whole list when there is none.
CLIB_EXPORT IDProperty* idpΔΔ找字wcDB(IDProperty* group, const wchar_t* name) {
  return clib::guarded(__func__, static_cast<IDProperty*>(nullptr), [&]() -> IDProperty* {
    if (group == nullptr) {
      report_null_group();
      return nullptr;
    }
    std::optional<std::string> name8 = clib::idp_name_from_wide(name);
    if (!name8) {
      clib::report_null_argument("idpΔΔ找字wcDB", "name");
      return nullptr;
    }
    for (auto* member = static_cast<IDProperty*>(group->data.group.first); member != nullptr;
         member = member->next) {
      const std::string member_name(clib::idp_name(*member));
      std::string shown = clib::text::utf8_to_console(member_name.c_str());
      // The name appears twice, converted for the console and as its raw UTF-8 bytes.
      clib::console::print(" 拥有的属性 = %s   %s  \n", shown.c_str(), member_name.c_str());
      if (member_name == *name8) return member;
    }
    // The address is printed cut to an int, as the add-on's authors have always seen it.
    auto first = reinterpret_cast<std::uintptr_t>(group->data.group.first);
    // Reached only without a match. The low 32 bits are shown as signed, so an address ending in
    // 0x80000010 prints as -2147483632; an empty list prints 0.
    clib::console::print("  lb->first=  %d \n",
                         static_cast<int>(static_cast<std::uint32_t>(first)));
    return nullptr;
  });
}

}  // extern "C"

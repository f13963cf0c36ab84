/*
 * Gives a record's name as a view into the record, valid only while that lives, and converts wide
 * names.
 */
#include <cstring>

#include "frame/codepage.h"
#include "prop/idproperty.h"

namespace clib {

std::string_view idp_name(const IDProperty& prop) {
  return {prop.name, strnlen(prop.name, sizeof prop.name)};
}

std::optional<std::string> idp_name_from_wide(const wchar_t* wide_name) {
  if (wide_name == nullptr) return std::nullopt;
  return text::wide_to_utf8(wide_name);
}

}  // namespace clib

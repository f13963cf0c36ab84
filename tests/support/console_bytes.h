// Expected console bytes: message literals as the console's default code page (GBK) holds them.
#pragma once

#include <string>
#include <string_view>

#include "frame/codepage.h"

namespace clib::test {

inline std::string gbk(std::string_view utf8) {
  return text::utf8_to_codepage(utf8, "GBK");
}

}  // namespace clib::test

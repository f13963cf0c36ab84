/*
 * Turns names that begin with _Z into readable C++ through the C++ ABI library, and hands back
 * unchanged any name it cannot demangle.
 */
#include <cxxabi.h>

#include <cstdlib>

#include "abi/dynamic_symbols.h"

namespace clib::test {

std::string demangle(const std::string& symbol) {
  if (symbol.rfind("_Z", 0) != 0) return symbol;
  int status = 0;
  char* readable = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
  if (status != 0 || readable == nullptr) return symbol;
  std::string result(readable);
  std::free(readable);
  return result;
}

}  // namespace clib::test

// The symbols a shared library defines in its dynamic symbol table, read from the ELF file
// itself (64-bit little-endian), C++ names demangled.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace clib::test {

// Defined global and weak symbols, in table order; nullopt (with *error) when the file is
// not a readable 64-bit ELF with a dynamic symbol table.
std::optional<std::vector<std::string>> defined_dynamic_symbols(const std::string& path,
                                                                std::string* error = nullptr);

// The demangled form of a C++ symbol ("_ZN7卐MATHaSERKS_" -> "卐MATH::operator=(卐MATH
// const&)"); other names unchanged.
std::string demangle(const std::string& symbol);

}  // namespace clib::test

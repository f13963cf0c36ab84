// The symbols a shared library exports, read from the file itself, C++ names demangled:
// libCLIB.so's dynamic symbol table (64-bit little-endian ELF) on Linux, the export table of
// CLIB.dll (PE32+) on Windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace clib::test {

// Defined global and weak symbols (ELF) or exported names (PE), in table order; nullopt (with
// *error) when the file is not a readable library of the platform's format.
std::optional<std::vector<std::string>> defined_dynamic_symbols(const std::string& path,
                                                                std::string* error = nullptr);

// The demangled form of a C++ symbol ("_ZN7卐MATHaSERKS_" -> "卐MATH::operator=(卐MATH
// const&)"); other names unchanged.
std::string demangle(const std::string& symbol);

}  // namespace clib::test

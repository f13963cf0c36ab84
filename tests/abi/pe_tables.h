// The export and import tables of a 64-bit Windows DLL (PE32+), read from its bytes. Every
// offset in the file is checked before it is read, so a damaged file yields an error.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace clib::test {

struct PeTables {
  std::vector<std::string> exports;        // exported names, in the table's (sorted) order
  std::vector<std::string> imported_dlls;  // names of the DLLs imported, as the file spells them
};

// nullopt (with *error) when the bytes are not a PE32+ image with readable tables.
std::optional<PeTables> read_pe_tables(const std::string& bytes, std::string* error = nullptr);

}  // namespace clib::test

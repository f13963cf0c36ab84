// A DLL's exported names are the names of its export table.
#include "abi/dynamic_symbols.h"
#include "abi/pe_tables.h"
#include "support/temp_dir.h"

namespace clib::test {

std::optional<std::vector<std::string>> defined_dynamic_symbols(const std::string& path,
                                                                std::string* error) {
  std::optional<PeTables> tables = read_pe_tables(read_file(path), error);
  if (!tables) return std::nullopt;
  return tables->exports;
}

}  // namespace clib::test

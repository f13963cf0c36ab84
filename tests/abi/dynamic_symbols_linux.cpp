// The ELF reader: a shared library's defined dynamic symbols.
#include "abi/dynamic_symbols.h"

#include <elf.h>

#include <cstring>

#include "support/temp_dir.h"

namespace clib::test {
namespace {

template <class T>
bool read_at(const std::string& bytes, std::size_t offset, T& out) {
  // Subtracting, instead of adding to offset, keeps a huge offset from wrapping round and passing.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  // Copied because offset need not be aligned for T.
  std::memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

// nullopt_t converts to the caller's optional, so an error is reported and returned in one
// statement.
std::nullopt_t fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> defined_dynamic_symbols(const std::string& path,
                                                                std::string* error) {
  std::string bytes = read_file(path);
  Elf64_Ehdr header;
  if (!read_at(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
    return fail(error, "not a 64-bit little-endian ELF file");

  auto section = [&](std::size_t index, Elf64_Shdr& out) {
    return index < header.e_shnum &&
           read_at(bytes, header.e_shoff + index * sizeof(Elf64_Shdr), out);
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symbols, strings;
    if (!section(i, symbols)) return fail(error, "bad section header");
    if (symbols.sh_type != SHT_DYNSYM) continue;
    // sh_link of the symbol table is the index of the section that holds its names.
    if (!section(symbols.sh_link, strings) || strings.sh_offset > bytes.size() ||
        bytes.size() - strings.sh_offset < strings.sh_size)
      return fail(error, "bad dynamic string table");
    std::vector<std::string> names;
    // Entry 0 is the reserved null symbol. With entries of 24 bytes, a sh_size of 72 gives the
    // offsets 24 and 48, two symbols.
    for (std::size_t at = sizeof(Elf64_Sym); at + sizeof(Elf64_Sym) <= symbols.sh_size;
         at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      if (!read_at(bytes, symbols.sh_offset + at, symbol)) return fail(error, "bad symbol");
      int binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined symbols are what the library needs from others, not what it exports.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      if (symbol.st_name >= strings.sh_size) return fail(error, "bad symbol name");
      const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
      // Bounded by the rest of the string table, so a last name without a terminator ends with the
      // table.
      names.emplace_back(name, strnlen(name, strings.sh_size - symbol.st_name));
    }
    return names;
  }
  return fail(error, "no dynamic symbol table");
}

}  // namespace clib::test

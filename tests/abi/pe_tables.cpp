/*
 * Reads a PE32+ image held in a string: the headers first, then the section table, then the names
 * in the export and import directories. Headers are read at file offsets, while the directories
 * hold addresses relative to the image's base, which Image turns into file offsets by means of the
 * sections; so the section table has to be complete before either directory is walked. A directory
 * that is absent leaves its list empty, but one that cannot be read ends the whole call with
 * nullopt and a reason.
 */
#include "abi/pe_tables.h"

#include <cstdint>
#include <cstring>

namespace clib::test {
namespace {

template <class T>
bool read_at(const std::string& bytes, std::uint64_t offset, T& out) {
  // The room left is found by subtraction, so that offset plus size cannot overflow.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

struct Section {
  std::uint32_t virtual_size, virtual_address, raw_size, raw_offset;
};

class Image {
 public:
  Image(const std::string& bytes, std::vector<Section> sections)
      : bytes_(bytes), sections_(std::move(sections)) {}

  // The file offset of an address relative to the image's base, if a section holds it.
  std::optional<std::uint64_t> offset_of(std::uint32_t rva) const {
    for (const Section& section : sections_) {
      std::uint32_t extent =
          section.virtual_size > section.raw_size ? section.virtual_size : section.raw_size;
      // With virtual_address 0x1000, raw_size 0x200 and raw_offset 0x400, rva 0x1010 maps to
      // 0x410. An rva of 0x1200 has no bytes in the file for this section, even if virtual_size
      // reaches past it, and is not matched.
      if (rva >= section.virtual_address && rva - section.virtual_address < extent &&
          rva - section.virtual_address < section.raw_size)
        return std::uint64_t{section.raw_offset} + (rva - section.virtual_address);
    }
    return std::nullopt;
  }

  template <class T>
  bool read(std::uint32_t rva, T& out) const {
    std::optional<std::uint64_t> offset = offset_of(rva);
    return offset && read_at(bytes_, *offset, out);
  }

  // A zero-terminated name at rva, within the file.
  std::optional<std::string> name_at(std::uint32_t rva) const {
    std::optional<std::uint64_t> offset = offset_of(rva);
    if (!offset || *offset >= bytes_.size()) return std::nullopt;
    const char* start = bytes_.data() + *offset;
    std::size_t room = bytes_.size() - *offset;
    // The search stops at the end of the file, not of the section.
    const void* end = std::memchr(start, '\0', room);
    if (end == nullptr) return std::nullopt;
    return std::string(start, static_cast<const char*>(end));
  }

 private:
  // Held by reference: the string must outlive the Image.
  const std::string& bytes_;
  std::vector<Section> sections_;
};

std::nullopt_t fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return std::nullopt;
}

constexpr std::uint16_t kPe32PlusMagic = 0x20b;
constexpr std::uint32_t kExportDirectory = 0, kImportDirectory = 1;

}  // namespace

std::optional<PeTables> read_pe_tables(const std::string& bytes, std::string* error) {
  std::uint32_t pe_offset = 0, signature = 0;
  if (bytes.size() < 2 || bytes.compare(0, 2, "MZ") != 0 || !read_at(bytes, 0x3c, pe_offset) ||
      !read_at(bytes, pe_offset, signature) || signature != 0x00004550)
    return fail(error, "not a PE image");
  // 64 bits wide, so that adding to a large pe_offset does not wrap. The COFF header takes 20
  // bytes, and the optional header starts at coff + 20.
  std::uint64_t coff = std::uint64_t{pe_offset} + 4;
  std::uint16_t section_count = 0, optional_size = 0, magic = 0;
  std::uint32_t directory_count = 0;
  if (!read_at(bytes, coff + 2, section_count) || !read_at(bytes, coff + 16, optional_size) ||
      !read_at(bytes, coff + 20, magic) || magic != kPe32PlusMagic ||
      !read_at(bytes, coff + 20 + 108, directory_count))
    return fail(error, "not a PE32+ image");
  auto directory = [&](std::uint32_t index, std::uint32_t& rva, std::uint32_t& size) {
    // Each entry takes 8 bytes from offset 112 of the optional header, so index 1 needs an
    // optional_size of at least 128.
    if (index >= directory_count || 112 + 8 * (index + 1) > optional_size) return false;
    return read_at(bytes, coff + 20 + 112 + 8 * index, rva) &&
           read_at(bytes, coff + 20 + 112 + 8 * index + 4, size);
  };

  std::vector<Section> sections;
  std::uint64_t table = coff + 20 + optional_size;
  for (std::uint16_t i = 0; i < section_count; ++i) {
    Section section;
    std::uint64_t at = table + 40u * i;
    if (!read_at(bytes, at + 8, section.virtual_size) ||
        !read_at(bytes, at + 12, section.virtual_address) ||
        !read_at(bytes, at + 16, section.raw_size) || !read_at(bytes, at + 20, section.raw_offset))
      return fail(error, "bad section table");
    sections.push_back(section);
  }
  Image image(bytes, std::move(sections));
  PeTables tables;

  std::uint32_t rva = 0, size = 0;
  if (directory(kExportDirectory, rva, size) && rva != 0) {
    std::uint32_t name_count = 0, names = 0;
    // Offset 24 holds the number of names, offset 32 the address of an array of 4-byte name
    // addresses.
    if (!image.read(rva + 24, name_count) || !image.read(rva + 32, names))
      return fail(error, "bad export directory");
    for (std::uint32_t i = 0; i < name_count; ++i) {
      std::uint32_t name_rva = 0;
      if (!image.read(names + 4 * i, name_rva)) return fail(error, "bad export name table");
      std::optional<std::string> name = image.name_at(name_rva);
      if (!name) return fail(error, "bad export name");
      tables.exports.push_back(*name);
    }
  }
  if (directory(kImportDirectory, rva, size) && rva != 0) {
    for (std::uint32_t at = rva;; at += 20) {
      std::uint32_t lookup = 0, name_rva = 0, thunks = 0;
      if (!image.read(at, lookup) || !image.read(at + 12, name_rva) || !image.read(at + 16, thunks))
        return fail(error, "bad import directory");
      // The import directory has no count; an entry with these fields zero ends it.
      if (lookup == 0 && name_rva == 0 && thunks == 0) break;
      std::optional<std::string> name = image.name_at(name_rva);
      if (!name) return fail(error, "bad imported DLL name");
      tables.imported_dlls.push_back(*name);
    }
  }
  return tables;
}

}  // namespace clib::test

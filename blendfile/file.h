// A .blend file held in memory: its header, its blocks (each with the address it had when it
// was written), its struct catalogue, and typed records read through the catalogue.
//
//   clib::blendfile::File file = clib::blendfile::File::load("scene.blend");  // throws Error
//   for (const Block& block : file.blocks())
//     if (block.code == "OB") std::puts(file.record(block).text("id.name").c_str());
//
// Pointers inside records hold those written addresses; block_at() and array() relink them to
// the block that held the data. Little-endian files only, 4- or 8-byte pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "blendfile/bytes.h"
#include "blendfile/catalogue.h"
#include "blendfile/error.h"

namespace clib::blendfile {

struct Block {
  std::string code;  // "ME", "OB", "DATA", "DNA1", ...
  std::uint64_t old_address = 0;
  std::size_t struct_index = 0;
  std::size_t count = 0;
  std::size_t header_offset = 0;  // into the file's bytes
  std::size_t data_offset = 0;
  std::size_t length = 0;
};

class File;

// One struct record inside a block, read field by field through the catalogue. Field paths may
// go through nested structs ("id.name"); an index selects an array element. Every read checks
// the field exists, has the kind asked for and lies inside the block; otherwise it throws Error.
class Record {
 public:
  Record(const File& file, const Block& block, const Struct& type, std::size_t offset)
      : file_(&file), block_(&block), type_(&type), offset_(offset) {}

  const Struct& type() const { return *type_; }
  const Block& block() const { return *block_; }
  bool has(std::string_view path) const;

  std::int64_t integer(std::string_view path, std::size_t index = 0) const;
  double real(std::string_view path, std::size_t index = 0) const;
  std::uint64_t pointer(std::string_view path, std::size_t index = 0) const;
  // A char array's text up to its first zero byte.
  std::string text(std::string_view path) const;
  Record member(std::string_view path) const;

 private:
  struct Located {
    const Field* field;
    std::size_t offset;  // into the block's data
  };
  Located locate(std::string_view path) const;
  Located element(std::string_view path, std::size_t index) const;
  std::string where(std::string_view path) const;

  const File* file_;
  const Block* block_;
  const Struct* type_;
  std::size_t offset_;
};

class File {
 public:
  // Reads and parses the file; throws Error with the reason.
  static File load(const std::string& path);
  // Parses bytes already in memory (a file's whole contents); throws Error with the reason.
  static File parse(std::vector<unsigned char> bytes);
  // As load, but nullopt with the reason in *error.
  static std::optional<File> read(const std::string& path, std::string* error = nullptr);

  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&&) = default;
  File& operator=(File&&) = default;

  int version() const { return version_; }
  std::size_t pointer_size() const { return pointer_size_; }
  const Catalogue& catalogue() const { return catalogue_; }
  const std::vector<Struct>& structs() const { return catalogue_.structs(); }
  const std::vector<Block>& blocks() const { return blocks_; }
  const Struct* find_struct(std::string_view name) const { return catalogue_.find(name); }
  const Struct* struct_of(const Block& block) const;
  // The block written at old_address; null for 0 and for addresses no block had.
  const Block* block_at(std::uint64_t old_address) const;
  // Byte offset of a dotted field path inside a struct ("id.name"), if it exists.
  std::optional<std::size_t> offset_of(std::string_view struct_name, std::string_view path) const;

  Bytes data(const Block& block) const;
  // Record index of the block, laid out as the block's own catalogued struct.
  Record record(const Block& block, std::size_t index = 0) const;
  // Record index of the block laid out as struct_name; throws when out of the block.
  Record record(const Block& block, std::string_view struct_name, std::size_t index) const;
  // The block old_address points to, checked to hold count records of struct_name (or count
  // bytes when struct_name is empty). what names the pointer in messages ("Mesh.mvert of
  // MECube"). Throws Error for a pointer to nowhere or a block too small.
  const Block& array(std::uint64_t old_address, std::string_view struct_name, std::size_t count,
                     const std::string& what) const;

 private:
  File() = default;
  void parse_blocks();

  std::vector<unsigned char> bytes_;
  int version_ = 0;
  std::size_t pointer_size_ = 8;
  std::vector<Block> blocks_;
  std::unordered_map<std::uint64_t, std::size_t> by_address_;
  Catalogue catalogue_;
};

}  // namespace clib::blendfile

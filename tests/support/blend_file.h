// Reading .blend files: the file header, the blocks with their old addresses, and the struct
// catalogue (SDNA) with every field's offset and size. Little-endian files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clib::test::blend {

struct Field {
  std::string type;         // "float", "MVert", ...
  std::string declaration;  // as catalogued: "*next", "co[3]", "(*progress)()"
  std::string name;         // bare name: "next", "co", "progress"
  bool pointer = false;
  std::size_t count = 1;  // array elements (1 when not an array)
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct Struct {
  std::string name;
  std::size_t size = 0;
  std::vector<Field> fields;
  const Field* field(std::string_view bare_name) const;
};

struct Block {
  std::string code;  // "ME", "OB", "DATA", "DNA1", ...
  std::uint64_t old_address = 0;
  int struct_index = 0;
  int count = 0;
  std::size_t data_offset = 0;  // into the file's bytes
  std::size_t length = 0;
};

class File {
 public:
  // The parsed file, or nullopt (with the reason in *error) when it is missing or malformed.
  static std::optional<File> read(const std::string& path, std::string* error = nullptr);

  int version() const { return version_; }
  std::size_t pointer_size() const { return pointer_size_; }
  const std::vector<Struct>& structs() const { return structs_; }
  const std::vector<Block>& blocks() const { return blocks_; }
  const Struct* find_struct(std::string_view name) const;
  const Struct* struct_of(const Block& block) const;
  const Block* block_at(std::uint64_t old_address) const;
  // Byte offset of a dotted field path inside a struct ("id.name"), if it exists.
  std::optional<std::size_t> offset_of(std::string_view struct_name, std::string_view path) const;

  // Little-endian values at byte offset inside a block's data; 0 when out of the block.
  std::int64_t read_int(const Block& block, std::size_t offset, std::size_t bytes) const;
  float read_float(const Block& block, std::size_t offset) const;
  std::uint64_t read_pointer(const Block& block, std::size_t offset) const;
  std::string read_text(const Block& block, std::size_t offset, std::size_t max_bytes) const;

 private:
  bool parse(std::string* error);
  bool parse_catalogue(const Block& dna, std::string* error);

  std::vector<unsigned char> bytes_;
  int version_ = 0;
  std::size_t pointer_size_ = 8;
  std::vector<Block> blocks_;
  std::vector<Struct> structs_;
};

// The sample files' folder (CLIB_SHARED_DIR/blend) and its .blend files, sorted; empty when
// the folder is absent.
std::string shared_blend_dir();
std::vector<std::string> shared_blend_files();

}  // namespace clib::test::blend

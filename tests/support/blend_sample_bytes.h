// The bytes of a sample .blend file, to damage in place before parsing them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "blendfile/file.h"
#include "support/blend_file.h"

namespace clib::test {

struct SampleBytes {
  std::vector<unsigned char> bytes;
  std::shared_ptr<const blendfile::File> file;  // the undamaged file, for offsets

  // The smallest sample file, or nullopt when the sample folder is absent.
  static std::optional<SampleBytes> load(const std::string& name = "sphere-2.79.blend") {
    std::string path = blend::shared_blend_dir() + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    SampleBytes s;
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.file = std::make_shared<const blendfile::File>(blendfile::File::parse(s.bytes));
    return s;
  }

  const blendfile::Block& first(const std::string& code) const {
    for (const blendfile::Block& b : file->blocks())
      if (b.code == code) return b;
    throw std::logic_error("no " + code + " block");
  }

  // The block whose first record's id.name is id_name.
  const blendfile::Block& named(const std::string& code, const std::string& id_name) const {
    for (const blendfile::Block& b : file->blocks())
      if (b.code == code && file->record(b).text("id.name") == id_name) return b;
    throw std::logic_error("no " + id_name);
  }

  // Little-endian value into the bytes at offset.
  void put(std::size_t offset, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes.at(offset + i) = (value >> (8 * i)) & 0xff;
  }

  // Field path of record index of struct_name in block, as an offset into the file.
  std::size_t field(const blendfile::Block& block, const std::string& struct_name,
                    const std::string& path, std::size_t index = 0) const {
    return block.data_offset + index * file->find_struct(struct_name)->size +
           *file->offset_of(struct_name, path);
  }
};

}  // namespace clib::test

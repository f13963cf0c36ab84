// Small .blend files written in memory for the reader's tests: the struct catalogue of a real
// file (its DNA1 block, copied as it is) and blocks of records whose fields are set by name.
//
//   BlendWriter w(*sample);                        // a File read from the sample folder
//   std::uint64_t me = w.add("ME", "Mesh");        // one zeroed Mesh record; its old address
//   w.set_text(me, "id.name", "MEQuad");
//   std::uint64_t verts = w.add("DATA", "MVert", 4);
//   w.set_float(verts, "co", 1.5f, /*record*/ 2, /*element*/ 0);
//   w.set_pointer(me, "mvert", verts);
//   File file = File::parse(w.bytes());
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blendfile/file.h"

namespace clib::test {

class BlendWriter {
 public:
  explicit BlendWriter(const blendfile::File& catalogue_source);

  // A block of count zeroed records of struct_name; returns the block's old address.
  std::uint64_t add(const std::string& code, std::string_view struct_name, std::size_t count = 1);
  // A block of raw zeroed bytes (struct index 0, as Blender writes plain data).
  std::uint64_t add_bytes(std::size_t length);

  void set_int(std::uint64_t block, std::string_view path, std::int64_t value,
               std::size_t record = 0, std::size_t element = 0);
  void set_float(std::uint64_t block, std::string_view path, float value, std::size_t record = 0,
                 std::size_t element = 0);
  void set_pointer(std::uint64_t block, std::string_view path, std::uint64_t value,
                   std::size_t record = 0);
  void set_text(std::uint64_t block, std::string_view path, std::string_view text,
                std::size_t record = 0);
  // Raw little-endian float at a byte offset of a byte block.
  void set_raw_float(std::uint64_t block, std::size_t offset, float value);

  // The whole file: header, blocks in the order added, DNA1, ENDB.
  std::vector<unsigned char> bytes() const;

 private:
  struct Written {
    std::string code;
    std::uint64_t address;
    std::size_t struct_index;
    std::size_t count;
    std::vector<unsigned char> data;
  };
  // Byte offset of element of the field at path in record of the block, and the field.
  std::size_t locate(const Written& block, std::string_view path, std::size_t record,
                     std::size_t element, const blendfile::Field** field) const;
  Written& block(std::uint64_t address);
  void put(Written& block, std::size_t offset, std::uint64_t value, std::size_t width);

  const blendfile::File& source_;
  std::vector<unsigned char> dna_;
  std::vector<Written> blocks_;
  std::uint64_t next_address_ = 0x10000;
};

}  // namespace clib::test

/*
 * Assembles a .blend file in memory using the struct catalogue of an existing one. Blocks are
 * appended zero-filled under invented addresses, and those addresses are the handles by which
 * setters find them and by which pointer fields refer to them. A setter resolves a dotted field
 * path to a byte offset through the catalogue, then stores the value little-endian. bytes()
 * finally puts header, blocks, the copied DNA1 data and the end marker in sequence. The source
 * File is kept by reference, so it must outlive the writer.
 */
#include "support/blend_writer.h"

#include <cstring>
#include <stdexcept>

namespace clib::test {

using blendfile::Block;
using blendfile::Field;
using blendfile::Struct;

BlendWriter::BlendWriter(const blendfile::File& catalogue_source) : source_(catalogue_source) {
  for (const Block& b : source_.blocks())
    if (b.code == "DNA1") {
      blendfile::Bytes data = source_.data(b);
      dna_.assign(data.data(), data.data() + data.size());
    }
  // Pointer fields and block addresses are written eight bytes wide, which only fits a catalogue
  // whose struct offsets were laid out for that size.
  if (source_.pointer_size() != 8) throw std::logic_error("BlendWriter writes 8-byte pointers");
}

std::uint64_t BlendWriter::add(const std::string& code, std::string_view struct_name,
                               std::size_t count) {
  const Struct* s = source_.find_struct(struct_name);
  if (s == nullptr) throw std::logic_error("no struct " + std::string(struct_name));
  // The block header identifies a struct by its position in the catalogue; subtracting the start
  // of the array from the found pointer gives that position.
  std::size_t index = static_cast<std::size_t>(s - source_.structs().data());
  blocks_.push_back(
      {code, next_address_, index, count, std::vector<unsigned char>(s->size * count, 0)});
  // The 0x1000 gap keeps address ranges apart and addresses distinct even for an empty block. A
  // first block of 64 bytes at 0x10000 puts the next at 0x11040.
  next_address_ += 0x1000 + s->size * count;
  return blocks_.back().address;
}

std::uint64_t BlendWriter::add_bytes(std::size_t length) {
  blocks_.push_back({"DATA", next_address_, 0, 1, std::vector<unsigned char>(length, 0)});
  next_address_ += 0x1000 + length;
  return blocks_.back().address;
}

// Matches the exact start address of a block; an address inside one throws. The reference is valid
// only until the next add, which may move the vector's contents.
BlendWriter::Written& BlendWriter::block(std::uint64_t address) {
  for (Written& w : blocks_)
    if (w.address == address) return w;
  throw std::logic_error("no written block at that address");
}

// Walks the path one name at a time, adding up offsets: for "id.name" in a Mesh it adds the offset
// of id, switches to the struct that is id's type, then adds the offset of name there. Record
// steps by whole structs, and element applies to the last field only. Nested structs are entered
// by value; pointers are not followed.
std::size_t BlendWriter::locate(const Written& block, std::string_view path, std::size_t record,
                                std::size_t element, const Field** field) const {
  const Struct* s = &source_.structs()[block.struct_index];
  std::size_t offset = record * s->size;
  for (;;) {
    std::size_t dot = path.find('.');
    const Field* f = s->field(path.substr(0, dot));
    if (f == nullptr) throw std::logic_error("no field " + std::string(path));
    offset += f->offset;
    if (dot == std::string_view::npos) {
      *field = f;
      return offset + element * f->element;
    }
    path.remove_prefix(dot + 1);
    s = source_.find_struct(f->type);
  }
}

void BlendWriter::put(Written& block, std::size_t offset, std::uint64_t value, std::size_t width) {
  // at() makes a write past the end of the block throw instead of touching other memory.
  for (std::size_t i = 0; i < width; ++i) block.data.at(offset + i) = (value >> (8 * i)) & 0xff;
}

void BlendWriter::set_int(std::uint64_t address, std::string_view path, std::int64_t value,
                          std::size_t record, std::size_t element) {
  Written& b = block(address);
  const Field* f = nullptr;
  std::size_t at = locate(b, path, record, element, &f);
  // The width comes from the field, so one setter serves every integer size: 258 in a two-byte
  // field is stored as 02 01, and -1 as ff ff. Higher bytes that don't fit are dropped.
  put(b, at, static_cast<std::uint64_t>(value), f->element);
}

void BlendWriter::set_float(std::uint64_t address, std::string_view path, float value,
                            std::size_t record, std::size_t element) {
  Written& b = block(address);
  const Field* f = nullptr;
  std::size_t at = locate(b, path, record, element, &f);
  std::uint32_t bits;
  // Copies the float's bit pattern rather than converting its value; put then fixes the byte
  // order.
  std::memcpy(&bits, &value, 4);
  put(b, at, bits, 4);
}

void BlendWriter::set_pointer(std::uint64_t address, std::string_view path, std::uint64_t value,
                              std::size_t record) {
  Written& b = block(address);
  const Field* f = nullptr;
  std::size_t at = locate(b, path, record, 0, &f);
  put(b, at, value, 8);
}

void BlendWriter::set_text(std::uint64_t address, std::string_view path, std::string_view text,
                           std::size_t record) {
  Written& b = block(address);
  const Field* f = nullptr;
  std::size_t at = locate(b, path, record, 0, &f);
  // Covers the whole field, so shorter text is zero-padded and leftovers of an earlier value
  // vanish. Text that fills the field or exceeds it is cut at the field size and has no
  // terminator.
  for (std::size_t i = 0; i < f->size; ++i)
    b.data.at(at + i) = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

void BlendWriter::set_raw_float(std::uint64_t address, std::size_t offset, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  put(block(address), offset, bits, 4);
}

std::vector<unsigned char> BlendWriter::bytes() const {
  // The twelve-byte file header: the magic word, '-' for 8-byte pointers, 'v' for little-endian
  // and the version digits. The first two marks must agree with the widths and byte order used
  // below.
  std::vector<unsigned char> out = {'B', 'L', 'E', 'N', 'D', 'E', 'R', '-', 'v', '2', '7', '9'};
  auto word = [&](std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out.push_back((value >> (8 * i)) & 0xff);
  };
  auto block = [&](const std::string& code, std::size_t length, std::uint64_t address,
                   std::size_t struct_index, std::size_t count) {
    // Codes shorter than four characters are padded with zeros, so "ME" takes four bytes like
    // "DATA". With the fields that follow, each block header comes to 24 bytes.
    for (std::size_t i = 0; i < 4; ++i) out.push_back(i < code.size() ? code[i] : 0);
    word(length, 4);
    word(address, 8);
    word(struct_index, 4);
    word(count, 4);
  };
  for (const Written& w : blocks_) {
    block(w.code, w.data.size(), w.address, w.struct_index, w.count);
    out.insert(out.end(), w.data.begin(), w.data.end());
  }
  // Address 0x1 lies below the first address add hands out, so it can't collide with a written
  // block.
  block("DNA1", dna_.size(), 0x1, 0, 1);
  out.insert(out.end(), dna_.begin(), dna_.end());
  block("ENDB", 0, 0, 0, 0);
  return out;
}

}  // namespace clib::test

/*
 * Reads a .blend file into memory and gives checked access to its contents by struct and field
 * name. parse() checks the 12-byte header, then parse_blocks() lists the blocks, indexes them by
 * old address and parses the catalogue from DNA1. File hands out Records, which resolve dotted
 * paths through that catalogue and decode values straight from the file's bytes. A pointer read
 * from a Record is an old address, which block_at() or array() turns back into a block. Records
 * refer to the File and its blocks without copying them, so the File must outlive them.
 */
#include "blendfile/file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace clib::blendfile {
namespace {

// The longest result is "0x", 16 digits and the terminator, 19 bytes, which fits the buffer.
std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// Stops at the first zero byte, so a code padded with zeros comes out short and can be compared
// with a plain string. Unprintable bytes become '?' to keep error messages readable.
std::string printable_code(const unsigned char* code) {
  std::string text;
  for (int i = 0; i < 4 && code[i] != 0; ++i)
    text += std::isprint(code[i]) ? static_cast<char>(code[i]) : '?';
  return text;
}

}  // namespace

File File::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot open " + path + ": " + std::strerror(errno));
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) throw Error("cannot read " + path);
  return parse(std::move(bytes));
}

// Only Error becomes an empty result; other exceptions, such as running out of memory, still reach
// the caller. The error pointer may be null when the message is not wanted.
std::optional<File> File::read(const std::string& path, std::string* error) {
  try {
    return load(path);
  } catch (const Error& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
}

File File::parse(std::vector<unsigned char> bytes) {
  File file;
  file.bytes_ = std::move(bytes);
  const std::vector<unsigned char>& b = file.bytes_;
  // Tested before the BLENDER mark, since compressed data would otherwise be reported as not being
  // a .blend file at all.
  if (b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b)
    throw Error(
        "a compressed .blend file (gzip): unpack it first (gzip -dc FILE > plain.blend) or save "
        "it from Blender without \"Compress File\"");
  if (b.size() < 12 || std::memcmp(b.data(), "BLENDER", 7) != 0)
    throw Error("not a .blend file (no BLENDER header)");
  // The mark decides the width of every address in the file, and with it the size of block headers
  // and pointer fields: '-' means 8 bytes, '_' means 4.
  if (b[7] != '-' && b[7] != '_') throw Error("not a .blend file (unknown pointer size mark)");
  file.pointer_size_ = b[7] == '-' ? 8 : 4;
  if (b[8] == 'V') throw Error("big-endian .blend files are not supported");
  if (b[8] != 'v') throw Error("not a .blend file (unknown byte order mark)");
  for (int i = 9; i < 12; ++i)
    if (!std::isdigit(b[i])) throw Error("not a .blend file (version is not three digits)");
  // The digits "279" give 2 * 100 + 7 * 10 + 9 = 279.
  file.version_ = (b[9] - '0') * 100 + (b[10] - '0') * 10 + (b[11] - '0');
  file.parse_blocks();
  return file;
}

void File::parse_blocks() {
  Bytes all(bytes_.data(), bytes_.size());
  // A header holds the code (4 bytes), the length (4), the old address (pointer size), the struct
  // index (4) and the count (4): 24 bytes with 8-byte pointers, 20 with 4-byte ones.
  const std::size_t head = 16 + pointer_size_;
  const Block* dna = nullptr;
  std::size_t position = 12;
  for (;;) {
    std::string index = std::to_string(blocks_.size());
    if (!fits(all.size(), position, head))
      throw Error("truncated file: block " + index + " header at offset " +
                  std::to_string(position) + " is cut off (the file ends without ENDB)");
    Block block;
    block.code = printable_code(bytes_.data() + position);
    std::int64_t length = all.signed_at(position + 4, 4, "block header");
    block.old_address = all.unsigned_at(position + 8, pointer_size_, "block header");
    std::int64_t struct_index = all.signed_at(position + 8 + pointer_size_, 4, "block header");
    std::int64_t count = all.signed_at(position + 12 + pointer_size_, 4, "block header");
    block.header_offset = position;
    block.data_offset = position + head;
    // ENDB ends the list and is not stored. Leaving before the checks below means its length,
    // struct index and count are not judged, though its whole header must be present.
    if (block.code == "ENDB") break;
    // The numbers are read as signed so that a negative one is caught here, before the casts would
    // turn it into a huge size.
    if (length < 0 || struct_index < 0 || count < 0)
      throw Error("bad block " + index + " (" + block.code + ") at offset " +
                  std::to_string(position) + ": negative size, struct index or count");
    block.length = static_cast<std::size_t>(length);
    block.struct_index = static_cast<std::size_t>(struct_index);
    block.count = static_cast<std::size_t>(count);
    if (!fits(all.size(), block.data_offset, block.length))
      throw Error("bad block size or truncated file: block " + index + " (" + block.code +
                  ") at offset " + std::to_string(position) + " claims " +
                  std::to_string(block.length) + " bytes, the file has " +
                  std::to_string(all.size() - block.data_offset) + " left");
    // Stores the index the block is about to get, since blocks_ may move its elements as it grows.
    // If an address repeats, the first block keeps it. Zero stands for a null pointer and is left
    // out.
    if (block.old_address != 0) by_address_.emplace(block.old_address, blocks_.size());
    blocks_.push_back(std::move(block));
    position = blocks_.back().data_offset + blocks_.back().length;
  }
  // The catalogue may come after the blocks it describes, so it is looked for once all are listed.
  // By then blocks_ no longer grows and the pointer stays valid. With several DNA1 blocks the last
  // one is used.
  for (const Block& block : blocks_)
    if (block.code == "DNA1") dna = &block;
  if (dna == nullptr) throw Error("no struct catalogue (DNA1 block) in the file");
  try {
    catalogue_ = Catalogue::parse(data(*dna), pointer_size_);
  } catch (const Error& e) {
    throw Error(std::string("bad DNA1 block: ") + e.what());
  }
  // Struct indices can be checked only now that the catalogue is known.
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    if (blocks_[i].struct_index >= catalogue_.structs().size())
      throw Error("bad block " + std::to_string(i) + " (" + blocks_[i].code + "): struct index " +
                  std::to_string(blocks_[i].struct_index) + " of " +
                  std::to_string(catalogue_.structs().size()));
}

const Struct* File::struct_of(const Block& block) const {
  if (block.struct_index >= catalogue_.structs().size()) return nullptr;
  return &catalogue_.structs()[block.struct_index];
}

// Matches only the exact start of a block; an address pointing into the middle of one gives null.
const Block* File::block_at(std::uint64_t old_address) const {
  if (old_address == 0) return nullptr;
  auto found = by_address_.find(old_address);
  return found == by_address_.end() ? nullptr : &blocks_[found->second];
}

// Adds up field offsets along the path: if "a" is at 8 and "b" is at 4 inside the struct of "a",
// "a.b" gives 12. The last field may be a pointer, but the path cannot go through one, because the
// target lies in another block.
std::optional<std::size_t> File::offset_of(std::string_view struct_name,
                                           std::string_view path) const {
  std::size_t offset = 0;
  const Struct* s = find_struct(struct_name);
  while (s != nullptr) {
    std::size_t dot = path.find('.');
    const Field* field = s->field(path.substr(0, dot));
    if (field == nullptr) return std::nullopt;
    offset += field->offset;
    if (dot == std::string_view::npos) return offset;
    path.remove_prefix(dot + 1);
    s = field->pointer ? nullptr : find_struct(field->type);
  }
  return std::nullopt;
}

Bytes File::data(const Block& block) const {
  // parse_blocks() checked every block against the file's size.
  return Bytes(bytes_.data() + block.data_offset, block.length);
}

Record File::record(const Block& block, std::size_t index) const {
  const Struct* type = struct_of(block);
  if (type == nullptr) throw Error("block " + block.code + " has no catalogued struct");
  return record(block, type->name, index);
}

// The struct named here may differ from the block's own; what counts is that the record fits. With
// 20-byte records, index 2 starts at 40 and needs a block of at least 60 bytes.
Record File::record(const Block& block, std::string_view struct_name, std::size_t index) const {
  const Struct* type = find_struct(struct_name);
  if (type == nullptr) throw Error("the struct catalogue has no " + std::string(struct_name));
  std::size_t offset = 0;
  if (!multiply(index, type->size, &offset) || !fits(block.length, offset, type->size))
    throw Error("record " + std::to_string(index) + " of " + type->name + " (" +
                std::to_string(type->size) + " bytes) lies outside its " +
                std::to_string(block.length) + "-byte " + block.code + " block");
  return Record(*this, block, *type, offset);
}

// Checks that count elements fit in the block at that address, without comparing the block's own
// struct with the requested one. An empty struct name makes count a number of bytes. A null
// address throws even when count is zero.
const Block& File::array(std::uint64_t old_address, std::string_view struct_name, std::size_t count,
                         const std::string& what) const {
  const Block* block = block_at(old_address);
  if (block == nullptr)
    throw Error(what + " points to nowhere (" + hex(old_address) + " is no block's address)");
  std::size_t element = 1;
  if (!struct_name.empty()) {
    const Struct* type = find_struct(struct_name);
    if (type == nullptr) throw Error("the struct catalogue has no " + std::string(struct_name));
    element = type->size;
  }
  std::size_t bytes = 0;
  if (!multiply(count, element, &bytes) || bytes > block->length)
    throw Error(what + ": " + std::to_string(count) + " x " + std::to_string(element) +
                " bytes do not fit in its " + std::to_string(block->length) + "-byte block");
  return *block;
}

// Also false when the field is catalogued but would reach past the end of the block.
bool Record::has(std::string_view path) const {
  try {
    locate(path);
    return true;
  } catch (const Error&) {
    return false;
  }
}

std::string Record::where(std::string_view path) const {
  return type_->name + "." + std::string(path);
}

// Works like File::offset_of(), but starts at the record's own offset, so the result is relative
// to the block's data. The whole field must fit, including all its array elements.
Record::Located Record::locate(std::string_view path) const {
  const Struct* s = type_;
  std::size_t offset = offset_;
  std::string_view rest = path;
  for (;;) {
    std::size_t dot = rest.find('.');
    const Field* field = s->field(rest.substr(0, dot));
    if (field == nullptr) throw Error("the struct catalogue has no field " + where(path));
    offset += field->offset;
    if (dot == std::string_view::npos) {
      if (!fits(block_->length, offset, field->size))
        throw Error(where(path) + " lies outside its " + block_->code + " block");
      return {field, offset};
    }
    rest.remove_prefix(dot + 1);
    s = field->pointer ? nullptr : file_->find_struct(field->type);
    if (s == nullptr) throw Error(where(path) + ": " + field->name + " is not a nested struct");
  }
}

// The index applies to the last field of the path and runs flat over all dimensions: in a float
// "mat[4][4]", row 1, column 2 is index 6, 24 bytes in. A field that is no array accepts only
// index 0.
Record::Located Record::element(std::string_view path, std::size_t index) const {
  Located at = locate(path);
  if (index >= at.field->count)
    throw Error(where(path) + "[" + std::to_string(index) + "] is past its " +
                std::to_string(at.field->count) + " elements");
  at.offset += index * at.field->element;
  return at;
}

std::int64_t Record::integer(std::string_view path, std::size_t index) const {
  Located at = element(path, index);
  const std::string& t = at.field->type;
  if (at.field->pointer || t == "float" || t == "double" || at.field->element == 0 ||
      at.field->element > 8 || file_->find_struct(t) != nullptr)
    throw Error(where(path) + " is " + t + (at.field->pointer ? " *" : "") + ", not an integer");
  Bytes data = file_->data(*block_);
  // Signedness comes from the first letter of the type name: a byte 0xff reads as 255 from a
  // "uchar" and as -1 from a "char".
  if (!t.empty() && t[0] == 'u')
    return static_cast<std::int64_t>(data.unsigned_at(at.offset, at.field->element, "field"));
  return data.signed_at(at.offset, at.field->element, "field");
}

// Integer fields are refused, not converted.
double Record::real(std::string_view path, std::size_t index) const {
  Located at = element(path, index);
  Bytes data = file_->data(*block_);
  if (!at.field->pointer && at.field->type == "float") return data.float_at(at.offset, "field");
  if (!at.field->pointer && at.field->type == "double") return data.double_at(at.offset, "field");
  throw Error(where(path) + " is " + at.field->type + ", not a float or double");
}

// Gives the address as stored in the file, meant for lookup through block_at() or array(), not for
// dereferencing.
std::uint64_t Record::pointer(std::string_view path, std::size_t index) const {
  Located at = element(path, index);
  if (!at.field->pointer) throw Error(where(path) + " is not a pointer");
  return file_->data(*block_).unsigned_at(at.offset, at.field->element, "field");
}

std::string Record::text(std::string_view path) const {
  Located at = locate(path);
  if (at.field->pointer || (at.field->type != "char" && at.field->type != "uchar"))
    throw Error(where(path) + " is " + at.field->type + ", not text");
  Bytes field = file_->data(*block_).slice(at.offset, at.field->size, "field");
  const char* start = reinterpret_cast<const char*>(field.data());
  // Text that fills its field may have no terminator, so the length is capped at the field's size.
  return std::string(start, strnlen(start, field.size()));
}

// The new record shares this one's block and starts at the nested struct, so its paths are
// relative to that. For an array of structs this is the first element.
Record Record::member(std::string_view path) const {
  Located at = locate(path);
  const Struct* s = at.field->pointer ? nullptr : file_->find_struct(at.field->type);
  if (s == nullptr) throw Error(where(path) + " is not a nested struct");
  return Record(*file_, *block_, *s, at.offset);
}

}  // namespace clib::blendfile

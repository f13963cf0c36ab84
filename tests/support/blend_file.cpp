#include "support/blend_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace clib::test::blend {
namespace {

// A bounds-checked little-endian cursor over the catalogue's bytes.
class Cursor {
 public:
  Cursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }

  std::uint64_t integer(std::size_t bytes) {
    if (!take(bytes)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
      value |= static_cast<std::uint64_t>(data_[position_ - bytes + i]) << (8 * i);
    return value;
  }
  bool expect(const char* tag) {
    std::size_t n = std::strlen(tag);
    if (!take(n) || std::memcmp(data_ + position_ - n, tag, n) != 0) ok_ = false;
    return ok_;
  }
  std::string text() {
    const void* end = ok_ ? std::memchr(data_ + position_, 0, size_ - position_) : nullptr;
    if (end == nullptr) {
      ok_ = false;
      return {};
    }
    std::string value(reinterpret_cast<const char*>(data_ + position_),
                      static_cast<const unsigned char*>(end) - (data_ + position_));
    position_ += value.size() + 1;
    return value;
  }
  void align4() { position_ = std::min(size_, (position_ + 3) & ~std::size_t{3}); }

 private:
  bool take(std::size_t bytes) {
    if (!ok_ || size_ - position_ < bytes) return ok_ = false;
    position_ += bytes;
    return true;
  }
  const unsigned char* data_;
  std::size_t size_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

std::string bare_name(const std::string& declaration) {
  std::string name;
  for (char c : declaration) {
    if (c == '[') break;
    if (c != '*' && c != '(' && c != ')') name += c;
  }
  return name;
}

std::size_t array_count(const std::string& declaration) {
  std::size_t count = 1;
  for (std::size_t at = declaration.find('['); at != std::string::npos;
       at = declaration.find('[', at + 1))
    count *= static_cast<std::size_t>(std::strtoul(declaration.c_str() + at + 1, nullptr, 10));
  return count;
}

bool fail(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace

const Field* Struct::field(std::string_view bare) const {
  for (const Field& f : fields)
    if (f.name == bare) return &f;
  return nullptr;
}

std::optional<File> File::read(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail(error, "cannot open " + path);
    return std::nullopt;
  }
  File file;
  file.bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!file.parse(error)) return std::nullopt;
  return file;
}

bool File::parse(std::string* error) {
  if (bytes_.size() < 12 || std::memcmp(bytes_.data(), "BLENDER", 7) != 0)
    return fail(error, "not a .blend file");
  if (bytes_[7] != '-' && bytes_[7] != '_') return fail(error, "unknown pointer size");
  pointer_size_ = bytes_[7] == '-' ? 8 : 4;
  if (bytes_[8] != 'v') return fail(error, "big-endian files are not supported");
  version_ = std::atoi(std::string(bytes_.begin() + 9, bytes_.begin() + 12).c_str());

  const Block* dna = nullptr;
  std::size_t position = 12;
  std::size_t head = 16 + pointer_size_;
  while (true) {
    if (bytes_.size() - position < head) return fail(error, "truncated block header");
    Cursor cursor(bytes_.data() + position, head);
    Block block;
    block.code.assign(reinterpret_cast<const char*>(bytes_.data() + position), 4);
    block.code.resize(strnlen(block.code.c_str(), 4));
    cursor.integer(4);
    block.length = cursor.integer(4);
    block.old_address = cursor.integer(pointer_size_);
    block.struct_index = static_cast<int>(cursor.integer(4));
    block.count = static_cast<int>(cursor.integer(4));
    block.data_offset = position + head;
    if (block.code == "ENDB") break;
    if (bytes_.size() - block.data_offset < block.length) return fail(error, "truncated block");
    blocks_.push_back(block);
    position = block.data_offset + block.length;
  }
  for (const Block& block : blocks_)
    if (block.code == "DNA1") dna = &block;
  if (dna == nullptr) return fail(error, "no struct catalogue");
  return parse_catalogue(*dna, error);
}

bool File::parse_catalogue(const Block& dna, std::string* error) {
  Cursor in(bytes_.data() + dna.data_offset, dna.length);
  std::vector<std::string> names, types;
  std::vector<std::size_t> lengths;
  in.expect("SDNA");
  in.expect("NAME");
  for (std::uint64_t n = in.integer(4); in.ok() && n > 0; --n) names.push_back(in.text());
  in.align4();
  in.expect("TYPE");
  for (std::uint64_t n = in.integer(4); in.ok() && n > 0; --n) types.push_back(in.text());
  in.align4();
  in.expect("TLEN");
  for (std::size_t i = 0; in.ok() && i < types.size(); ++i) lengths.push_back(in.integer(2));
  in.align4();
  in.expect("STRC");
  for (std::uint64_t n = in.integer(4); in.ok() && n > 0; --n) {
    std::size_t type = in.integer(2);
    std::size_t field_count = in.integer(2);
    if (type >= types.size()) return fail(error, "bad struct type index");
    Struct s{types[type], lengths[type], {}};
    std::size_t offset = 0;
    for (std::size_t f = 0; in.ok() && f < field_count; ++f) {
      std::size_t field_type = in.integer(2);
      std::size_t field_name = in.integer(2);
      if (field_type >= types.size() || field_name >= names.size())
        return fail(error, "bad field index in " + s.name);
      Field field;
      field.type = types[field_type];
      field.declaration = names[field_name];
      field.name = bare_name(field.declaration);
      field.pointer = field.declaration.find('*') != std::string::npos;
      std::size_t element = field.pointer ? pointer_size_ : lengths[field_type];
      field.count = array_count(field.declaration);
      field.size = element * field.count;
      field.offset = offset;
      offset += field.size;
      s.fields.push_back(std::move(field));
    }
    structs_.push_back(std::move(s));
  }
  if (!in.ok()) return fail(error, "truncated struct catalogue");
  return true;
}

const Struct* File::find_struct(std::string_view name) const {
  for (const Struct& s : structs_)
    if (s.name == name) return &s;
  return nullptr;
}

const Struct* File::struct_of(const Block& block) const {
  if (block.struct_index < 0 || static_cast<std::size_t>(block.struct_index) >= structs_.size())
    return nullptr;
  return &structs_[block.struct_index];
}

const Block* File::block_at(std::uint64_t old_address) const {
  if (old_address == 0) return nullptr;
  for (const Block& block : blocks_)
    if (block.old_address == old_address) return &block;
  return nullptr;
}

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

std::int64_t File::read_int(const Block& block, std::size_t offset, std::size_t bytes) const {
  if (offset > block.length || block.length - offset < bytes || bytes > 8) return 0;
  Cursor cursor(bytes_.data() + block.data_offset + offset, bytes);
  std::uint64_t value = cursor.integer(bytes);
  if (bytes < 8 && (value >> (8 * bytes - 1)) != 0) value |= ~std::uint64_t{0} << (8 * bytes);
  return static_cast<std::int64_t>(value);
}

float File::read_float(const Block& block, std::size_t offset) const {
  auto bits = static_cast<std::uint32_t>(read_int(block, offset, 4));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t File::read_pointer(const Block& block, std::size_t offset) const {
  if (offset > block.length || block.length - offset < pointer_size_) return 0;
  Cursor cursor(bytes_.data() + block.data_offset + offset, pointer_size_);
  return cursor.integer(pointer_size_);
}

std::string File::read_text(const Block& block, std::size_t offset, std::size_t max_bytes) const {
  if (offset >= block.length) return {};
  const char* start = reinterpret_cast<const char*>(bytes_.data() + block.data_offset + offset);
  return std::string(start, strnlen(start, std::min(max_bytes, block.length - offset)));
}

std::string shared_blend_dir() {
  return std::string(CLIB_SHARED_DIR) + "/blend";
}

std::vector<std::string> shared_blend_files() {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(shared_blend_dir(), ignored))
    if (entry.path().extension() == ".blend") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace clib::test::blend

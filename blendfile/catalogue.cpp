/*
 * Turns the bytes of a struct catalogue into tables of names, types, lengths and structs, and
 * works out where each field sits. parse() moves a Cursor through NAME, TYPE, TLEN and STRC in
 * that order, because struct entries refer to names and types by index into the lists read before
 * them. Offsets are a running sum of field sizes, so the length check that closes each struct also
 * vouches for its offsets. Malformed input ends in a thrown Error, not in a partly filled
 * Catalogue.
 */
#include "blendfile/catalogue.h"

#include <cctype>

namespace clib::blendfile {
namespace {

// A cursor over the catalogue's bytes; every read is checked by Bytes.
class Cursor {
 public:
  explicit Cursor(Bytes bytes) : bytes_(bytes) {}
  std::size_t remaining() const { return bytes_.size() - position_; }

  // The position moves only after the checked read succeeds, so a throw leaves it where it was.
  std::uint64_t integer(std::size_t width, const char* what) {
    std::uint64_t value = bytes_.unsigned_at(position_, width, what);
    position_ += width;
    return value;
  }
  void expect(const char* tag) {
    Bytes found = bytes_.slice(position_, 4, "struct catalogue");
    if (std::memcmp(found.data(), tag, 4) != 0)
      throw Error(std::string("struct catalogue: no ") + tag + " section where one belongs");
    position_ += 4;
  }
  // Reads up to the zero byte and steps past it. The search covers only the bytes left, so at the
  // end of the data it finds nothing and throws.
  std::string text(const char* what) {
    const void* end = std::memchr(bytes_.data() + position_, 0, remaining());
    if (end == nullptr) throw Error(std::string("struct catalogue: unterminated ") + what);
    const char* start = reinterpret_cast<const char*>(bytes_.data() + position_);
    std::string value(start, static_cast<const char*>(end) - start);
    position_ += value.size() + 1;
    return value;
  }
  // Rounds up to a multiple of four counted from the start of the catalogue: 13 becomes 16, 16
  // stays. Clamping to the size keeps remaining() from wrapping below zero when the padding is cut
  // short.
  void align4() {
    std::size_t aligned = (position_ + 3) & ~std::size_t{3};
    position_ = aligned < bytes_.size() ? aligned : bytes_.size();
  }

 private:
  Bytes bytes_;
  std::size_t position_ = 0;
};

// A section count, refused when the section could not hold that many entries of at least
// min_bytes each.
std::size_t section_count(Cursor& in, const char* section, std::size_t min_bytes) {
  std::uint64_t count = in.integer(4, section);
  // Dividing the bytes left, instead of multiplying the count, cannot overflow. It also bounds the
  // loop the caller runs on this count.
  if (count > in.remaining() / min_bytes)
    throw Error(std::string("struct catalogue: ") + section + " count " + std::to_string(count) +
                " does not fit in the " + std::to_string(in.remaining()) + " bytes left");
  return static_cast<std::size_t>(count);
}

// Drops stars and parentheses and stops at the first bracket: "*mat[4][4]" gives "mat".
std::string bare_name(const std::string& declaration) {
  std::string name;
  for (char c : declaration) {
    if (c == '[') break;
    if (c != '*' && c != '(' && c != ')') name += c;
  }
  return name;
}

// The product of the declaration's array dimensions ("mat[4][4]" is 16).
std::size_t array_count(const std::string& declaration) {
  constexpr std::size_t kLargest = std::size_t{1} << 31;
  std::size_t count = 1;
  for (std::size_t at = declaration.find('['); at != std::string::npos;
       at = declaration.find('[', at + 1)) {
    std::size_t dimension = 0, digit = at + 1;
    for (;
         digit < declaration.size() && std::isdigit(static_cast<unsigned char>(declaration[digit]));
         ++digit) {
      dimension = dimension * 10 + static_cast<std::size_t>(declaration[digit] - '0');
      // Stopping here leaves digit on a numeral instead of the closing bracket, so the test below
      // refuses the oversized dimension.
      if (dimension > kLargest) break;
    }
    if (digit == at + 1 || digit >= declaration.size() || declaration[digit] != ']' ||
        !multiply(count, dimension, &count) || count > kLargest)
      throw Error("struct catalogue: bad array size in field \"" + declaration + "\"");
  }
  return count;
}

}  // namespace

const Field* Struct::field(std::string_view bare) const {
  for (const Field& f : fields)
    if (f.name == bare) return &f;
  return nullptr;
}

const Struct* Catalogue::find(std::string_view name) const {
  auto found = by_name_.find(std::string(name));
  return found == by_name_.end() ? nullptr : &structs_[found->second];
}

Catalogue Catalogue::parse(Bytes dna, std::size_t pointer_size) {
  Catalogue c;
  Cursor in(dna);
  in.expect("SDNA");
  in.expect("NAME");
  for (std::size_t n = section_count(in, "NAME", 1); n > 0; --n)
    c.names_.push_back(in.text("name"));
  in.align4();
  in.expect("TYPE");
  for (std::size_t n = section_count(in, "TYPE", 1); n > 0; --n)
    c.types_.push_back(in.text("type"));
  in.align4();
  in.expect("TLEN");
  // TLEN has no count of its own. One 2-byte length per type keeps lengths_ parallel to types_, so
  // one index serves both.
  for (std::size_t i = 0; i < c.types_.size(); ++i) c.lengths_.push_back(in.integer(2, "TLEN"));
  in.align4();
  in.expect("STRC");
  // The least a struct can take is 4 bytes: its type index and its field count.
  for (std::size_t n = section_count(in, "STRC", 4); n > 0; --n) {
    std::size_t type = in.integer(2, "STRC");
    std::size_t field_count = in.integer(2, "STRC");
    if (type >= c.types_.size())
      throw Error("struct catalogue: struct " + std::to_string(c.structs_.size()) +
                  " has type index " + std::to_string(type) + " of " +
                  std::to_string(c.types_.size()));
    Struct s{c.types_[type], c.lengths_[type], {}};
    std::size_t offset = 0;
    for (std::size_t f = 0; f < field_count; ++f) {
      std::size_t field_type = in.integer(2, "STRC");
      std::size_t field_name = in.integer(2, "STRC");
      if (field_type >= c.types_.size() || field_name >= c.names_.size())
        throw Error("struct catalogue: field " + std::to_string(f) + " of " + s.name +
                    " names type " + std::to_string(field_type) + " and name " +
                    std::to_string(field_name) + " beyond the lists");
      Field field;
      field.type = c.types_[field_type];
      field.declaration = c.names_[field_name];
      field.name = bare_name(field.declaration);
      field.pointer = field.declaration.find('*') != std::string::npos;
      // A pointer takes the file's pointer size whatever it points to, so the length of the target
      // type plays no part.
      field.element = field.pointer ? pointer_size : c.lengths_[field_type];
      field.count = array_count(field.declaration);
      field.size = field.element * field.count;  // both below 2^31: no overflow
      field.offset = offset;
      offset += field.size;
      s.fields.push_back(std::move(field));
    }
    // No padding is inferred between fields: a 4-byte float followed by a float "co[3]" must
    // belong to a struct of exactly 16 bytes.
    if (offset != s.size)
      throw Error("struct catalogue is inconsistent: " + s.name + " is " + std::to_string(s.size) +
                  " bytes but its fields add up to " + std::to_string(offset));
    // The map holds an index because pointers into structs_ would go stale as it grows. For a
    // repeated name, emplace keeps the first struct.
    c.by_name_.emplace(s.name, c.structs_.size());
    c.structs_.push_back(std::move(s));
  }
  return c;
}

}  // namespace clib::blendfile

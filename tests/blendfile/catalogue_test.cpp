// The struct catalogue: field offsets and sizes worked out from names, types and lengths, and
// a clear error for every section that is missing, cut off or inconsistent.
#include "blendfile/catalogue.h"

#include "blendfile/file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace clib::blendfile {
namespace {

// Writes small struct catalogues byte by byte and checks what the parser makes of them. A test
// adjusts the names, types, lengths or structs, has them serialised, and then reads offsets back
// or expects an Error that gives the reason. The serialiser checks nothing, so a damaged
// description reaches the parser as it is. The length of Thing must match its fields, 40 bytes
// with 8-byte pointers and 32 with 4-byte ones, so tests that expect a successful parse set
// lengths[4] first.
struct Dna {
  std::vector<std::string> names = {"*next", "co[3]", "mat[2][2]", "flag", "(*call)()"};
  std::vector<std::string> types = {"char", "short", "int", "float", "Thing"};
  std::vector<int> lengths = {1, 2, 4, 4, 48};
  // struct Thing { Thing *next; float co[3]; short mat[2][2]; int flag; int (*call)(); }
  std::vector<std::vector<int>> structs = {{4, 5, 4, 0, 3, 1, 1, 2, 2, 3, 2, 4}};
  std::string section_tag = "TYPE";

  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> out;
    auto tag = [&](const std::string& t) { out.insert(out.end(), t.begin(), t.end()); };
    // Little-endian: 0x0102 in two bytes is written 02 01.
    auto word = [&](std::uint32_t v, int width) {
      for (int i = 0; i < width; ++i) out.push_back((v >> (8 * i)) & 0xff);
    };
    auto align = [&] {
      while (out.size() % 4 != 0) out.push_back(0);
    };
    // A count, then the texts, each ended by a zero byte, then padding to a multiple of 4 so that
    // the next tag starts aligned.
    auto texts = [&](const std::vector<std::string>& list) {
      word(static_cast<std::uint32_t>(list.size()), 4);
      for (const std::string& s : list) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
      }
      align();
    };
    tag("SDNA");
    tag("NAME");
    texts(names);
    tag(section_tag);
    texts(types);
    tag("TLEN");
    for (int l : lengths) word(static_cast<std::uint32_t>(l), 2);
    align();
    tag("STRC");
    word(static_cast<std::uint32_t>(structs.size()), 4);
    // A struct is its type index and field count, then a type and a name index for each field: 4,
    // 5 opens Thing, and 3, 1 is float co[3]. No padding follows the last struct.
    for (const std::vector<int>& s : structs)
      for (int v : s) word(static_cast<std::uint32_t>(v), 2);
    return out;
  }
};

Catalogue parse(const std::vector<unsigned char>& bytes) {
  return Catalogue::parse(Bytes(bytes.data(), bytes.size()), 8);
}

// Each offset is the sum of the sizes before it: next ends at 8, co at 20, mat at 28, flag at 32,
// call at 40. size covers the whole array and count multiplies its dimensions, so mat has 2 × 2 =
// 4 elements in 8 bytes. Fields are looked up without stars, brackets or parentheses.
TEST(Catalogue, WorksOutOffsetsOfPointersArraysAndFunctionPointers) {
  Dna dna;
  dna.lengths[4] = 40;  // 8 + 12 + 8 + 4 + 8
  std::vector<unsigned char> bytes = dna.bytes();
  Catalogue c = parse(bytes);
  const Struct* thing = c.find("Thing");
  ASSERT_NE(thing, nullptr);
  struct Expected {
    const char* name;
    std::size_t offset, size, count;
    bool pointer;
  };
  const Expected expected[] = {{"next", 0, 8, 1, true},
                               {"co", 8, 12, 3, false},
                               {"mat", 20, 8, 4, false},
                               {"flag", 28, 4, 1, false},
                               {"call", 32, 8, 1, true}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const Field* f = thing->field(e.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->offset, e.offset);
    EXPECT_EQ(f->size, e.size);
    EXPECT_EQ(f->count, e.count);
    EXPECT_EQ(f->pointer, e.pointer);
  }
  EXPECT_EQ(thing->field("nothing"), nullptr);
  EXPECT_EQ(c.find("Other"), nullptr);
}

TEST(Catalogue, FourBytePointersShiftTheFieldsAfterThem) {
  Dna dna;
  dna.lengths[4] = 32;  // 4 + 12 + 8 + 4 + 4
  std::vector<unsigned char> bytes = dna.bytes();
  Catalogue c = Catalogue::parse(Bytes(bytes.data(), bytes.size()), 4);
  // Only the pointers shrink: co moves from 8 to 4, and call to 4 + 12 + 8 + 4 = 28.
  EXPECT_EQ(c.find("Thing")->field("co")->offset, 4u);
  EXPECT_EQ(c.find("Thing")->field("call")->offset, 28u);
}

// A whole file around the catalogue: header, one record block, DNA1, ENDB, with 4- or 8-byte
// pointers in the block headers as the header's mark says.
std::vector<unsigned char> file_with(const Dna& dna, std::size_t pointer_size) {
  // The mark after BLENDER gives the pointer size, - for 8 bytes and _ for 4, which makes a block
  // header 24 or 20 bytes long.
  std::string header = pointer_size == 8 ? "BLENDER-v279" : "BLENDER_v279";
  std::vector<unsigned char> out(header.begin(), header.end());
  auto word = [&](std::uint64_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out.push_back((v >> (8 * i)) & 0xff);
  };
  auto block = [&](const char* code, std::size_t length, std::uint64_t address) {
    out.insert(out.end(), code, code + 4);
    word(length, 4);
    word(address, pointer_size);
    word(0, 4);  // struct index: Thing
    word(1, 4);
  };
  std::size_t thing = pointer_size == 8 ? 40 : 32;
  block("TEST", thing, 0x1234);
  out.resize(out.size() + thing, 0);
  // 1.0f is 0x3f800000, so its little-endian bytes are 00 00 80 3f; co starts right after the one
  // pointer.
  out[out.size() - thing + pointer_size] = 0x00;  // co[0] = 1.0f
  out[out.size() - thing + pointer_size + 3] = 0x3f;
  out[out.size() - thing + pointer_size + 2] = 0x80;
  std::vector<unsigned char> sdna = dna.bytes();
  block("DNA1", sdna.size(), 0x5678);
  out.insert(out.end(), sdna.begin(), sdna.end());
  block("ENDB", 0, 0);
  return out;
}

TEST(Catalogue, FilesOfEitherPointerSizeReadTheirRecordsThroughIt) {
  for (std::size_t pointer_size : {4u, 8u}) {
    SCOPED_TRACE(pointer_size);
    Dna dna;
    dna.lengths[4] = pointer_size == 8 ? 40 : 32;
    File file = File::parse(file_with(dna, pointer_size));
    EXPECT_EQ(file.pointer_size(), pointer_size);
    EXPECT_EQ(file.version(), 279);
    // TEST and DNA1; the closing ENDB is not counted.
    ASSERT_EQ(file.blocks().size(), 2u);
    const Block* thing = file.block_at(0x1234);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(file.record(*thing).type().name, "Thing");
    EXPECT_EQ(file.record(*thing).real("co", 0), 1.0);
    EXPECT_EQ(file.offset_of("Thing", "flag"), pointer_size + 20);
  }
}

struct Damage {
  const char* label;
  void (*apply)(Dna&);
  const char* message;  // a part of the error's text
};

class DamagedCatalogue : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCatalogue, IsRefusedWithItsReason) {
  Dna dna;
  // With this length the undamaged description parses, so the error comes from the applied change.
  dna.lengths[4] = 40;
  GetParam().apply(dna);
  std::vector<unsigned char> bytes = dna.bytes();
  try {
    parse(bytes);
    ADD_FAILURE() << "parsed";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// In structs[0], element 0 is the struct's type, 1 its field count and 3 the name of its first
// field. With only four lengths, a reader that takes five uses up the first two letters of STRC,
// and the step to the next multiple of 4 skips the other two, so the tag is no longer found.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCatalogue,
    ::testing::Values(
        Damage{"length_disagrees", [](Dna& d) { d.lengths[4] = 44; }, "fields add up to 40"},
        Damage{"bad_array_size", [](Dna& d) { d.names[1] = "co[x]"; }, "bad array size"},
        Damage{"unclosed_array", [](Dna& d) { d.names[1] = "co[3"; }, "bad array size"},
        Damage{"huge_array", [](Dna& d) { d.names[1] = "co[99999999999]"; }, "bad array size"},
        Damage{"missing_section", [](Dna& d) { d.section_tag = "TYPX"; }, "no TYPE section"},
        Damage{"struct_type_beyond_list", [](Dna& d) { d.structs[0][0] = 9; }, "type index 9 of 5"},
        Damage{"field_name_beyond_list", [](Dna& d) { d.structs[0][3] = 77; }, "beyond the lists"},
        Damage{"fields_cut_off", [](Dna& d) { d.structs[0][1] = 200; }, "past the end"},
        Damage{"too_few_lengths", [](Dna& d) { d.lengths.pop_back(); }, "no STRC section"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Catalogue, EveryCutOfItsBytesIsRefused) {
  Dna dna;
  dna.lengths[4] = 40;
  std::vector<unsigned char> whole = dna.bytes();
  // The loop stops one byte short of the whole. The last struct ends the bytes without padding, so
  // even that cut goes through a field.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + size);
    EXPECT_THROW(parse(cut), Error) << "cut at " << size;
  }
}

TEST(Catalogue, ACountLargerThanItsSectionIsRefusedBeforeReading) {
  Dna dna;
  std::vector<unsigned char> bytes = dna.bytes();
  // The count follows the SDNA and NAME tags, at bytes 8 to 11, and becomes 0x00ffffff, over 16
  // million names. lengths[4] can stay at 48, since the names are refused before any struct is
  // measured.
  bytes[8] = bytes[9] = bytes[10] = 0xff;  // the NAME count
  try {
    parse(bytes);
    ADD_FAILURE() << "parsed";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("does not fit"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace clib::blendfile

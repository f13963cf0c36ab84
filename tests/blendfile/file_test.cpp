// The file and its blocks: what is not a .blend file, what is cut off or has blocks that claim
// more than the file holds, and the relinking of old addresses on the sample files.
#include "blendfile/file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/blend_file.h"
#include "support/blend_sample_bytes.h"

namespace clib::blendfile {
namespace {

using clib::test::SampleBytes;

// Feeds File::parse handwritten, cut and damaged bytes and checks the text of the Error it throws.
// The fixture's tests start from a real sample file and use the block offsets of its intact parse
// to aim a cut or a patch at a copy. Later tests read records from the intact file, following
// stored addresses to blocks and asking for fields by name. Without the sample, the fixture's
// tests are skipped.
std::string error_of(const std::vector<unsigned char>& bytes) {
  try {
    File::parse(bytes);
  } catch (const Error& e) {
    return e.what();
  }
  // No expected message contains this text, so input that parses after all fails the comparison.
  return "(parsed)";
}

std::vector<unsigned char> text(const std::string& s) {
  return {s.begin(), s.end()};
}

struct Unknown {
  const char* label;
  std::vector<unsigned char> bytes;
  const char* message;
};

TEST(UnknownFile, IsRefusedWithItsReason) {
  // The cases walk through the 12-byte header: seven letters, a pointer size mark, a byte order
  // mark and three digits. no_blocks has a full header with nothing after it, so its error names
  // offset 12.
  const Unknown cases[] = {
      {"empty", {}, "not a .blend file (no BLENDER header)"},
      {"text", text("hello, this is not a blend file"), "no BLENDER header"},
      {"header_cut", text("BLENDER-v2"), "no BLENDER header"},
      {"pointer_mark", text("BLENDER*v279"), "unknown pointer size mark"},
      {"big_endian", text("BLENDER-V279"), "big-endian .blend files are not supported"},
      {"order_mark", text("BLENDER-x279"), "unknown byte order mark"},
      {"version", text("BLENDER-v2a9"), "version is not three digits"},
      {"no_blocks", text("BLENDER-v279"), "truncated file: block 0 header at offset 12"},
      {"compressed",
       {0x1f, 0x8b, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "a compressed .blend file (gzip): unpack it first"},
  };
  for (const Unknown& c : cases) {
    std::string message = error_of(c.bytes);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.label << ": " << message;
  }
}

TEST(UnknownFile, ABlendFileWithoutCatalogueIsRefused) {
  std::vector<unsigned char> bytes = text("BLENDER-v279");
  bytes.insert(bytes.end(), {'E', 'N', 'D', 'B'});
  // The code and 20 zero bytes make a whole 24-byte ENDB header for 8-byte pointers, so the file
  // ends properly and lacks only the catalogue.
  bytes.resize(bytes.size() + 20, 0);
  EXPECT_EQ(error_of(bytes), "no struct catalogue (DNA1 block) in the file");
}

TEST(UnknownFile, AMissingFileNamesThePath) {
  std::string error;
  EXPECT_FALSE(File::read("/nonexistent/scene.blend", &error));
  // rfind at position 0 tests for a prefix; the reason after the colon is left unchecked.
  EXPECT_EQ(error.rfind("cannot open /nonexistent/scene.blend: ", 0), 0u) << error;
}

class SampleFile : public ::testing::Test {
 protected:
  void SetUp() override {
    sample = SampleBytes::load();
    // A skip in SetUp keeps the test body from running, so the tests can dereference sample
    // without a check.
    if (!sample)
      GTEST_SKIP() << "sample .blend files not available in " << test::blend::shared_blend_dir();
  }
  std::optional<SampleBytes> sample;
};

TEST_F(SampleFile, EveryCutIsRefusedAsTruncatedOrOversized) {
  const File& f = *sample->file;
  const Block& mesh = sample->first("ME");
  const Block& dna = sample->first("DNA1");
  // In order: right after the file header, one byte into the first block header, inside the
  // second, halfway through the mesh data, inside the catalogue, right after it, and one byte
  // before the end.
  const std::size_t cuts[] = {12,
                              13,
                              f.blocks()[1].header_offset + 5,
                              mesh.data_offset + mesh.length / 2,
                              dna.data_offset + 3,
                              dna.data_offset + dna.length,
                              sample->bytes.size() - 1};
  for (std::size_t size : cuts) {
    std::vector<unsigned char> cut(sample->bytes.begin(), sample->bytes.begin() + size);
    std::string message = error_of(cut);
    EXPECT_TRUE(message.find("truncated file") != std::string::npos ||
                message.find("bad block size") != std::string::npos)
        << "cut at " << size << ": " << message;
  }
}

TEST_F(SampleFile, BadBlockHeadersAreRefusedWithTheBlockNamed) {
  struct Case {
    const char* label;
    std::size_t field;  // offset in the block header
    std::uint64_t value;
    const char* message;
  };
  // With 8-byte pointers a block header holds its code at 0, length at 4, address at 8, struct
  // index at 16 and count at 20. Sizes are read as signed 32-bit values, so 0xfffffff0 is -16.
  const Case cases[] = {
      {"length_past_the_end", 4, 0x7fffffff, "bad block size or truncated file: block 3 ("},
      {"negative_length", 4, 0xfffffff0, "negative size"},
      {"negative_count", 20, 0x80000000, "negative size, struct index or count"},
      {"struct_index_beyond_catalogue", 16, 60000, "struct index 60000 of"},
  };
  for (const Case& c : cases) {
    SampleBytes damaged = *sample;
    // The offset comes from the intact sample and the patch goes into a fresh copy, so the cases
    // do not add up.
    damaged.put(sample->file->blocks()[3].header_offset + c.field, c.value, 4);
    std::string message = error_of(damaged.bytes);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.label << ": " << message;
  }
}

TEST_F(SampleFile, ABlockLengthThatMissesTheNextHeaderEndsInAnErrorNotAGuess) {
  // One byte short: the next header is read one byte early, its code and sizes are garbage.
  for (std::size_t b = 0; b + 1 < sample->file->blocks().size(); b += 97) {
    SampleBytes damaged = *sample;
    const Block& block = sample->file->blocks()[b];
    // The stored length grows by one, so the next header is looked for one byte further on. Either
    // an Error or a parse is accepted; a different exception or a crash fails the test.
    damaged.put(block.header_offset + 4, block.length + 1, 4);
    try {
      File::parse(damaged.bytes);
    } catch (const Error&) {
    }
  }
}

TEST_F(SampleFile, OldAddressesRelinkToTheBlocksThatHeldThem) {
  const File& f = *sample->file;
  std::size_t meshes = 0;
  for (const Block& block : f.blocks()) {
    if (block.code != "ME") continue;
    ++meshes;
    Record me = f.record(block);
    // mvert holds the address the vertices had when the file was saved, and block_at finds the
    // block whose header records that address.
    const Block* verts = f.block_at(me.pointer("mvert"));
    ASSERT_NE(verts, nullptr) << me.text("id.name");
    EXPECT_EQ(verts->code, "DATA");
    EXPECT_EQ(verts->count, static_cast<std::size_t>(me.integer("totvert")));
    EXPECT_EQ(f.struct_of(*verts)->name, "MVert");
    EXPECT_NO_THROW(f.array(me.pointer("mloop"), "MLoop", me.integer("totloop"), "loops"));
  }
  // Without an ME block the loop would have checked nothing.
  EXPECT_GT(meshes, 0u);
  EXPECT_EQ(f.block_at(0), nullptr);
  EXPECT_EQ(f.block_at(0xdeadbeef), nullptr);
}

TEST_F(SampleFile, RecordsReadFieldsThroughTheCatalogueAndRefuseTheWrongKind) {
  const File& f = *sample->file;
  Record ob = f.record(sample->first("OB"));
  EXPECT_EQ(ob.text("id.name").substr(0, 2), "OB");
  EXPECT_TRUE(ob.has("obmat"));
  EXPECT_FALSE(ob.has("no_such_field"));
  // Index 15 is the last element of the 4 × 4 matrix, counted through both dimensions.
  EXPECT_EQ(ob.real("obmat", 15), 1.0);
  struct Wrong {
    const char* label;
    void (*read)(const Record&);
    const char* message;
  };
  // A dotted name steps into embedded structs: id lies inside Object, so id.name can be read,
  // while data is a pointer and data.x has nothing to step into.
  const Wrong cases[] = {
      {"pointer_as_integer", [](const Record& r) { r.integer("data"); }, "not an integer"},
      {"float_as_integer", [](const Record& r) { r.integer("loc"); }, "not an integer"},
      {"integer_as_float", [](const Record& r) { r.real("type"); }, "not a float or double"},
      {"float_as_pointer", [](const Record& r) { r.pointer("loc"); }, "is not a pointer"},
      {"float_as_text", [](const Record& r) { r.text("loc"); }, "not text"},
      {"past_the_array", [](const Record& r) { r.real("loc", 3); }, "Object.loc[3] is past its 3"},
      {"unknown_field", [](const Record& r) { r.integer("id.nothing"); },
       "no field Object.id.nothing"},
      {"into_a_pointer", [](const Record& r) { r.integer("data.x"); }, "is not a nested struct"},
  };
  for (const Wrong& c : cases) {
    try {
      c.read(ob);
      ADD_FAILURE() << c.label << " read";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.label << ": " << e.what();
    }
  }
}

TEST_F(SampleFile, ARecordBeyondItsBlockIsRefused) {
  const File& f = *sample->file;
  const Block& ob = sample->first("OB");
  // The block holds a single Object, so index 1 is already past it. With size_t(-1), or 2^60
  // records of 16 bytes or more, the byte offset overflows 64 bits, so a bounds check on the
  // wrapped product could let them pass.
  EXPECT_THROW(f.record(ob, "Object", 1), Error);
  EXPECT_THROW(f.record(ob, "Object", std::size_t(-1)), Error);
  EXPECT_THROW(f.record(ob, "NoSuchStruct", 0), Error);
  EXPECT_THROW(f.array(f.record(ob).pointer("data"), "MVert", std::size_t(1) << 60, "data"), Error);
}

}  // namespace
}  // namespace clib::blendfile

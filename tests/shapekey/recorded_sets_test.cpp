// Copying the active recorded set into a key block, and the double-to-float conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "prop/idproperty.h"
#include "shapekey/recorded_sets.h"
#include "shapekey_fixture.h"
#include "support/default_allocator.h"
#include "support/property_builder.h"
#include "support/recorded_positions_builder.h"

namespace clib::test {
namespace {

using shapekey::float_from_double;

// Passed through gbk() at each comparison. How often it repeats in the expected output shows how
// much of the lookup failed: once for a missing set group, twice for a missing root group, four
// times on a mesh with no recorded sets at all.
const std::string kNullGroup = "  idp==NULL 0  \n";

// The exponents reach from float subnormals, below 2^-126, up to the top of the range. The factor
// of 1 to 2 can push a value past FLT_MAX, and those values are skipped because a plain cast of an
// out-of-range double is undefined, so it could not serve as the expected value.
TEST(DoubleToFloat, InRangeValuesRoundToTheNearestFloat) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> exponent(-140.0, 127.9);
  for (int i = 0; i < 20000; ++i) {
    double value = std::pow(2.0, exponent(random)) * (i % 2 == 0 ? 1 : -1);
    value *= 1.0 + static_cast<double>(random() % 1000003) / 1e6;
    if (std::fabs(value) > FLT_MAX) continue;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(float_from_double(value)),
              std::bit_cast<std::uint32_t>(static_cast<float>(value)))
        << value;
  }
  EXPECT_EQ(float_from_double(0.1), 0.1f);
  EXPECT_EQ(float_from_double(1.0 / 3.0), 1.0f / 3.0f);
  // An equality check would not do here, since -0.0f == 0.0f.
  EXPECT_TRUE(std::signbit(float_from_double(-0.0)));
  EXPECT_EQ(float_from_double(1e-50), 0.0f);
}

TEST(DoubleToFloat, BeyondTheRangeGivesInfinitiesOrTheLargestFloat) {
  // FLT_MAX is 0x1.fffffep127, so a value on this boundary is a tie. Rounding to even takes it up
  // to infinity, while the next double below it still rounds down to FLT_MAX.
  constexpr double kBoundary = 0x1.ffffffp127;  // halfway between FLT_MAX and 2^128
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    double value;
    float expected;
  } cases[] = {{FLT_MAX, FLT_MAX},
               {std::nextafter(static_cast<double>(FLT_MAX), 1e300), FLT_MAX},
               {std::nextafter(kBoundary, 0.0), FLT_MAX},
               {kBoundary, kInf},
               {1e39, kInf},
               {-1e39, -kInf},
               {-std::nextafter(kBoundary, 0.0), -FLT_MAX},
               {DBL_MAX, kInf},
               {std::numeric_limits<double>::infinity(), kInf},
               {-std::numeric_limits<double>::infinity(), -kInf}};
  for (const Case& c : cases) EXPECT_EQ(float_from_double(c.value), c.expected) << c.value;
  // NaN is unequal to everything, itself included, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(float_from_double(std::numeric_limits<double>::quiet_NaN())));
}

class RecordedSets : public ShapeKeyFixture {
 protected:
  // 0.1 and 1/3 have no exact float, and 1e39 and -1e39 lie beyond FLT_MAX (about 3.4e38), so one
  // write covers both rounding and overflow to either infinity.
  std::vector<Double3> recorded = {
      {0.1, 0.2, 0.3}, {1.0 / 3, -2.5, 1e39}, {-1e39, 7, 8}, {9, 10, 11}};
  std::vector<Double3> rest = {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
  // Must stay declared after recorded and rest: members are initialised in declaration order, and
  // this one reads both. "Smile" is the name stored as the active set.
  IDProperty* root = add_recorded_sets(me->id, "Smile", {{"Rest", rest}, {"Smile", recorded}});

  // Uses the library's own conversion, so the fixture's tests check which values land where; the
  // DoubleToFloat tests vouch for the rounding itself.
  std::vector<Float3> converted(const std::vector<Double3>& positions) {
    std::vector<Float3> out;
    for (const Double3& p : positions)
      out.push_back({float_from_double(p[0]), float_from_double(p[1]), float_from_double(p[2])});
    return out;
  }
  // Gives the property itself, not a copy, so that a test can damage its type or length in place.
  IDProperty* dict_of(const char* set) {
    return find_member(find_member(find_member(root, "MT"), set), "sDict");
  }
};

TEST_F(RecordedSets, TheActiveSetIsWrittenIntoTheBlockAsNearestFloats) {
  // The source is chosen by the active name and the target by the index: the set called Smile goes
  // into block 2, Frown, and the block called Smile keeps its own coordinates.
  ΔΔ把记录的位置应用到SK2(ob, 2);
  EXPECT_EQ(capture.out(), "SK=Frown\n");
  EXPECT_EQ(capture.err(), "");
  std::vector<Float3> expected = converted(recorded);
  EXPECT_EQ(expected[1][2], std::numeric_limits<float>::infinity());
  EXPECT_EQ(key_block_coordinates(*frown), expected);
  EXPECT_EQ(key_block_coordinates(*smile), kSmile);
  EXPECT_EQ(key_block_coordinates(*basis), kQuad);
}

TEST_F(RecordedSets, TheReferenceKeyAndAnotherActiveNameAreHonoured) {
  // The text is swapped for a new buffer from the same allocator as the old one. The length 5
  // counts the four letters of "Rest" and the terminating zero.
  IDProperty* active = find_member(root, "sActive");
  default_allocator::release(active->data.pointer);
  active->data.pointer = default_allocator::allocate(5);
  std::memcpy(active->data.pointer, "Rest", 5);
  active->len = 5;
  // Index -2 addresses the reference key, Basis; -1 addresses no block, as the last test shows.
  ΔΔ把记录的位置应用到SK2(ob, -2);
  EXPECT_EQ(capture.out(), "SK=Basis\n");
  EXPECT_EQ(key_block_coordinates(*basis), converted(rest));
}

TEST_F(RecordedSets, WithoutSDictOnlyTheBlockNameIsPrinted) {
  IDProperty* smile_set = find_member(find_member(root, "MT"), "Smile");
  // sActive still says "Smile", so the lookup by that name now fails. The block's name is printed
  // all the same, but no coordinate changes.
  std::strcpy(smile_set->name, "Other");
  ΔΔ把记录的位置应用到SK2(ob, 1);
  EXPECT_EQ(capture.out(), gbk(kNullGroup) + "SK=Smile\n");  // the set's group is not there
  EXPECT_EQ(key_block_coordinates(*smile), kSmile);
}

TEST_F(RecordedSets, MissingGroupsPrintTheirMessages) {
  IDProperty* active = find_member(root, "sActive");
  std::strcpy(active->name, "sInactive");
  ΔΔ把记录的位置应用到SK2(ob, 1);
  EXPECT_EQ(capture.out(), gbk("C=没有idp激活的设置名\n"));

  capture.clear();
  // The damage adds up: sActive stays renamed from the step above, but with the root group gone
  // the search ends before it matters, and the other message appears.
  std::strcpy(root->name, "MESH_XX");
  ΔΔ把记录的位置应用到SK2(ob, 1);
  EXPECT_EQ(capture.out(), gbk(kNullGroup + kNullGroup + "C=没有idpMeshS\n"));

  capture.clear();
  Object* bare = add_mesh_object(host, {.verts = kQuad});
  add_key_block(host, static_cast<Mesh*>(bare->data), "Basis");
  ΔΔ把记录的位置应用到SK2(bare, 0);
  EXPECT_EQ(capture.out(),
            gbk(kNullGroup + kNullGroup + kNullGroup + kNullGroup + "C=没有idpMeshS\n"));
  EXPECT_EQ(key_block_coordinates(*smile), kSmile);
}

// Only the type tags change while the data stays in place. Each tag is put back before the next
// step, so that one damage is tested at a time and the property ends the test with the type that
// matches its data. Unlike a plain absence, the wrong type must also be named on standard error.
TEST_F(RecordedSets, PropertiesOfAnotherTypeCountAsMissing) {
  IDProperty* active = find_member(root, "sActive");
  active->type = IDP_INT;  // its text is no longer read
  ΔΔ把记录的位置应用到SK2(ob, 1);
  EXPECT_EQ(capture.out(), gbk("C=没有idp激活的设置名\n"));
  EXPECT_NE(capture.err().find("sActive"), std::string::npos);
  active->type = IDP_STRING;

  capture.clear();
  dict_of("Smile")->type = IDP_GROUP;
  ΔΔ把记录的位置应用到SK2(ob, 1);
  EXPECT_EQ(capture.out(), "SK=Smile\n");
  EXPECT_NE(capture.err().find("sDict"), std::string::npos);
  EXPECT_EQ(key_block_coordinates(*smile), kSmile);
  dict_of("Smile")->type = IDP_IDPARRAY;

  capture.clear();
  root->type = IDP_INT;
  ΔΔ把记录的位置应用到SK2(ob, 1);
  EXPECT_EQ(capture.out(), gbk(kNullGroup + kNullGroup + "C=没有idpMeshS\n"));
  root->type = IDP_GROUP;
}

TEST_F(RecordedSets, ElementsThatAreNotThreeDoublesAreSkippedAndReportedOnce) {
  IDProperty* elements = static_cast<IDProperty*>(dict_of("Smile")->data.pointer);
  elements[0].subtype = IDP_FLOAT;  // read as doubles it would read twice its buffer
  elements[1].len = 2;
  elements[3].type = IDP_GROUP;
  ΔΔ把记录的位置应用到SK2(ob, 1);
  elements[3].type = IDP_ARRAY;  // freed as the array it is
  // A skipped element still uses up its vertex: element 2, the only sound one, lands on vertex 2
  // and does not move up to vertex 0.
  std::vector<Float3> expected = kSmile;
  expected[2] = converted(recorded)[2];
  EXPECT_EQ(key_block_coordinates(*smile), expected);
  EXPECT_EQ(std::count(capture.err().begin(), capture.err().end(), '\n'), 1);
}

TEST_F(RecordedSets, NeverMoreVerticesThanTheBlockOrTheSetHold) {
  dict_of("Smile")->len = 2;
  ΔΔ把记录的位置应用到SK2(ob, 1);
  std::vector<Float3> expected = {converted(recorded)[0], converted(recorded)[1], kSmile[2],
                                  kSmile[3]};
  EXPECT_EQ(key_block_coordinates(*smile), expected);
  EXPECT_NE(capture.err(), "");

  dict_of("Smile")->len = 4;
  frown->totelem = 3;  // a block shorter than the mesh
  capture.clear();
  ΔΔ把记录的位置应用到SK2(ob, 2);
  // The block's buffer still has four positions. Restoring the count before reading brings the
  // fourth into view, which proves that the write stopped after three.
  frown->totelem = 4;
  expected = converted(recorded);
  expected[3] = kFrown[3];
  EXPECT_EQ(key_block_coordinates(*frown), expected);
  EXPECT_NE(capture.err(), "");
}

TEST_F(RecordedSets, NoKeyBlockOrNoMeshWritesNothing) {
  // The fixture has blocks 0 to 2, so 3 is one past the end.
  for (int index : {-1, 3}) {
    capture.clear();
    ΔΔ把记录的位置应用到SK2(ob, index);
    EXPECT_EQ(capture.out(), "") << index;
    EXPECT_NE(capture.err(), "") << index;
  }
  // The data pointer still leads to a sound mesh; the type alone must be enough to refuse the
  // object.
  ob->type = 2;
  capture.clear();
  ΔΔ把记录的位置应用到SK2(ob, 1);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
  ΔΔ把记录的位置应用到SK2(nullptr, 1);
  EXPECT_EQ(key_block_coordinates(*smile), kSmile);
}

}  // namespace
}  // namespace clib::test

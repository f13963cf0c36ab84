// Face path lengths and their mean, and the export that can return world-space centres.
#include "strands/path_lengths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/console.h"
#include "strands/face_collection.h"
#include "support/console_bytes.h"
#include "support/mesh_builder.h"
#include "support/shapekey_builder.h"

namespace clib::test {
namespace {

// A unit square (path 3) and the triangle (0,0,0), (3,0,0), (3,4,0) (path 7).
MeshSpec square_and_triangle() {
  return {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {10, 0, 0}, {13, 0, 0}, {13, 4, 0}},
          .polys = {{0, 1, 2, 3}, {4, 5, 6}}};
}

// The values are copied into a plain vector before the ScopedVec goes out of scope. The capture
// keeps any report of the call off the test's own output.
std::vector<float> lengths_of(const Object* ob, int count, int key, float* mean) {
  ScopedVec<float> lengths;
  console::Capture quiet;
  *mean = strands::face_chain_lengths(ob, count, key, lengths.v);
  return {lengths->begin(), lengths->end()};
}

// With the closing edges the lengths would be 4 and 12. The mean covers just the polygons asked
// for: (3 + 7) / 2 = 5 for two, and 3 for one.
TEST(FacePathLengths, LeaveOutTheClosingEdge) {
  Host host;
  Object* ob = add_mesh_object(host, square_and_triangle());
  float mean = 0;
  EXPECT_EQ(lengths_of(ob, 2, -1, &mean), (std::vector<float>{3, 7}));
  EXPECT_EQ(mean, 5.0f);
  EXPECT_EQ(lengths_of(ob, 1, -1, &mean), (std::vector<float>{3}));
  EXPECT_EQ(mean, 3.0f);
}

TEST(FacePathLengths, CountIsLimitedToThePolygonsThatExist) {
  Host host;
  Object* ob = add_mesh_object(host, square_and_triangle());
  // A count of 5 is cut to the 2 polygons present and -3 is taken as none, both with a report.
  // Zero is a valid request and stays silent.
  struct Case {
    int count;
    std::vector<float> lengths;
    bool reported;
  } cases[] = {{2, {3, 7}, false}, {5, {3, 7}, true}, {-3, {}, true}, {0, {}, false}};
  for (const Case& c : cases) {
    ScopedVec<float> lengths;
    console::Capture capture;
    const float mean = strands::face_chain_lengths(ob, c.count, -1, lengths.v);
    EXPECT_EQ((std::vector<float>{lengths->begin(), lengths->end()}), c.lengths) << c.count;
    EXPECT_EQ(!capture.err().empty(), c.reported) << c.count << capture.err();
    // With no lengths the mean is zero divided by zero, so a caller has to expect NaN when the
    // count may be zero.
    if (c.lengths.empty()) {
      EXPECT_TRUE(std::isnan(mean)) << c.count;
    }
  }
}

// Key 1 is the second block added. Its square gives 2 + 2 + 2 = 6 and its triangle 6 + 8 = 14,
// while -1 falls back to the mesh's own coordinates.
TEST(FacePathLengths, FollowTheKeyBlock) {
  Host host;
  Mesh* me = add_mesh(host, square_and_triangle());
  add_key_block(host, me, "Basis");
  add_key_block(host, me, "Doubled",
                {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {10, 0, 0}, {16, 0, 0}, {16, 8, 0}});
  Object* ob = host.object({.type = 1, .data = me});
  float mean = 0;
  EXPECT_EQ(lengths_of(ob, 2, 1, &mean), (std::vector<float>{6, 14}));
  EXPECT_EQ(lengths_of(ob, 2, -1, &mean), (std::vector<float>{3, 7}));
}

TEST(FacePathLengthExport, WritesLengthsAndOnRequestWorldCentres) {
  Host host;
  Object* ob =
      add_mesh_object(host, square_and_triangle(),
                      {.obmat = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 0, 0, 1}}}});
  // The third argument has no effect, so the same results are expected for zero, a negative and a
  // large value.
  for (int unused : {0, -5, 99}) {
    std::vector<float> lengths(3, -7.0f), centres(6, -7.0f);
    console::Capture capture;
    EXPECT_EQ(fΔΔ收集面边长毛点序毛长(ob, 2, unused, -1, false, lengths.data(), centres.data()),
              5.0f);
    // Lengths stay in the object's own units: the matrix doubles everything, yet 3 and 7 come
    // back. The third entry shows that nothing is written past the count.
    EXPECT_EQ(lengths, (std::vector<float>{3, 7, -7}));
    EXPECT_EQ(centres, std::vector<float>(6, -7.0f));
    EXPECT_EQ(capture.out(), "");

    // Centres do go through the matrix. The square's centre (0.5, 0.5) becomes (2, 1), and the
    // triangle's x of 36 / 3 = 12 becomes 25.
    EXPECT_EQ(fΔΔ收集面边长毛点序毛长(ob, 1, unused, -1, true, lengths.data(), centres.data()),
              3.0f);
    // Centres of every polygon, whatever the count.
    EXPECT_EQ(centres, (std::vector<float>{2, 1, 0, 2 * (36.0f / 3) + 1, 2 * (4.0f / 3), 0}));
    EXPECT_EQ(capture.out(), gbk("V面序Vi面点ξ= 2\n"));
    // The shared lists stay filled after the call. Their size is still 2 on the second and third
    // pass, so they are rebuilt each time and not appended to.
    EXPECT_EQ(face_centre_list.v.size(), 2u);
    EXPECT_EQ(face_normal_list.v.size(), 2u);
  }
}

// A mean of lengths cannot be negative, so -1 is a clear failure value. A missing centre array is
// refused when centres are requested, and before any length is written.
TEST(FacePathLengthExport, NullArgumentsGiveMinusOne) {
  Host host;
  Object* ob = add_mesh_object(host, square_and_triangle());
  float lengths[2] = {};
  console::Capture capture;
  EXPECT_EQ(fΔΔ收集面边长毛点序毛长(nullptr, 2, 0, -1, false, lengths, nullptr), -1.0f);
  EXPECT_EQ(fΔΔ收集面边长毛点序毛长(ob, 2, 0, -1, true, lengths, nullptr), -1.0f);
  EXPECT_EQ(lengths[0], 0.0f);
  // Finding the text at position 0 means the report starts with the export's name.
  EXPECT_EQ(capture.err().rfind(gbk("fΔΔ收集面边长毛点序毛长: "), 0), 0u) << capture.err();
  EXPECT_NE(capture.err().find("is null"), std::string::npos);
}

}  // namespace
}  // namespace clib::test

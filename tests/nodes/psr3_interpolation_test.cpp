/*
 * Drives ΔΔPSR插值3, which eases location and rotation in one call, writes them to the object and
 * shows them in node sockets. The fixture builds a node with three vector sockets, and the tests
 * compare the object's fields, its matrix and the sockets after a call. The later tests replace
 * one socket with null or with a boolean one and check that the rest of the call still takes
 * effect.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "nodes/euler.h"
#include "nodes/interpolation.h"
#include "nodes/interpolation_fixture.h"
#include "support/node_builder.h"

namespace clib::test {
namespace {

// The sockets start at -9, a value that none of the eased results takes, so a socket that was not
// written shows up in the comparison.
class TwoChannelTest : public InterpolationTest {
 protected:
  bNode* node = add_node(host, add_node_tree(host), "ZOMEK_NodePSR", "PSR");
  bNodeSocket* location_socket = add_output(host, node, "loc", Float3{-9, -9, -9});
  bNodeSocket* rotation_socket = add_output(host, node, "rot", Float3{-9, -9, -9});
  bNodeSocket* third_socket = add_output(host, node, "size", Float3{-9, -9, -9});

  // The node starts at frame 20, so frame 23 means 3 elapsed frames. Scale has equal ends and
  // plays no part in the expected values.
  void run(Object* ob, int frame, int total, const float* loc0, const float* loc1,
           const float* rot0, const float* rot1, bool four = false) {
    const float scale[4] = {1, 1, 1, 1};
    ΔΔPSR插值3(ob, frame, total, 20, four, loc0, loc1, rot0, rot1, scale, scale, 2, location_socket,
               rotation_socket, third_socket);
  }

  static Float3 socket_value(bNodeSocket* socket) {
    const float* v = vector_value_of(socket)->value;
    return {v[0], v[1], v[2]};
  }
};

// With exponent 2 the first half of the ease is 2 * t * t: t = 3 / 10 gives 0.18, so x goes from 1
// to 1 + 0.18 * 10 = 2.8 and z from 3 to 3 - 1.8 = 1.2. The old translation of 50 must be
// replaced, not added to.
TEST_F(TwoChannelTest, MovesAndTurnsTogetherAndShowsTheValuesInTheSockets) {
  Object* ob = host.object({.size = {1, 3, 1}, .obmat = translation(50, 50, 50)});
  const float loc0[3] = {1, 2, 3}, loc1[3] = {11, 2, -7};
  const float rot0[3] = {0, 0, 0}, rot1[3] = {1, 0.5f, -2};
  run(ob, 23, 10, loc0, loc1, rot0, rot1);  // e = 3: 18% of the way
  const float rotation[3] = {0.18f, 0.09f, -0.36f};
  EXPECT_FLOAT_EQ(ob->loc[0], 2.8f);
  EXPECT_FLOAT_EQ(ob->loc[2], 1.2f);
  EXPECT_FLOAT_EQ(ob->obmat[3][0], 2.8f);
  EXPECT_FLOAT_EQ(ob->rot[2], -0.36f);
  float e[3][3];
  // The expected matrix is built from the rotation stored in the object, not from the rounded
  // literals above, which is why the rows can be compared exactly.
  nodes::euler_matrix(ob->rot, e);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(ob->obmat[0][j], e[0][j]);
    EXPECT_EQ(ob->obmat[1][j], 3 * e[1][j]) << "axis row 1 scaled by size[1]";
    EXPECT_EQ(ob->obmat[2][j], e[2][j]);
    EXPECT_NEAR(ob->rot[j], rotation[j], 1e-6f);
  }
  EXPECT_EQ(socket_value(location_socket), (Float3{ob->loc[0], ob->loc[1], ob->loc[2]}));
  EXPECT_EQ(socket_value(rotation_socket), (Float3{ob->rot[0], ob->rot[1], ob->rot[2]}));
  // The third socket receives the rotation as well, not the scale, although the fixture names it
  // "size".
  EXPECT_EQ(socket_value(third_socket), socket_value(rotation_socket));
}

// Only the fourth component differs between the ends. It must not leak into x, y or z, so the
// matrix stays the identity and the rotation socket goes from -9 to 0.
TEST_F(TwoChannelTest, FourRotationComponentsEaseTheirOwnDifference) {
  Object* ob = host.object({});
  const float loc[3] = {0, 0, 0};
  const float rot0[4] = {0, 0, 0, 0}, rot1[4] = {0, 0, 0, 10};
  run(ob, 23, 10, loc, loc, rot0, rot1, true);
  EXPECT_EQ(rows_of(ob->obmat), kIdentity) << "only x, y and z turn the object";
  EXPECT_EQ(socket_value(rotation_socket), (Float3{0, 0, 0}));
}

TEST_F(TwoChannelTest, NodesWithoutFramesAndFramesOutsideHoldTheEnds) {
  const float loc0[3] = {1, 2, 3}, loc1[3] = {11, 2, -7};
  const float rot0[3] = {0.5f, 0, 0}, rot1[3] = {1.5f, 0, 0};
  struct Case {
    int frame, total;
    // Elapsed frames are 0 and 5 of 0, then -15 and 70 of 10. A node without frames gives the end,
    // a frame before the start gives the start value, and one past the last gives the end.
    float x, angle;
  } cases[] = {{20, 0, 11, 1.5f}, {25, 0, 11, 1.5f}, {5, 10, 1, 0.5f}, {90, 10, 11, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " total " << c.total);
    Object* ob = host.object({});
    run(ob, c.frame, c.total, loc0, loc1, rot0, rot1);
    EXPECT_EQ(ob->loc[0], c.x);
    EXPECT_EQ(ob->rot[0], c.angle);
    // With a total of 0 the ratio of elapsed to total frames would be 0 / 0, and a NaN from it
    // would spread through the matrix.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_FALSE(std::isnan(ob->obmat[i][j]));
    EXPECT_EQ(socket_value(location_socket)[0], c.x);
  }
}

TEST_F(TwoChannelTest, AMissingSocketIsReportedAndTheOthersAreStillShown) {
  Object* ob = host.object({});
  const float loc0[3] = {0, 0, 0}, loc1[3] = {10, 0, 0};
  const float scale[3] = {1, 1, 1};
  // Frame 30 is the last of the node, so x reaches its end of 10. Rotation gets loc0 for both ends
  // and stays 0; the socket changing from -9 to 0 proves that it was still written.
  ΔΔPSR插值3(ob, 30, 10, 20, false, loc0, loc1, loc0, loc0, scale, scale, 2, nullptr,
             rotation_socket, third_socket);
  EXPECT_EQ(ob->loc[0], 10.0f);
  EXPECT_EQ(socket_value(rotation_socket), (Float3{0, 0, 0}));
  EXPECT_EQ(console.err(), gbk("ΔΔPSR插值3: location socket is null\n"));
}

// A boolean socket's value record is one char and padding: no room for a vector.
TEST_F(TwoChannelTest, ABooleanSocketIsReportedAndLeftAlone) {
  Object* ob = host.object({});
  const float loc0[3] = {0, 0, 0}, loc1[3] = {10, 0, 0};
  const float scale[3] = {1, 1, 1};
  auto* record = host.make<std::array<char, 4>>();
  *record = {1, 0, 0, 0};
  // Type and record are swapped together, so the socket is consistently boolean. Three floats need
  // 12 bytes and the record has 4, so the type has to be checked before any write.
  location_socket->type = 4;
  location_socket->default_value = record;
  ΔΔPSR插值3(ob, 30, 10, 20, false, loc0, loc1, loc0, loc0, scale, scale, 2, location_socket,
             rotation_socket, third_socket);
  EXPECT_EQ(*record, (std::array<char, 4>{1, 0, 0, 0}));
  EXPECT_EQ(ob->loc[0], 10.0f);
  EXPECT_EQ(socket_value(rotation_socket), (Float3{0, 0, 0}));
  EXPECT_EQ(console.err(), gbk("ΔΔPSR插值3: location socket holds no vector value\n"));
}

}  // namespace
}  // namespace clib::test

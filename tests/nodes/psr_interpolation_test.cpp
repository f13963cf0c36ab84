/*
 * Exercises ΔΔPSR插值 without the cache: one channel, chosen by the kind "P", "R" or "S", is eased
 * between two values, reported in the result array and applied to the object's field and matrix.
 * The first tests fix the value itself, including its ends, equal ends and hold mode. The rest fix
 * how each kind changes the matrix, with and without a parent, and what unknown kinds and null
 * arguments do. Matrices hold the axes in rows 0 to 2 and the translation in row 3.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "nodes/euler.h"
#include "nodes/interpolation.h"
#include "nodes/interpolation_fixture.h"

namespace clib::test {
namespace {

using nodes::euler_matrix;

class ChannelTest : public InterpolationTest {
 protected:
  // Puts the object into the fixture's scene whatever the recipe says. Loops call this once per
  // case, so no case sees the values left by another.
  Object* object(ObjectSpec recipe = {}) {
    recipe.scene = scene;
    return host.object(recipe);
  }
};

// Three of ten frames with exponent 2 give 2 * 0.3 * 0.3 = 0.18, so x is 1 + 0.18 * 10 = 2.8 and z
// is 1 - 0.18 * 10 = -0.8.
TEST_F(ChannelTest, EasesBetweenStartAndEndFromTheNodesStartFrame) {
  Object* ob = object();
  const std::vector<float> result =
      run_channel(ob, {.frame = 103, .start_frame = 100, .start = {1, 1, 1}, .end = {11, 1, -9}});
  EXPECT_FLOAT_EQ(result[0], 2.8f);
  EXPECT_FLOAT_EQ(result[1], 1.0f);
  EXPECT_FLOAT_EQ(result[2], -0.8f);
  EXPECT_EQ(result[3], -99.0f) << "three components unless four is set";
  EXPECT_FLOAT_EQ(ob->loc[0], 2.8f);
  EXPECT_FLOAT_EQ(ob->obmat[3][2], -0.8f);
}

TEST_F(ChannelTest, LastFrameGivesExactlyTheEndValue) {
  // 0.1 + (0.7 - 0.1) is not 0.7 in floats; the end value itself is written.
  struct Case {
    // Besides the exact last frame, this covers a node with no frames at all and a frame well past
    // the end (9 of 3); both give the end value too.
    int total, frame;
  } cases[] = {{10, 10}, {7, 7}, {0, 0}, {3, 9}};
  for (const Case& c : cases) {
    Object* ob = object();
    const std::vector<float> result = run_channel(ob, {.frame = c.frame,
                                                       .total = c.total,
                                                       .start = {0.1f, 0.2f, 0.3f},
                                                       .end = {0.7f, -0.9f, 0.3f}});
    SCOPED_TRACE(testing::Message() << "total " << c.total << " frame " << c.frame);
    EXPECT_EQ(result[0], 0.7f);
    EXPECT_EQ(result[1], -0.9f);
    EXPECT_EQ(result[2], 0.3f);
    EXPECT_EQ(ob->loc[0], 0.7f);
  }
}

// With a total of 0 or less, the frame is both before the start and in a node without frames. The
// start value wins here, whereas at the start frame itself a total of 0 gives the end value.
TEST_F(ChannelTest, FramesBeforeTheNodeHoldTheStartValue) {
  for (int total : {10, 0, -3}) {
    SCOPED_TRACE(testing::Message() << "total " << total);
    Object* ob = object();
    const std::vector<float> result = run_channel(
        ob, {.frame = 4, .total = total, .start_frame = 10, .start = {1, 2, 3}, .end = {11, 2, 3}});
    EXPECT_EQ(result[0], 1.0f) << "the ease would overshoot below the start";
    EXPECT_EQ(ob->loc[0], 1.0f);
  }
}

TEST_F(ChannelTest, NoDifferenceReportsTheStartAndChangesNothing) {
  Object* parent = object({.name = "Parent", .loc = {5, 5, 5}});
  Object* child = object({.name = "Child", .parent = parent, .loc = {1, 0, 0}});
  // The registry outlives a single test, so the fixture empties it before and after each one;
  // otherwise entries for these objects would be left for the next test.
  Do父Vpare子相对父ιGG.key(parent).push_back(卍parent::make(child, parent));
  const std::vector<float> result =
      run_channel(parent, {.frame = 3, .start = {4, 5, 6}, .end = {4, 5, 6}});
  // The result gets the start (4, 5, 6), but the object keeps its own location of 5, even though
  // that differs from the start.
  EXPECT_EQ(result[0], 4.0f);
  EXPECT_EQ(result[2], 6.0f);
  EXPECT_EQ(rows_of(parent->obmat), kIdentity);
  EXPECT_EQ(parent->loc[0], 5.0f);
  // The child's location is (1, 0, 0), so recomputing it would have moved its matrix away from the
  // identity.
  EXPECT_EQ(rows_of(child->obmat), kIdentity) << "no propagation either";
}

// The test for equal ends must include the fourth component when four is set. Comparing x, y and z
// alone would find no difference and report w as 1 instead of 1 + 0.18 * 10 = 2.8.
TEST_F(ChannelTest, WithFourComponentsAChangeOfWAloneIsNotDropped) {
  Object* ob = object();
  const std::vector<float> result = run_channel(
      ob, {.kind = "R", .frame = 3, .start = {0, 0, 0, 1}, .end = {0, 0, 0, 11}, .four = true});
  EXPECT_FLOAT_EQ(result[3], 2.8f);
  EXPECT_EQ(result[0], 0.0f);
  EXPECT_EQ(ob->rot[0], 0.0f);
}

// Hold differs from equal ends in one respect: the object is left alone in both, but here its
// children are recomputed. The child lands at the parent's (5, 0, 0) plus its own (1, 2, 3), which
// is (6, 2, 3).
TEST_F(ChannelTest, HoldReportsTheStartLeavesTheObjectAndRecomputesTheChildren) {
  Object* parent = object({.name = "Parent", .obmat = translation(5, 0, 0)});
  Object* child = object({.name = "Child", .parent = parent, .loc = {1, 2, 3}});
  Do父Vpare子相对父ιGG.key(parent).push_back(卍parent::make(child, parent));
  const std::vector<float> result =
      run_channel(parent, {.frame = 3, .start = {7, 8, 9}, .end = {0, 0, 0}, .hold = true});
  EXPECT_EQ((std::vector<float>(result.begin(), result.begin() + 3)),
            (std::vector<float>{7, 8, 9}));
  EXPECT_EQ(rows_of(parent->obmat), translation(5, 0, 0));
  EXPECT_EQ(parent->loc[0], 0.0f);
  EXPECT_EQ(rows_of(child->obmat), translation(6, 2, 3));
}

// The value is a local location: loc stores it as given, while the matrix holds the world
// position, 5 + 1 = 6 in x.
TEST_F(ChannelTest, LocationUnderATranslatedParentGoesThroughTheParentsMatrix) {
  Object* parent = object({.name = "Parent", .obmat = translation(5, 0, 0)});
  Object* ob = object({.name = "Moved", .parent = parent});
  run_channel(ob, {.frame = 10, .end = {1, 2, 3}});
  EXPECT_EQ(rows_of(ob->obmat)[3], (std::array<float, 4>{6, 2, 3, 1}));
  EXPECT_EQ(ob->loc[0], 1.0f);
  EXPECT_EQ(ob->loc[1], 2.0f);
  EXPECT_EQ(ob->loc[2], 3.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows_of(ob->obmat)[i], kIdentity[i]);
}

TEST_F(ChannelTest, LocationCarriesParentInverseThenParent) {
  // parentinv shifts by (-1, 0, 0); the parent turns a quarter about z and sits at (0, 0, 4).
  Matrix4 turned = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 4, 1}}};
  // The two matrices do not commute, so the order shows. Applying the parent first would take (3,
  // 0, 0) to (0, 3, 4) and then to (-1, 3, 4) instead of (0, 2, 4).
  Object* parent = object({.name = "Parent", .obmat = turned});
  Object* ob = object({.name = "Moved", .parent = parent, .parentinv = translation(-1, 0, 0)});
  run_channel(ob, {.frame = 10, .end = {3, 0, 0}});
  // (3, 0, 0) -> (2, 0, 0) -> 2 * (0, 1, 0) + (0, 0, 4)
  EXPECT_EQ(rows_of(ob->obmat)[3], (std::array<float, 4>{0, 2, 4, 1}));
}

TEST_F(ChannelTest, RotationScalesTheAxisRowsByTheObjectsSize) {
  // The axis row i is scaled by size[i], as in every object matrix: with size (2, 1, 1) the
  // image of the x axis is twice as long, whatever the rotation.
  Object* ob = object({.size = {2, 1, 1}, .obmat = translation(7, 8, 9)});
  const float value[3] = {0.3f, -0.5f, 1.2f};
  // Frame 10 of 10 writes the end value itself, with no rounding from the ease, so the rows can be
  // compared exactly with a matrix built from the same angles.
  run_channel(ob, {.kind = "R", .frame = 10, .end = {value[0], value[1], value[2]}});
  float e[3][3];
  euler_matrix(value, e);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(ob->obmat[0][j], 2 * e[0][j]);
    EXPECT_EQ(ob->obmat[1][j], e[1][j]);
    EXPECT_EQ(ob->obmat[2][j], e[2][j]);
  }
  EXPECT_EQ(rows_of(ob->obmat)[3], (std::array<float, 4>{7, 8, 9, 1}));
  EXPECT_EQ(ob->rot[1], -0.5f);
  // Rows of a pure rotation have length 1, so the length of row 0 is size[0] itself. The tolerance
  // covers the rounding in the products.
  float length = std::hypot(ob->obmat[0][0], ob->obmat[0][1], ob->obmat[0][2]);
  EXPECT_NEAR(length, 2.0f, 1e-6f);
}

TEST_F(ChannelTest, RotationUnderAParentIsTheLocalRotationInTheParentsFrame) {
  // Parent: a quarter turn about z, scaled 3, at (1, 1, 1).
  Matrix4 turned = {{{0, 3, 0, 0}, {-3, 0, 0, 0}, {0, 0, 3, 0}, {1, 1, 1, 1}}};
  Object* parent = object({.name = "Parent", .obmat = turned});
  Object* ob = object({.name = "Turned", .parent = parent, .size = {1, 2, 1}});
  const float half_pi = static_cast<float>(std::numbers::pi / 2);
  // Traced by rows: x becomes the parent's x row (0, 3, 0); y becomes its z row (0, 0, 3), doubled
  // by size[1] to (0, 0, 6); z becomes its negated y row, (3, 0, 0). The parent's translation (1,
  // 1, 1) does not enter.
  run_channel(ob, {.kind = "R", .frame = 10, .end = {half_pi, 0, 0}});
  // Local: x -> x, y -> z, z -> -y; then the parent's quarter turn and scale; then size row 1.
  const float expected[3][3] = {{0, 3, 0}, {0, 0, 6}, {3, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(ob->obmat[i][j], expected[i][j], 1e-6f);
  EXPECT_EQ(rows_of(ob->obmat)[3], (std::array<float, 4>{0, 0, 0, 1})) << "row 3 is kept";
}

// Each axis row is brought to length 1 before the new scale is applied, so the old length of 2
// does not multiply in: (-2, 0, 0) becomes (-1, 0, 0) and then (-3, 0, 0).
TEST_F(ChannelTest, ScaleRescalesTheUnitAxisRowsAndKeepsTheTranslation) {
  // Axis rows of length 2 turned a quarter about z, translation (7, 8, 9).
  Matrix4 start = {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {7, 8, 9, 1}}};
  Object* parent = object({.name = "Parent", .obmat = translation(100, 0, 0)});
  // The same result is expected for both owners, so the parent's shift of 100 must not reach the
  // matrix. The cast gives both list elements the same type, which the braced list needs.
  for (Object* owner : {static_cast<Object*>(nullptr), parent}) {
    SCOPED_TRACE(owner != nullptr ? "with a parent" : "without a parent");
    Object* ob = object({.name = "Scaled", .parent = owner, .obmat = start});
    const std::vector<float> result =
        run_channel(ob, {.kind = "S", .frame = 10, .start = {1, 1, 1}, .end = {1, 3, 0.5f}});
    const Matrix4 expected = {{{0, 1, 0, 0}, {-3, 0, 0, 0}, {0, 0, 0.5f, 0}, {7, 8, 9, 1}}};
    EXPECT_EQ(rows_of(ob->obmat), expected);
    EXPECT_EQ(ob->size[1], 3.0f);
    EXPECT_EQ(result[2], 0.5f);
  }
}

TEST_F(ChannelTest, ScaleOfADegenerateAxisLeavesItZero) {
  // Row 0 has no direction, and dividing by its length would give NaN. Row 1 is so short that its
  // squared length, about 1e-40, is below the normal float range; it is cleared rather than
  // stretched to 2. Row 2 goes from length 4 to 2 as usual.
  Matrix4 flat = {{{0, 0, 0, 0}, {0, 1e-20f, 0, 0}, {0, 0, 4, 0}, {1, 2, 3, 1}}};
  Object* ob = object({.obmat = flat});
  run_channel(ob, {.kind = "S", .frame = 10, .start = {1, 1, 1}, .end = {2, 2, 2}});
  const Matrix4 expected = {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}};
  EXPECT_EQ(rows_of(ob->obmat), expected);
}

// The value is computed before the kind matters: half of the frames give half of the way, 5 of 10,
// in the result, while location, size and matrix stay as they were.
TEST_F(ChannelTest, AnotherKindReportsTheValueAndMovesNothing) {
  Object* ob = object();
  const std::vector<float> result = run_channel(ob, {.kind = "Q", .frame = 5, .end = {10, 0, 0}});
  EXPECT_FLOAT_EQ(result[0], 5.0f);
  EXPECT_EQ(rows_of(ob->obmat), kIdentity);
  EXPECT_EQ(ob->loc[0], 0.0f);
  EXPECT_EQ(ob->size[0], 1.0f);
}

TEST_F(ChannelTest, NullArgumentsAreReportedAndNothingIsWritten) {
  Object* ob = object();
  std::vector<float> result(3, -99.0f);
  const float start[3] = {0, 0, 0};
  // Called directly because ChannelArgs keeps both ends in vectors and cannot express a null one.
  // Each call has a single null argument under test, and the console keeps both messages in call
  // order.
  ΔΔPSR插值(nullptr, 0, 0, nullptr, ob, 5, 10, 0, false, false, false, start, nullptr, 2, nullptr,
            "P", result.data());
  ΔΔPSR插值(nullptr, 0, 0, nullptr, nullptr, 5, 10, 0, false, false, false, start, start, 2,
            nullptr, "P", result.data());
  EXPECT_EQ(console.err(), gbk("ΔΔPSR插值: end is null\nΔΔPSR插值: object is null\n"));
  EXPECT_EQ(result[0], -99.0f);
}

}  // namespace
}  // namespace clib::test

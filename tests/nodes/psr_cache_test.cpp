/*
 * Covers the cached mode of ΔΔPSR插值, where the value comes from curves stored in the start node's
 * properties instead of from the ease. A segment number picks a moment from a time index, and that
 * moment plus the elapsed frames picks the curve element. Location and rotation each have their
 * own index and curve. The tests build these collections on the node, call through cached() and
 * check the result array, the object and both console streams.
 */
#include <gtest/gtest.h>

#include "nodes/interpolation_fixture.h"
#include "prop/idproperty.h"
#include "support/default_allocator.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

// Names of properties reach the console as the UTF-8 they are; the export's name as GBK.
const std::string kExport = gbk("ΔΔPSR插值");

// One object and one start node serve all calls of a test, so a value written by an earlier call
// stays visible in later checks.
class CacheTest : public InterpolationTest {
 protected:
  Object* ob = host.object({.name = "Moved", .scene = scene});
  bNode* start_node = add_node(host, add_node_tree(host), "ZOMEK_NodeStart", "Start");

  // Takes the arguments by value and forces cache mode on the copy. Clearing the console first
  // ties the captured text to this call alone.
  std::vector<float> cached(ChannelArgs args) {
    args.cache = true;
    args.node = start_node;
    console.clear();
    return run_channel(ob, args);
  }

  // Relies on the object still having its initial identity matrix and zero location and rotation.
  // The -99 is the fill that run_channel puts in the result before the call.
  void expect_untouched(const std::vector<float>& result) {
    EXPECT_EQ(result[0], -99.0f);
    EXPECT_EQ(rows_of(ob->obmat), kIdentity);
    EXPECT_EQ(ob->loc[0], 0.0f);
    EXPECT_EQ(ob->rot[0], 0.0f);
  }
};

// Moments count from 1 and curve elements from 0, hence the minus one. The element number can be
// read off the result, since element i of the ramp is (i, 10 * i, 100 * i). The ease would have
// given 4 frames out of 8, or 5, for x.
TEST_F(CacheTest, LocationIsTheCurvePointAtMomentMinusOnePlusElapsed) {
  add_node_caches(start_node, {.location_moments = {1, 21},
                               .location_curve = ramp_curve(40),
                               .rotation_moments = {1},
                               .rotation_curve = ramp_curve(40)});
  const std::vector<float> result =
      cached({.frame = 34, .total = 8, .start_frame = 30, .location_segment = 1});
  EXPECT_EQ(result[0], 24.0f);  // element 21 - 1 + 4
  EXPECT_EQ(result[1], 240.0f);
  EXPECT_EQ(result[2], 2400.0f);
  EXPECT_EQ(ob->loc[2], 2400.0f);
  EXPECT_EQ(rows_of(ob->obmat)[3], (std::array<float, 4>{24, 240, 2400, 1}));
  EXPECT_EQ(console.out(), "");
}

TEST_F(CacheTest, RotationReadsTheEulerCurveWithItsOwnMoment) {
  std::vector<Float3> angles(30, Float3{0, 0, 0});
  // Element 12 is the only one that is not zero. Using the location moment 7 would read element 8,
  // and using segment 0 would read element 2, so either mix-up gives 0.
  angles[12] = {0.25f, 0.5f, 0.75f};
  add_node_caches(start_node, {.location_moments = {1, 7},
                               .location_curve = ramp_curve(30),
                               .rotation_moments = {1, 11},
                               .rotation_curve = angles});
  const std::vector<float> result =
      cached({.kind = "R", .frame = 2, .location_segment = 0, .rotation_segment = 1});
  EXPECT_EQ(result[1], 0.5f);  // element 11 - 1 + 2
  EXPECT_EQ(ob->rot[2], 0.75f);
  EXPECT_NE(ob->obmat[0][0], 1.0f);
}

// A collection or segment that belongs to another kind must not stop the call. Location reads
// element 1 - 1 + 3 = 3, and scale falls through to the ease, whose last frame gives the end value
// 2.
TEST_F(CacheTest, EachKindNeedsOnlyItsOwnCollections) {
  // Location without any rotation cache, and rotation segment -1.
  add_node_caches(start_node, {.location_moments = {1},
                               .location_curve = ramp_curve(20),
                               .rotation_index = false,
                               .rotation_points = false});
  std::vector<float> result = cached({.frame = 3, .rotation_segment = -1});
  EXPECT_EQ(result[0], 3.0f);
  // Scale reads no cache at all: even a location segment of -1 does not stop it.
  result = cached(
      {.kind = "S", .frame = 10, .start = {1, 1, 1}, .end = {2, 2, 2}, .location_segment = -1});
  EXPECT_EQ(result[0], 2.0f);
  EXPECT_EQ(ob->size[1], 2.0f);
  EXPECT_EQ(console.out(), "");
}

// A missing curve is not an error as long as the time index is there: the value falls back to the
// ease, 18% of 10 at frame 3. Compare the cases below, where a missing time index stops the call.
TEST_F(CacheTest, WithoutACurveCollectionTheEaseStandsIn) {
  add_node_caches(start_node, {.location_moments = {1},
                               .location_points = false,
                               .rotation_moments = {1},
                               .rotation_points = false});
  std::vector<float> result = cached({.frame = 3, .end = {10, 0, 0}});
  EXPECT_FLOAT_EQ(result[0], 1.8f);
  EXPECT_FLOAT_EQ(ob->loc[0], 1.8f);
  result = cached({.kind = "R", .frame = 10, .end = {0.5f, 0, 0}});
  EXPECT_EQ(ob->rot[0], 0.5f);
}

TEST_F(CacheTest, FramesOutsideTheNodeReadItsFirstAndLastPoints) {
  add_node_caches(start_node, {.location_moments = {1, 11},
                               .location_curve = ramp_curve(30),
                               .rotation_moments = {1},
                               .rotation_curve = ramp_curve(30)});
  // Elapsed frames are held within 0 to 6 before they are added: 11 - 1 + 0 = 10 and 11 - 1 + 6 =
  // 16. Without the lower bound, frame -5 would quietly read element 5, which also exists.
  EXPECT_EQ(cached({.frame = -5, .total = 6, .location_segment = 1})[0], 10.0f);
  EXPECT_EQ(cached({.frame = 50, .total = 6, .location_segment = 1})[0], 16.0f);
}

// Each of these must leave before anything is written. Segment -1 is handled apart from other bad
// segments: it prints a notice for location and nothing for rotation, while -7 is reported as out
// of range on the error stream.
TEST_F(CacheTest, WhatStopsTheCallWritesNothing) {
  struct Case {
    const char* what;
    NodeCacheSpec caches;
    // Fields left out keep their defaults: start frame 0, total 10, both segments 0. So the curve
    // cases ask for element 21 - 1 + 4 = 24 of 22, element 0 - 1 + 0 = -1, and element 5 - 1 + 3 =
    // 7 of 6. The i in the message is the moment, not the element.
    ChannelArgs args;
    // Kept as UTF-8 and converted at the comparison. The error text cannot be converted as a
    // whole, because it mixes a GBK export name with UTF-8 property names.
    std::string out;
    std::string err;  // bytes as written
  } cases[] = {
      {"no location time index",
       {.location_index = false, .rotation_moments = {1}},
       {.frame = 3},
       "return NULL   \n",
       ""},
      {"location segment -1",
       {.location_moments = {1}, .location_curve = ramp_curve(20)},
       {.frame = 3, .location_segment = -1},
       "ip从开始第几个loc==-1 ",
       ""},
      {"no rotation time index",
       {.location_moments = {1}, .rotation_index = false},
       {.kind = "R", .frame = 3},
       "return NULL   \n",
       ""},
      {"rotation segment -1",
       {.location_moments = {1}, .rotation_moments = {1}},
       {.kind = "R", .frame = 3, .rotation_segment = -1},
       "",
       ""},
      {"segment past the time index",
       {.location_moments = {1, 5}, .location_curve = ramp_curve(20)},
       {.frame = 3, .location_segment = 2},
       "",
       kExport + ": segment 2 is outside cp缓存时刻索loc, which has 2 elements\n"},
      {"negative segment",
       {.location_moments = {1}, .rotation_moments = {1}},
       {.kind = "R", .frame = 3, .rotation_segment = -7},
       "",
       kExport + ": segment -7 is outside cp缓存时刻索euler, which has 1 elements\n"},
      {"curve element past the end",
       {.location_moments = {1, 21}, .location_curve = ramp_curve(22)},
       {.frame = 4, .location_segment = 1},
       "没有  fvp3缓存loc 属性  0   i=21    \n",
       ""},
      {"curve element below 0",
       {.location_moments = {0}, .location_curve = ramp_curve(22)},
       {.frame = 0},
       "没有  fvp3缓存loc 属性  0   i=0    \n",
       ""},
      {"rotation element past the end",
       {.location_moments = {1}, .rotation_moments = {5}, .rotation_curve = ramp_curve(6)},
       {.kind = "R", .frame = 3},
       "没有  fvp3缓存euler 属性  0   i=5    \n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the collections of the previous case, which could otherwise supply what this case
    // leaves out. The pointer is cleared so that the node does not keep freed memory.
    default_allocator::free_property(start_node->prop);
    start_node->prop = nullptr;
    add_node_caches(start_node, c.caches);
    const std::vector<float> result = cached(c.args);
    expect_untouched(result);
    EXPECT_EQ(console.out(), gbk(c.out));
    EXPECT_EQ(console.err(), c.err);
  }
}

TEST_F(CacheTest, AnElementWithoutItsIdxIsReported) {
  IDProperty* group = node_properties(*start_node);
  // The element has a property with the right name, but it is a float, so looking it up by name
  // alone would not be enough.
  add_member(group, new_group_collection("cp缓存时刻索loc", 1, [](int) {
               return std::vector<IDProperty*>{new_float("idx", 1.0f)};
             }));
  expect_untouched(cached({.frame = 3}));
  EXPECT_EQ(console.err(), kExport + ": element 0 of cp缓存时刻索loc holds no int idx\n");
}

}  // namespace
}  // namespace clib::test

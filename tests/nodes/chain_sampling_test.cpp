// The sampling of a counted chain into the caller's arrays and the start node's caches.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/console.h"
#include "nodes/bspline.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_globals.h"
#include "prop/idproperty.h"
#include "support/chain_builder.h"
#include "support/console_bytes.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

// Filler for the output arrays. It works as a mark because no expected coordinate in these tests
// is -7.
constexpr float kUntouched = -7.0f;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one byte after each hit, so overlapping matches count as well.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
// Keeps the low 32 bits of the address and reads them as signed, the form in which the console
// shows handles: an address ending in fffffff0 gives -16.
int handle(const void* p) {
  return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}

void expect_near(const Float3& actual, const Float3& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "coordinate " << i;
}

// A caller's array of n 3-float elements, all kUntouched.
struct Out {
  explicit Out(std::size_t n) : values(3 * n, kUntouched) {}
  // Element i occupies floats 3i to 3i+2, so at(2) reads values[6] to values[8].
  Float3 at(std::size_t i) const { return {values[3 * i], values[3 * i + 1], values[3 * i + 2]}; }
  bool untouched() const {
    for (float v : values)
      if (v != kUntouched) return false;
    return true;
  }
  std::vector<float> values;
};

class ChainSampling : public ::testing::Test {
 protected:
  bNode* psr(const std::string& name, int node_time, Float3 loc, Float3 rot) {
    StepRecipe recipe;
    recipe.name = name;
    recipe.node_time = node_time;
    recipe.end_location = loc;
    recipe.end_rotation = rot;
    return add_step_node(host, tree, recipe);
  }
  // Start -> one node per time, the k-th with END_LOC (10(k+1), k, 0) and END_ROT (0, 0, k+1);
  // then the count.
  int chain(const std::vector<int>& times) {
    bNode* previous = s;
    for (std::size_t k = 0; k < times.size(); ++k) {
      const auto f = static_cast<float>(k);
      bNode* step = psr("P" + std::to_string(k), times[k], {10 * (f + 1), f, 0}, {0, 0, f + 1});
      link_nodes(host, tree, previous, "OUTPUT", step, "INPUT");
      previous = step;
    }
    // The count leaves the keys and node times in global containers, which the sampling then
    // reads, so it has to run before sample(). The returned loc[1] is the frame total: 8 for times
    // {4, 4}, 0 for a start node alone.
    int loc[2] = {0, 0}, rot[2] = {0, 0};
    console::Capture quiet;
    ΔΔ计算链节点数与路径点数(tree, s, loc, rot);
    return loc[1];
  }
  // A curve has one point more than its count, the last key. The arrays hold 64 elements and the
  // longest curve here needs 13, which leaves room to detect writes past the end.
  void sample(int location_count, int rotation_count) {
    console::Capture capture;
    ΔΔ计算本链节点曲线loc(s, location_count, rotation_count, location_keys.values.data(),
                          location_curve.values.data(), rotation_keys.values.data(),
                          rotation_curve.values.data());
    out = capture.out();
    err = capture.err();
  }

  // The order matters: the tree is made from the host, and the start node from both.
  Host host;
  bNodeTree* tree = add_node_tree(host);
  bNode* s = add_start_node(host, tree, "S", 0, Float3{1, 2, 3}, Float3{0, 0, 0.5f});
  Out location_keys{64}, location_curve{64}, rotation_keys{64}, rotation_curve{64};
  std::string out, err;
};

// Eight frames give nine points, and the start with two nodes gives three keys. The last point is
// the last key itself and is compared exactly, while point 4, where the spline passes near the
// middle key, gets a tolerance. Element 9 must keep its filler.
TEST_F(ChainSampling, TwoNodesOfFourFrames) {
  const int frames = chain({4, 4});
  add_cache_collections(s, 2, 9, 2, 9);
  sample(frames, frames);

  ASSERT_EQ(Vv曲线loc.v.size(), 9u);
  expect_near(location_curve.at(0), {1, 2, 3});
  expect_near(location_curve.at(4), {10, 0, 0});
  EXPECT_EQ(location_curve.at(8), (Float3{20, 1, 0}));
  EXPECT_EQ(location_curve.at(9), (Float3{kUntouched, kUntouched, kUntouched}));
  EXPECT_EQ(location_keys.at(0), (Float3{1, 2, 3}));
  EXPECT_EQ(location_keys.at(2), (Float3{20, 1, 0}));
  EXPECT_EQ(rotation_curve.at(8), (Float3{0, 0, 2}));
  // Each node caches the moment at which its stretch begins, counted from 1: the first at 1, the
  // second at 1 + 4 = 5. There are thus two moments for three keys.
  EXPECT_EQ(cached_moments(s, "cp缓存时刻索loc"), (std::vector<int>{1, 5}));
  EXPECT_EQ(cached_moments(s, "cp缓存时刻索euler"), (std::vector<int>{1, 5}));
  const std::vector<Float3> cached = cached_points(s, "cp缓存曲线loc", "fvp3缓存loc");
  const std::vector<Float3> cached_rotation = cached_points(s, "cp缓存曲线euler", "fvp3缓存euler");
  for (std::size_t p = 0; p < 9; ++p) {
    EXPECT_EQ(cached[p], location_curve.at(p)) << p;
    EXPECT_EQ(cached_rotation[p], rotation_curve.at(p)) << p;
  }
  EXPECT_EQ(err, "");
}

TEST_F(ChainSampling, ConsoleLinesOfEachHalf) {
  const int frames = chain({4, 4});
  add_cache_collections(s, 2, 9, 2, 9, 0.5f);
  sample(frames, frames);
  EXPECT_TRUE(out.starts_with("maxV  L=  8     3    \n" +
                              gbk("----V 最后一个 LOC=＝ ------------------------\n") +
                              "  20.000000  1.000000   0.000000 \n"))
      << out;
  // The printed handle is the address of the idx property inside the first element, so it has to
  // be looked up in this run's tree.
  const IDProperty* first_idx =
      find_member(collection_element(find_member(s->prop, "cp缓存时刻索loc"), 0), "idx");
  EXPECT_NE(
      out.find(" idp2=  " + std::to_string(handle(first_idx)) + " \n" + gbk("  Liξ时刻 L= 1   \n")),
      std::string::npos);
  EXPECT_EQ(count_of(out, gbk("  Liξ时刻 E= ")), 2u);
  // The label is GBK but the name inside the same line is not converted, so converting the whole
  // line finds nothing; the next two checks convert the label alone.
  EXPECT_EQ(count_of(out, gbk("要找的字=  cp缓存曲线loc   \n")), 0u);  // the name is UTF-8
  EXPECT_EQ(count_of(out, gbk("要找的字=  ") + "cp缓存曲线loc   \n"), 1u);
  EXPECT_EQ(count_of(out, gbk("要找的字=  ") + "cp缓存曲线euler   \n"), 1u);
  EXPECT_NE(out.find("R maxV E=  8     3    \n"), std::string::npos);
  // Only the rotation half shows each old cached value.
  EXPECT_EQ(count_of(out, gbk("----f3--LfR＝----------------------\n") + "0.500000  0.500000  "
                                                                         "0.500000  "),
            9u);
}

TEST_F(ChainSampling, LargerCountLeavesNewPointsAtZeroBeforeTheLastKey) {
  chain({});
  // The curve is a global that keeps its values between calls. Shrinking it to one point first
  // makes the later growth to 12 create fresh zero elements.
  sample(0, 0);  // the curve now holds the start's key alone
  const int frames = chain({4, 4});
  // With 8 frames and a count of 11, points 0 to 7 are sampled, 8 to 10 stay zero and 11 receives
  // the last key.
  sample(frames + 3, frames + 3);
  ASSERT_EQ(Vv曲线loc.v.size(), 12u);
  for (std::size_t p = 8; p < 11; ++p) EXPECT_EQ(location_curve.at(p), (Float3{0, 0, 0})) << p;
  EXPECT_EQ(location_curve.at(11), (Float3{20, 1, 0}));
}

TEST_F(ChainSampling, PointsPastTheSamplesKeepThePreviousCallsValues) {
  const int frames = chain({4, 4, 4});
  sample(frames, frames);
  const Float3 kept = location_curve.at(9);
  // A shorter chain of another start, sampled with the longer chain's count.
  bNode* other = add_start_node(host, tree, "T", 0, Float3{0, 0, 0}, Float3{0, 0, 0});
  bNode* step = psr("Q", 4, {4, 4, 4}, {0, 0, 0});
  link_nodes(host, tree, other, "OUTPUT", step, "INPUT");
  int loc[2] = {0, 0}, rot[2] = {0, 0};
  {
    console::Capture quiet;
    ΔΔ计算链节点数与路径点数(tree, other, loc, rot);
  }
  // The keys come from the last count, here the chain of the other start, although sample() passes
  // s. Four frames fill points 0 to 3, points 4 to 11 keep the 12-frame curve, and point 12 gets
  // the new last key.
  sample(frames, frames);
  EXPECT_EQ(location_curve.at(9), kept);
  EXPECT_EQ(location_curve.at(12), (Float3{4, 4, 4}));
}

TEST_F(ChainSampling, WithoutCollectionsOnlyTheArraysAreFilled) {
  const int frames = chain({3});
  sample(frames, frames);
  EXPECT_EQ(location_curve.at(3), (Float3{10, 0, 0}));
  EXPECT_EQ(rotation_keys.at(1), (Float3{0, 0, 1}));
  // One line for each of the four collections looked up: moments and curve, for location and
  // rotation.
  EXPECT_EQ(count_of(out, "return NULL   \n"), 4u);
  EXPECT_EQ(count_of(out, " idp2="), 0u);
  EXPECT_EQ(err, "");
}

// The two halves check their counts separately. A count of 7 for 8 frames leaves the location
// arrays and caches as they were, while the rotation half is sampled and cached in full.
TEST_F(ChainSampling, SmallerCountIsRejectedForItsHalf) {
  const int frames = chain({4, 4});
  add_cache_collections(s, 2, 9, 2, 9, 0.5f);
  sample(frames - 1, frames);
  EXPECT_EQ(err, gbk("ΔΔ计算本链节点曲线loc: the location count 7 is smaller than the 8 frames "
                     "of the counted chain; the location curve is not sampled\n"));
  EXPECT_TRUE(location_keys.untouched());
  EXPECT_TRUE(location_curve.untouched());
  EXPECT_EQ(cached_moments(s, "cp缓存时刻索loc"), (std::vector<int>{0, 0}));
  EXPECT_EQ(cached_points(s, "cp缓存曲线loc", "fvp3缓存loc")[0], (Float3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(rotation_curve.at(8), (Float3{0, 0, 2}));  // the other half goes on
  EXPECT_EQ(cached_moments(s, "cp缓存时刻索euler"), (std::vector<int>{1, 5}));
}

// A start node alone has 0 frames, so 0 is a valid count and yields one point, the start's key; -1
// is already too small.
TEST_F(ChainSampling, NegativeCountIsRejected) {
  chain({});
  sample(0, -1);
  EXPECT_EQ(err, gbk("ΔΔ计算本链节点曲线loc: the rotation count -1 is smaller than the 0 frames "
                     "of the counted chain; the rotation curve is not sampled\n"));
  EXPECT_TRUE(rotation_keys.untouched());
  EXPECT_EQ(location_curve.at(0), (Float3{1, 2, 3}));
}

TEST_F(ChainSampling, ShortCollectionsReportTheElementsThatAreMissing) {
  const int frames = chain({4, 4});
  // One moment element for two nodes and five point elements for nine points: the existing ones
  // are filled and each missing point is reported.
  add_cache_collections(s, 1, 5, 2, 9);
  sample(frames, frames);
  EXPECT_EQ(count_of(out, gbk("没有这个 idx   0   \n")), 1u);
  EXPECT_EQ(cached_moments(s, "cp缓存时刻索loc"), (std::vector<int>{1}));
  // The message for a missing point carries the handle of the last property that was found, the
  // one in element 4, rather than 0.
  const IDProperty* last_found =
      find_member(collection_element(find_member(s->prop, "cp缓存曲线loc"), 4), "fvp3缓存loc");
  for (int p = 5; p < 9; ++p) {
    EXPECT_NE(out.find(gbk("没有  fvp3缓存loc 属性  ") + std::to_string(handle(last_found)) +
                       "   i=" + std::to_string(p) + "    \n"),
              std::string::npos)
        << p;
  }
  EXPECT_EQ(location_curve.at(8), (Float3{20, 1, 0}));  // the caller's array is whole
}

// Elements that are not groups, members of another type or length, and collections that are
// not collections are skipped as missing: nothing is written into them.
TEST_F(ChainSampling, MistypedElementsAndMembersAreSkipped) {
  // Four frames give five points and the moments 1 and 3. Each collection below mixes usable and
  // unusable entries, to show that a bad entry is passed over and the ones after it are still
  // written.
  const int frames = chain({2, 2});
  IDProperty* group = node_properties(*s);
  add_member(
      group, new_group_collection("cp缓存时刻索loc", 2, [](int i) {
        return std::vector<IDProperty*>{i == 0 ? new_float("idx", 0.25f) : new_int("idx", 0)};
      }));
  add_member(group, new_group_collection("cp缓存曲线loc", 5, [](int i) {
               if (i == 1) return std::vector<IDProperty*>{new_int_array("fvp3缓存loc", {9, 9, 9})};
               if (i == 2) return std::vector<IDProperty*>{new_float_array("fvp3缓存loc", {9, 9})};
               if (i == 3) return std::vector<IDProperty*>{new_int("fvp3缓存loc", 9)};
               return std::vector<IDProperty*>{new_float_array("fvp3缓存loc", {9, 9, 9})};
             }));
  add_member(group, new_int("cp缓存曲线euler", 3));
  add_member(group, new_group_collection("cp缓存时刻索euler", 2, [](int) {
               return std::vector<IDProperty*>{new_int("idx", 0)};
             }));
  IDProperty* euler_moments = find_member(group, "cp缓存时刻索euler");
  // The type is changed just for the sampling and put back before the checks, which read the
  // element as a group again. Its idx must still be 0, while the second element gets 1 + 2 = 3.
  collection_element(euler_moments, 0)->type = IDP_INT;  // an element that is no group
  sample(frames, frames);
  collection_element(euler_moments, 0)->type = IDP_GROUP;

  EXPECT_EQ(
      float_value(find_member(collection_element(find_member(group, "cp缓存时刻索loc"), 0), "idx")),
      0.25f);
  EXPECT_EQ(cached_moments(s, "cp缓存时刻索loc")[1], 3);
  EXPECT_EQ(cached_moments(s, "cp缓存时刻索euler"), (std::vector<int>{0, 3}));
  IDProperty* curve = find_member(group, "cp缓存曲线loc");
  EXPECT_EQ(int_array(find_member(collection_element(curve, 1), "fvp3缓存loc")),
            (std::vector<int>{9, 9, 9}));
  EXPECT_EQ(float_array(find_member(collection_element(curve, 2), "fvp3缓存loc")),
            (std::vector<float>{9, 9}));
  EXPECT_EQ(int_value(find_member(collection_element(curve, 3), "fvp3缓存loc")), 9);
  EXPECT_EQ(cached_points(s, "cp缓存曲线loc", "fvp3缓存loc")[4], location_curve.at(4));
  EXPECT_EQ(int_value(find_member(group, "cp缓存曲线euler")), 3);
  EXPECT_EQ(rotation_curve.at(4), (Float3{0, 0, 2}));
}

struct ShortCase {
  const char* what;
  std::vector<int> times;
  std::vector<Float3> curve;  // the expected points, the last key included
};

// Adds a parameter to the fixture, so the cases share its start node at (1, 2, 3) and its helpers.
class ChainSamplingShort : public ChainSampling, public ::testing::WithParamInterface<ShortCase> {};

// Too few samples for the spline: straight lines from each key towards the next.
TEST_P(ChainSamplingShort, ChainsTooShortForTheSplineGetStraightLines) {
  const int frames = chain(GetParam().times);
  sample(frames, frames);
  const std::vector<Float3>& expected = GetParam().curve;
  ASSERT_EQ(Vv曲线loc.v.size(), expected.size());
  for (std::size_t p = 0; p < expected.size(); ++p) EXPECT_EQ(location_curve.at(p), expected[p]);
}

// In the two-frame case the middle point is halfway from (1, 2, 3) to (10, 0, 0), which is (5.5,
// 1, 1.5). With one frame per node every point is a key. With zero times there are no frames, and
// the single point is the last key.
INSTANTIATE_TEST_SUITE_P(
    Chains, ChainSamplingShort,
    ::testing::Values(
        ShortCase{"start alone", {}, {{1, 2, 3}}},
        ShortCase{"one node of two frames", {2}, {{1, 2, 3}, {5.5f, 1, 1.5f}, {10, 0, 0}}},
        ShortCase{"two nodes of one frame", {1, 1}, {{1, 2, 3}, {10, 0, 0}, {20, 1, 0}}},
        ShortCase{"all node times zero", {0, 0}, {{20, 1, 0}}}));

// At the smallest limit the spline accepts (one more sample than keys) the spline is used.
TEST_F(ChainSampling, SmallestSampledChainFollowsTheSpline) {
  // Three frames and two keys: three samples, one more than the keys. The fourth curve point is
  // the last key and is not part of the comparison.
  const int frames = chain({3});
  sample(frames, frames);
  ScopedVec<卍Vector> spline;
  spline->resize(3);
  {
    console::Capture quiet;
    nodes::sample_bspline(2, 3, Vv关键loc.v, Vi节点时间loc.v, *spline);
  }
  for (std::size_t p = 0; p < 3; ++p) {
    const 卍Vector& q = spline.v[p];
    expect_near(location_curve.at(p), {q.x, q.y, q.z}, 1e-5f);
  }
  // One third of the way along the line, x would be 1 + 9 / 3 = 4.
  EXPECT_NE(location_curve.at(1)[0], 4.0f);  // not the straight line from (1, 2, 3) to (10, 0, 0)
}

// This start node is created without a location or rotation, so the count finds no keys at all.
// Unlike a start with its own key, it gives not even a single point, and nothing is printed.
TEST_F(ChainSampling, NothingCountedNothingDone) {
  bNode* bare = add_start_node(host, tree, "T", 0);
  int loc[2] = {0, 0}, rot[2] = {0, 0};
  {
    console::Capture quiet;
    ΔΔ计算链节点数与路径点数(tree, bare, loc, rot);
  }
  sample(0, 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_TRUE(location_keys.untouched());
  EXPECT_TRUE(rotation_curve.untouched());
}

// One null array stops the whole call before any output, so the location keys stay unwritten
// although their own pointer is valid.
TEST_F(ChainSampling, NullArgumentsAreReported) {
  chain({2});
  console::Capture capture;
  ΔΔ计算本链节点曲线loc(s, 2, 2, location_keys.values.data(), nullptr, rotation_keys.values.data(),
                        rotation_curve.values.data());
  EXPECT_EQ(capture.err(), gbk("ΔΔ计算本链节点曲线loc: location curve is null\n"));
  EXPECT_EQ(capture.out(), "");
  EXPECT_TRUE(location_keys.untouched());
}

}  // namespace
}  // namespace clib::test

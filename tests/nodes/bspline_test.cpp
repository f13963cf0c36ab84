/*
 * Checks the cubic path sampler on small chains with known samples and on random chains. The tests
 * fill the out container with a marker point before the call, and afterwards the elements that
 * differ from it show how many samples were written. Where a test expects console text, it holds a
 * capture during the call. The recurring rule is that a segment's first sample is the key it
 * starts from, at an index equal to the sum of the earlier times.
 */
#include "nodes/bspline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "support/console_bytes.h"

namespace {

using clib::ScopedVec;
using clib::nodes::sample_bspline;

// A sample that landed exactly on this point would be counted as unwritten, so chains used with
// count_written should keep clear of it.
const 卍Vector kUntouched(-7.0f, -7.0f, -7.0f);

// An out container of n elements that all hold kUntouched.
void fill_untouched(ScopedVec<卍Vector>& out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out->push_back(kUntouched);
}

std::size_t count_written(const Vv& out) {
  std::size_t n = 0;
  for (const 卍Vector& p : out) n += p != kUntouched;
  return n;
}

void expect_near(const 卍Vector& actual, const 卍Vector& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BSpline, TwoKeysEaseInAndOutWithoutReachingTheEnd) {
  ScopedVec<卍Vector> keys{{0, 0, 0}, {10, 0, 0}};
  ScopedVec<int> times{5};
  ScopedVec<卍Vector> out;
  fill_untouched(out, 6);
  sample_bspline(2, 5, *keys, *times, *out);

  // The control values for x are 5, -5, 15 and 5. At t = 0.2 their weights are 0.512, 3.784, 1.696
  // and 0.008, each over 6, which gives 9.12 / 6 = 1.52. The samples stop at t = 0.8, and x would
  // be 10 only at t = 1.
  const float expected_x[] = {0.0f, 1.52f, 3.76f, 6.24f, 8.48f};
  for (int i = 0; i < 5; ++i) expect_near(out.v[i], {expected_x[i], 0, 0}, 1e-4f);
  EXPECT_EQ(out.v[5], kUntouched);
}

TEST(BSpline, FourKeysPassThroughEveryKey) {
  ScopedVec<卍Vector> keys{{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 0, 0}};
  ScopedVec<int> times{4, 4, 4};
  ScopedVec<卍Vector> out;
  fill_untouched(out, 12);
  sample_bspline(4, 12, *keys, *times, *out);

  EXPECT_EQ(count_written(*out), 12u);
  // Four samples per segment put key k at index 4k. The fourth key starts no segment, so the path
  // only approaches it.
  for (int k = 0; k < 3; ++k) expect_near(out.v[4 * k], keys.v[k], 1e-5f);
  expect_near(out.v[1], {1.563f, -0.301f, 0}, 1e-3f);
  expect_near(out.v[5], {12.617f, 1.359f, 0}, 1e-3f);
  for (const 卍Vector& p : *out) EXPECT_EQ(p.z, 0.0f);
}

TEST(BSpline, RefusedInputsWriteNothing) {
  struct Case {
    const char* name;
    int key_count;
    int limit;
    std::vector<卍Vector> keys;
    std::vector<int> times;
    bool reports_short_container;
  };
  // The first three cases are refused quietly because of the counts alone. In the last two the
  // counts are acceptable but a container is too short for them, which must show on the console.
  const Case cases[] = {
      {"one key", 1, 10, {{1, 2, 3}}, {}, false},
      {"no keys", 0, 10, {}, {}, false},
      {"limit below keys plus one", 3, 3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {2, 2}, false},
      {"key count beyond the keys", 3, 10, {{0, 0, 0}, {1, 0, 0}}, {2, 2}, true},
      {"times shorter than the segments", 3, 10, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedVec<卍Vector> keys, out;
    ScopedVec<int> times;
    for (const 卍Vector& k : c.keys) keys->push_back(k);
    for (int t : c.times) times->push_back(t);
    fill_untouched(out, 8);
    clib::console::Capture capture;
    sample_bspline(c.key_count, c.limit, *keys, *times, *out);
    EXPECT_EQ(count_written(*out), 0u);
    EXPECT_EQ(capture.out().find("vector") != std::string::npos, c.reports_short_container)
        << capture.out();
  }
}

TEST(BSpline, ZeroNodeTimeSkipsItsSegment) {
  ScopedVec<卍Vector> keys{{0, 0, 0}, {4, 1, 0}, {8, -1, 2}, {12, 0, 0}};
  ScopedVec<int> times{3, 0, 3};
  ScopedVec<卍Vector> out;
  fill_untouched(out, 8);
  // The limit of 9 is the largest time, 3, times the three segments, although only 6 samples
  // exist.
  sample_bspline(4, 9, *keys, *times, *out);

  EXPECT_EQ(count_written(*out), 6u);
  expect_near(out.v[0], keys.v[0], 1e-5f);
  // The middle segment has no samples, so index 3 already belongs to the third segment and holds
  // the third key. The second key is not sampled.
  expect_near(out.v[3], keys.v[2], 1e-5f);
}

TEST(BSpline, StopsAtTheLimit) {
  ScopedVec<卍Vector> keys{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
  ScopedVec<int> times{5, 5};
  ScopedVec<卍Vector> out;
  fill_untouched(out, 10);
  sample_bspline(3, 7, *keys, *times, *out);
  // The first segment gives 5 samples and the second only 2 of its 5 before the limit of 7 is
  // reached.
  EXPECT_EQ(count_written(*out), 7u);
  EXPECT_EQ(out.v[7], kUntouched);
}

TEST(BSpline, NeverWritesPastTheEndOfOut) {
  ScopedVec<卍Vector> keys{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
  ScopedVec<int> times{50, 50};  // far more samples than the limit and than out can hold
  ScopedVec<卍Vector> out;
  fill_untouched(out, 4);
  clib::console::Capture capture;
  sample_bspline(3, 100, *keys, *times, *out);
  EXPECT_EQ(out->size(), 4u);
  EXPECT_EQ(count_written(*out), 4u);
  // The exact match also shows that the overrun is reported once and that sampling then ends,
  // since each further attempt would add another message.
  EXPECT_EQ(
      capture.out(),
      clib::test::gbk("!!!!! vector 越界  size()= 4  _Pos=  4    \nvector 是 : struct 卍Vector\n"));
}

TEST(BSpline, TracesEveryKeyWithALargeY) {
  ScopedVec<卍Vector> keys{{0, 200000, 0}, {1, 0, 0}, {2, 150000.5f, 0}};
  ScopedVec<int> times{2, 2};
  ScopedVec<卍Vector> out;
  fill_untouched(out, 4);
  clib::console::Capture capture;
  sample_bspline(3, 4, *keys, *times, *out);
  EXPECT_EQ(capture.out(),
            clib::test::gbk("大于y=  200000.000000    \n大于y=  150000.500000    \n"));
  // Near 200000 neighbouring floats are 1/64 = 0.015625 apart, so this tolerance allows little
  // more than one such step.
  expect_near(out.v[0], keys.v[0], 0.02f);
  expect_near(out.v[2], keys.v[1], 0.02f);
}

// Whatever the chain, the first sample of every segment is the key the segment starts from.
TEST(BSpline, EverySegmentStartsOnItsKey) {
  std::mt19937 random(20240613);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
  std::uniform_int_distribution<int> key_count(2, 40), node_time(0, 6);
  for (int trial = 0; trial < 300; ++trial) {
    const int a = key_count(random);
    ScopedVec<卍Vector> keys, out;
    ScopedVec<int> times;
    std::vector<int> first_sample;
    int total = 0, largest = 0;
    for (int i = 0; i < a; ++i) {
      keys->push_back({coordinate(random), coordinate(random), coordinate(random)});
    }
    for (int k = 0; k + 1 < a; ++k) {
      int n = node_time(random);
      times->push_back(n);
      // The segment starts at the total before its own time is added. -1 marks a segment without
      // samples, which has no first sample to compare.
      first_sample.push_back(n > 0 ? total : -1);
      total += n, largest = std::max(largest, n);
    }
    fill_untouched(out, total);
    sample_bspline(a, largest * (a - 1), *keys, *times, *out);
    // Such a chain is refused for its limit and writes nothing: two keys with a time of 2 have a
    // limit of 2 where 3 is needed.
    if (largest * (a - 1) < a + 1) continue;
    ASSERT_EQ(count_written(*out), static_cast<std::size_t>(total));
    for (int k = 0; k + 1 < a; ++k) {
      if (first_sample[k] < 0) continue;
      SCOPED_TRACE("trial " + std::to_string(trial) + " segment " + std::to_string(k));
      expect_near(out.v[first_sample[k]], keys.v[k], 1e-4f);
    }
  }
}

}  // namespace

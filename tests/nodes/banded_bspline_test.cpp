// The banded solve of the cubic path against the dense elimination it replaces for chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "frame/console.h"
#include "nodes/bspline.h"

namespace {

using clib::ScopedVec;

struct Chain {
  ScopedVec<卍Vector> keys;
  ScopedVec<int> times;
  int limit = 0;
  float scale = 0;  // the largest coordinate of any key
};

// Appends key_count random keys and one time fewer, since a time belongs to the segment between
// two keys. A time may be 0, which gives a segment without samples.
void random_chain(std::mt19937& random, int key_count, float scale, Chain& chain) {
  std::uniform_real_distribution<float> coordinate(-scale, scale);
  std::uniform_int_distribution<int> time(0, 12);
  int largest = 0;
  for (int i = 0; i < key_count; ++i) {
    const 卍Vector key(coordinate(random), coordinate(random), coordinate(random));
    chain.keys->push_back(key);
    chain.scale = std::max({chain.scale, std::fabs(key.x), std::fabs(key.y), std::fabs(key.z)});
    if (i + 1 < key_count) {
      const int t = time(random);
      chain.times->push_back(t);
      largest = std::max(largest, t);
    }
  }
  // No time exceeds the largest, so this product is at least the sum of the times and the limit
  // never cuts a chain short. With 4 keys and times 3, 0, 5 it is 5 * 3 = 15 for 8 samples.
  chain.limit = largest * (key_count - 1);
}

// The largest difference between the two solves' samples, in units of FLT_EPSILON times the
// key scale.
double difference_in_ulps(const Chain& chain, int key_count) {
  const std::size_t samples = static_cast<std::size_t>(std::max(chain.limit, 0));
  ScopedVec<卍Vector> dense, banded;
  dense->resize(samples);
  banded->resize(samples);
  clib::nodes::sample_bspline(key_count, chain.limit, chain.keys.v, chain.times.v, *dense);
  clib::nodes::sample_bspline_banded(key_count, chain.limit, chain.keys.v, chain.times.v, *banded);
  double worst = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    const 卍Vector& d = dense.v[i];
    const 卍Vector& b = banded.v[i];
    // Widening to double before the subtraction keeps the comparison from adding a
    // single-precision rounding of its own.
    worst = std::max({worst, std::fabs(static_cast<double>(d.x) - b.x),
                      std::fabs(static_cast<double>(d.y) - b.y),
                      std::fabs(static_cast<double>(d.z) - b.z)});
  }
  // Dividing by the key scale makes one bound fit chains of any size. At scale 100 a unit is about
  // 1.19e-5, so 8 units allow a difference of about 9.5e-5. At least one key coordinate must be
  // non-zero.
  return worst / (static_cast<double>(FLT_EPSILON) * chain.scale);
}

// Measured over these chains: at most 5.6 units (FLT_EPSILON times the largest key coordinate),
// almost all of it the rounding of the dense single-precision elimination.
constexpr double kBoundInUlps = 8.0;

TEST(BandedBSpline, AgreesWithTheDenseSolveOnRandomChains) {
  std::mt19937 random(20261222);
  clib::console::Capture quiet;
  double worst = 0;
  for (int round = 0; round < 400; ++round) {
    const int key_count = std::uniform_int_distribution<int>(2, 90)(random);
    // The exponent runs from -1 to 3, so the rounds cycle through scales 0.1, 1, 10, 100 and 1000.
    const float scale = std::pow(10.0f, static_cast<float>(round % 5) - 1.0f);
    Chain chain;
    random_chain(random, key_count, scale, chain);
    const double ulps = difference_in_ulps(chain, key_count);
    EXPECT_LE(ulps, kBoundInUlps) << key_count << " keys at scale " << scale;
    worst = std::max(worst, ulps);
  }
  std::printf("largest difference: %.2f units of the key scale\n", worst);
}

// Keys far apart in size (a long way out, then small steps) and repeated keys.
TEST(BandedBSpline, AgreesOnAdversarialChains) {
  clib::console::Capture quiet;
  const std::vector<std::vector<卍Vector>> cases{
      {{0, 0, 0}, {10000, -10000, 5000}, {10000.5f, -10000, 5000}, {10001, -10000.25f, 5000}},
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      {{-3, 0, 200000}, {3, 200000, 0}},
  };
  for (const auto& keys : cases) {
    Chain chain;
    for (const 卍Vector& key : keys) {
      chain.keys->push_back(key);
      chain.scale = std::max({chain.scale, std::fabs(key.x), std::fabs(key.y), std::fabs(key.z)});
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) chain.times->push_back(7);
    // Every segment has 7 samples, so the limit equals the exact sample count: 21 for the four-key
    // case and 7 for the two-key case.
    chain.limit = 7 * static_cast<int>(keys.size() - 1);
    EXPECT_LE(difference_in_ulps(chain, static_cast<int>(keys.size())), kBoundInUlps);
  }
}

// At the start of a segment the curve must return the key itself, so this test needs no second
// solver and can use a far longer chain than the comparisons above.
TEST(BandedBSpline, FirstSampleOfEverySegmentIsItsKey) {
  std::mt19937 random(7);
  Chain chain;
  random_chain(random, 2000, 100.0f, chain);
  // A zero time would give its segment no first sample to check, so each segment gets at least
  // one.
  for (int& t : *chain.times) t = std::max(t, 1);
  // Times are at most 12 and there are 1999 segments, so this limit and the out container sized
  // from it have room for every sample.
  chain.limit = 12 * 1999;
  ScopedVec<卍Vector> out;
  out->resize(static_cast<std::size_t>(chain.limit));
  clib::nodes::sample_bspline_banded(2000, chain.limit, *chain.keys, *chain.times, *out);
  // j is the sum of the times of the segments already passed, which is where segment k writes its
  // first sample. Times 3 and 5 put the third segment at j = 8.
  std::size_t j = 0;
  for (std::size_t k = 0; k + 1 < 2000; ++k) {
    const 卍Vector& key = chain.keys.v[k];
    const float tolerance = 8 * FLT_EPSILON * chain.scale;
    EXPECT_NEAR(out.v[j].x, key.x, tolerance) << k;
    EXPECT_NEAR(out.v[j].y, key.y, tolerance) << k;
    EXPECT_NEAR(out.v[j].z, key.z, tolerance) << k;
    j += static_cast<std::size_t>(chain.times.v[k]);
  }
}

TEST(BandedBSpline, WritesNothingWhereTheDenseSolveWritesNothing) {
  const 卍Vector untouched(-7, -7, -7);
  // A solve needs at least two keys and a limit of at least key_count + 1. The cases miss one or
  // the other: 2 keys would need a limit of 3, and 3 keys a limit of 4.
  struct Case {
    int key_count, limit;
  } cases[] = {{1, 10}, {2, 2}, {3, 3}, {0, 5}};
  for (const Case& c : cases) {
    // Three keys and two times are enough for every case, so only key_count and limit can be the
    // cause of a refusal.
    ScopedVec<卍Vector> keys{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    ScopedVec<int> times{5, 5};
    ScopedVec<卍Vector> out{untouched, untouched, untouched, untouched, untouched};
    clib::nodes::sample_bspline_banded(c.key_count, c.limit, *keys, *times, *out);
    for (const 卍Vector& p : *out) EXPECT_EQ(p, untouched) << c.key_count << " " << c.limit;
  }
}

}  // namespace

// The k-d tree searches against the exhaustive ones: the many-query k-nearest search slot for
// slot (fill pass included) and the windowed nearest-by-distance query, over clouds made to
// tie, to sit on the window's edge, to hold points that are not finite and to leave windows
// empty.
#include "mesh/nearest_indexed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mesh/kd_index.h"
#include "mesh/nearest.h"

namespace {

using clib::ScopedVec;

// Random clouds, queries and windows for both tests. gtest builds a new fixture for each test, so
// each starts from the same seed. The helpers share one generator, so an additional draw anywhere
// changes everything drawn after it.
class IndexedClouds : public ::testing::Test {
 protected:
  std::mt19937 random{4711};

  float uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  // kind 0 spread, 1 integer grid, 2 shell of radius 5 a few ulps thick, 3 clusters with
  // duplicates, 4 spread with some coordinates not finite, 5 a polyline (a strand)
  卍Vector point(int kind, int i) {
    switch (kind) {
      case 1:
        return {float(integer(-4, 4)), float(integer(-4, 4)), float(integer(-4, 4))};
      case 2: {
        float r = 5.0f;
        // Moves r by |s| neighbouring floats: s = 2 gives the second float above 5, s = -1 the one
        // just below, and s = 0 leaves 5.
        for (int s = integer(-3, 3); s != 0; s += s > 0 ? -1 : 1)
          r = std::nextafter(r, s > 0 ? 10.0f : 0.0f);
        const float axes[][3] = {
            {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}, {0, 0.8f, -0.6f}};
        const float* a = axes[integer(0, 4)];
        return {a[0] * r, a[1] * r, a[2] * r};
      }
      case 3: {
        // c is 0, 3, 6 or 9 and the two draws below add 0 or 1, so there are only 16 distinct
        // points and larger clouds must repeat them.
        const float c = float(integer(0, 3)) * 3.0f;
        return {c + float(integer(0, 1)), c, float(integer(0, 1))};
      }
      case 4: {
        // About one point in 21 gets an x that is not finite, while its other coordinates stay
        // ordinary.
        if (integer(0, 20) == 0) {
          const float odd[] = {std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
          return {odd[integer(0, 2)], uniform(-10, 10), uniform(-10, 10)};
        }
        return {uniform(-10, 10), uniform(-10, 10), uniform(-10, 10)};
      }
      case 5:
        return {0.25f * i, std::sin(0.1f * i), 0.0f};
      default:
        return {uniform(-10, 10), uniform(-10, 10), uniform(-10, 10)};
    }
  }

  卍Vector query(int kind) {
    if (kind == 1 || kind == 3)
      return {float(integer(-2, 4)), float(integer(-2, 2)), 0.5f * integer(-1, 1)};
    // From the centre of the shell every point is about 5 away, so the order hangs on the last
    // bits of the distances.
    if (kind == 2) return {0, 0, 0};
    return {uniform(-12, 12), uniform(-12, 12), uniform(-12, 12)};
  }

  float window(int kind) {
    const int pick = integer(0, 9);
    if (pick == 0) return -1.0f;                              // nothing passes
    if (pick == 1) return 0.0f;                               // only candidates on the query
    if (pick == 2) return 1000000.0f;                         // everything passes
    if (kind == 1 || kind == 3) return float(integer(0, 3));  // edges on grid points
    // A point at exactly 5 on an axis is inside the first window and outside the second, which is
    // one float smaller.
    if (kind == 2) return integer(0, 1) ? 5.0f : std::nextafter(5.0f, 0.0f);
    return uniform(0.5f, 8.0f);
  }
};

TEST_F(IndexedClouds, ManyQueriesSlotForSlot) {
  for (int trial = 0; trial < 600; ++trial) {
    const int kind = trial % 6;
    const int n = integer(0, trial % 10 == 0 ? 3000 : 300);
    ScopedVec<卍Vector> candidates, queries;
    for (int i = 0; i < n; ++i) candidates->push_back(point(kind, i));
    for (int i = integer(1, 12); i > 0; --i) queries->push_back(query(kind));
    // k may be 0 and may exceed the number of candidates, which can itself be 0.
    const int k = integer(0, 8);
    const float w = window(kind);
    std::vector<float> m(16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    // One shift and one shear entry in an otherwise identity matrix. Both are drawn on every
    // trial, although only every fourth passes the matrix and the others pass null.
    m[12] = uniform(-1, 1), m[1] = uniform(-0.5f, 0.5f);
    const float* matrix = trial % 4 == 3 ? m.data() : nullptr;

    ScopedVec<Vi> expected, got;
    clib::mesh::nearest_k_each(k, w, matrix, matrix, *queries, *candidates, *expected);
    clib::mesh::nearest_k_each_indexed(k, w, matrix, matrix, *queries, *candidates, *got);
    SCOPED_TRACE("trial " + std::to_string(trial) + " kind " + std::to_string(kind));
    ASSERT_EQ(got->size(), expected->size());
    for (std::size_t q = 0; q < got->size(); ++q) {
      // The lists are compared in order, so both searches must break ties the same way and not
      // just find the same set.
      ASSERT_EQ(std::vector<int>(got.v[q].begin(), got.v[q].end()),
                std::vector<int>(expected.v[q].begin(), expected.v[q].end()))
          << "query " << q;
    }
  }
}

TEST_F(IndexedClouds, NearestInWindowHasTheSmallestSquaredDistances) {
  for (int trial = 0; trial < 1500; ++trial) {
    const int kind = trial % 6;
    const int n = integer(0, 400);
    std::vector<clib::mesh::SearchPoint> points;
    for (int i = 0; i < n; ++i) {
      const 卍Vector p = point(kind, i);
      points.push_back({p.x, p.y, p.z});
    }
    const 卍Vector qv = query(kind);
    const clib::mesh::SearchPoint q{qv.x, qv.y, qv.z};
    const float w = window(kind);
    const std::size_t k = static_cast<std::size_t>(integer(1, 5));

    std::vector<float> expected;
    for (const auto& c : points) {
      const float dx = c.x - q.x, dy = c.y - q.y, dz = c.z - q.z;
      // The window is a cube, not a sphere: with w = 5 an offset of (4, 4, 4) passes although it
      // is about 6.9 away. A NaN difference fails the comparison and drops the point.
      if (std::fabs(dx) <= w && std::fabs(dy) <= w && std::fabs(dz) <= w) {
        expected.push_back(dx * dx + dy * dy + dz * dz);
      }
    }
    std::sort(expected.begin(), expected.end());
    if (expected.size() > k) expected.resize(k);

    const clib::mesh::KdIndex index(points);
    std::vector<clib::mesh::KdIndex::Neighbour> found(k);
    // Odd trials search without a limit. Even ones pass the largest expected squared distance, and
    // points at that distance must still be returned, so the limit is inclusive.
    const float limit = trial % 2 ? INFINITY : (expected.empty() ? 0.0f : expected.back());
    const std::size_t count = index.nearest_in_window(q, w, k, found.data(), limit);
    std::vector<float> got;
    for (std::size_t i = 0; i < count; ++i) {
      got.push_back(found[i].squared);
      const auto& c = points[static_cast<std::size_t>(found[i].index)];
      const float dx = c.x - q.x, dy = c.y - q.y, dz = c.z - q.z;
      // Recomputes the distance from the returned index, so index and distance have to belong to
      // the same point.
      ASSERT_EQ(dx * dx + dy * dy + dz * dz, found[i].squared) << "trial " << trial;
    }
    // Only distances are compared, because among tied points any of the indices is a right answer.
    ASSERT_EQ(got, expected) << "trial " << trial;
  }
}

}  // namespace

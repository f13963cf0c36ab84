// The sampler against a plain reference that fits the path the long way: a float array per
// coordinate, two augmented systems (x with y, x with z) solved one after the other, and the
// segment sampling written out step by step. The sampler must agree bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "nodes/bspline.h"

namespace {

using clib::ScopedVec;
using Matrix = std::vector<std::vector<float>>;

// One coordinate of every key; Q[0] = P(0) and Q[i] = P(i - 1).
std::vector<float> interpolation_data(const std::vector<卍Vector>& keys, int axis) {
  const int a = static_cast<int>(keys.size());
  std::vector<float> q(a + 1);
  q[0] = keys[0][axis];
  for (int i = 1; i <= a; ++i) q[i] = keys[i - 1][axis];
  return q;
}

// Builds the m by m+2 system for the m = keys + 3 control values of one coordinate, with the
// right-hand sides of two coordinates in columns m and m+1. Rows 2 to m-3 demand (c[j-1] + 4 c[j]
// + c[j+1]) / 6 = key j-2, and the two rows at either end hold the end conditions. Two keys give m
// = 5 and a single interior row.
Matrix augmented_system(const std::vector<float>& first, const std::vector<float>& second) {
  const int m = static_cast<int>(first.size()) + 2;
  Matrix s(m, std::vector<float>(m + 2, 0.0f));
  const std::vector<float>* columns[] = {&first, &second};
  s[0][0] = -0.5f, s[0][2] = 1.5f;
  s[1][1] = 2.0f / 3.0f, s[1][2] = 2.0f / 3.0f;
  for (int j = 2; j <= m - 3; ++j)
    s[j][j - 1] = 1.0f / 6.0f, s[j][j] = 2.0f / 3.0f, s[j][j + 1] = 1.0f / 6.0f;
  s[m - 2][m - 3] = 2.0f / 9.0f, s[m - 2][m - 2] = 2.0f / 3.0f;
  s[m - 1][m - 3] = -0.5f, s[m - 1][m - 1] = 1.5f;
  for (int c = 0; c < 2; ++c) {
    const std::vector<float>& q = *columns[c];
    // q[m - 3] is the last element of q, so p and l are the first and last key's coordinate.
    const float p = q[0], l = q[m - 3];
    s[0][m + c] = p;
    s[1][m + c] = q[0] + p * (1.0f / 3.0f);
    for (int j = 2; j <= m - 3; ++j) s[j][m + c] = q[j - 1];
    // 1.0 / 9.0 is a double, so this right-hand side is worked out in double and rounded to float
    // once. Float arithmetic here could change the last bit, which the comparison would notice.
    s[m - 2][m + c] = static_cast<float>(q[m - 3] - l * (1.0 / 9.0));
    s[m - 1][m + c] = l;
  }
  return s;
}

// Reduces the left m by m part to the identity, which leaves the two solutions in columns m and
// m+1. No back substitution follows, because each column is cleared above the pivot as well as
// below.
void gauss_jordan(Matrix& s) {
  const int m = static_cast<int>(s.size());
  for (int l = 0; l < m; ++l) {
    int pivot = l;
    for (int r = l; r < m; ++r) {
      // The comparison is strict, so among equal candidates the uppermost row stays the pivot.
      // Another choice would change the order of the roundings.
      if (std::fabs(s[r][l]) > std::fabs(s[pivot][l])) pivot = r;
    }
    if (pivot != l) std::swap(s[l], s[pivot]);
    // The divisor is copied first because the first step of the loop overwrites s[l][l] with 1.
    const float divisor = s[l][l];
    for (int c = l; c < m + 2; ++c) s[l][c] = s[l][c] / divisor;
    for (int r = 0; r < m; ++r) {
      if (r == l) continue;
      // f is likewise taken before the loop, which clears s[r][l] when c reaches l.
      const float f = -s[r][l];
      for (int c = 0; c < m + 2; ++c) s[r][c] = s[r][c] + f * s[l][c];
    }
  }
}

// The samples the path writes: at most `limit`, at most `room`.
std::vector<卍Vector> reference_samples(const std::vector<卍Vector>& keys,
                                        const std::vector<int>& times, int limit,
                                        std::size_t room) {
  const int a = static_cast<int>(keys.size());
  // The fit needs two keys and a limit of at least one more than the key count. Three keys with a
  // limit of 3 give no samples at all, not three.
  if (a + 1 > limit || a < 2) return {};
  const std::vector<float> qx = interpolation_data(keys, 0), qy = interpolation_data(keys, 1),
                           qz = interpolation_data(keys, 2);
  Matrix xy = augmented_system(qx, qy), xz = augmented_system(qx, qz);
  gauss_jordan(xy);
  gauss_jordan(xz);
  const int m = a + 3;
  std::vector<卍Vector> control(m);
  // Both systems carry x in column m, and it is read from the first. Column m+1 holds y in one and
  // z in the other.
  for (int i = 0; i < m; ++i) control[i] = {xy[i][m], xy[i][m + 1], xz[i][m + 1]};

  std::vector<卍Vector> out;
  for (int k = 0; k <= a - 2; ++k) {
    const int n = times[k];
    // A time of 0 or -1 makes this loop run no times, so the segment is skipped.
    for (int s = 0; s < n; ++s) {
      // The quotient is formed in double and then narrowed. t never reaches 1: that point is left
      // to the next segment's first sample.
      const float t = static_cast<float>(static_cast<double>(s) / n);
      // The four weights add up to 1. At t = 0 they are 1/6, 4/6, 1/6 and 0, which is the interior
      // row of the system and so yields the key. At t = 0.5 they are 1/48, 23/48, 23/48 and 1/48.
      const float w0 = (1 - 3 * t + 3 * (t * t) - t * t * t) / 6;
      const float w1 = (4 - 6 * (t * t) + 3 * (t * t * t)) / 6;
      const float w2 = (1 + 3 * t + 3 * (t * t) - 3 * (t * t * t)) / 6;
      const float w3 = t * t * t / 6;
      卍Vector point;
      for (int axis = 0; axis < 3; ++axis) {
        point[axis] = w0 * control[k + 1][axis] + w1 * control[k + 2][axis] +
                      w2 * control[k + 3][axis] + w3 * control[k + 4][axis];
      }
      // The break leaves only the inner loop, but out is then full, so later segments stop at
      // their first sample too.
      if (static_cast<int>(out.size()) >= limit || out.size() >= room) break;
      out.push_back(point);
    }
  }
  return out;
}

std::uint32_t bits(float f) {
  // Comparing the representation tells 0.0f from -0.0f, which == would treat as equal.
  return std::bit_cast<std::uint32_t>(f);
}

TEST(BSplineReference, MatchesTheTwoSystemFitBitForBit) {
  std::mt19937 random(5417);
  std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
  std::uniform_int_distribution<int> key_count(2, 45), node_time(-1, 7), small_int(-3, 3);
  for (int trial = 0; trial < 1500; ++trial) {
    const int a = key_count(random);
    // Every third chain has small integer keys: repeated keys and equal coordinates.
    const bool integral = trial % 3 == 0;
    std::vector<卍Vector> keys;
    for (int i = 0; i < a; ++i) {
      keys.push_back(integral
                         ? 卍Vector(small_int(random), small_int(random), small_int(random))
                         : 卍Vector(coordinate(random), coordinate(random), coordinate(random)));
    }
    std::vector<int> times;
    int total = 0;
    // Negative times add nothing to total, since they produce no samples.
    for (int k = 0; k + 1 < a; ++k)
      times.push_back(node_time(random)), total += std::max(times.back(), 0);
    // The range from 0 to total + 3 covers refused chains, chains cut off part-way and chains with
    // room to spare.
    const int limit = std::uniform_int_distribution<int>(0, total + 3)(random);

    ScopedVec<卍Vector> key_list, out;
    ScopedVec<int> time_list;
    for (const 卍Vector& k : keys) key_list->push_back(k);
    for (int t : times) time_list->push_back(t);
    const 卍Vector untouched(-7.0f, -7.0f, -7.0f);
    for (int i = 0; i < total; ++i) out->push_back(untouched);
    clib::nodes::sample_bspline(a, limit, *key_list, *time_list, *out);

    const std::vector<卍Vector> expected = reference_samples(keys, times, limit, total);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(a) + " keys");
    for (std::size_t i = 0; i < out->size(); ++i) {
      // Elements past the reference's last sample must still hold the fill value, so a write too
      // many fails as surely as a wrong one.
      const 卍Vector& want = i < expected.size() ? expected[i] : untouched;
      for (int axis = 0; axis < 3; ++axis) {
        ASSERT_EQ(bits(out.v[i][axis]), bits(want[axis])) << "sample " << i << " axis " << axis;
      }
    }
  }
}

}  // namespace

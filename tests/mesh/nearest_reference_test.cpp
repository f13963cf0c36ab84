// The searches against a plain reference of the search rules: every distance taken as the
// single-precision length before it is compared, the gate and the slots handled step by step.
// Slots are compared in slot order, distances bit for bit, over clouds made to tie, to sit on
// the window's edge and to crowd a few units in the last place around one distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "mesh/nearest.h"

namespace {

using clib::ScopedVec;

// The length is rounded to float before any comparison, so two candidates whose squared lengths
// differ can still tie. A candidate exactly on the query counts as 1e-5, never as 0.
float distance(const 卍Vector& c, const 卍Vector& q) {
  const float d = (c - q).length();
  return d == 0.0f ? 1e-5f : d;
}

// The window is a box, tested per axis with its edge included: at w = 3 a difference of exactly 3
// passes. A negative w rejects any ordinary difference, while a NaN difference passes because its
// comparison is false.
bool passes(const 卍Vector& c, const 卍Vector& q, float w) {
  if (std::fabs(c.x - q.x) > w) return false;
  if (std::fabs(c.y - q.y) > w) return false;
  return !(std::fabs(c.z - q.z) > w);
}

卍Vector carried(const std::vector<float>* m, const 卍Vector& p) {
  return m != nullptr ? transform_point(m->data(), p) : p;
}

// Two parallel lists describe the k slots, with -1 in both marking an empty one. The flag and the
// gate carry over from one candidate to the next, so an object serves a single pass over the
// candidates.
struct ReferenceSlots {
  std::vector<float> distance;
  std::vector<int> index;
  bool full = false;
  // Once the slots are taken, a candidate must be strictly nearer than this. It is not always the
  // farthest slot's distance: select can leave it at a replaced distance or at that of a candidate
  // that entered nowhere.
  float gate = 1000000.0f;

  explicit ReferenceSlots(int k) : distance(k, -1.0f), index(k, -1) {}

  // The selection step over the slots in `scope`, in its order.
  void select(float d, int j, const std::vector<int>& scope, bool empty_by_index) {
    // While a slot is empty the candidate takes the first one, whatever its distance; the gate
    // plays no part yet. The flag rises only when a later candidate finds no empty slot, not when
    // the last slot is filled.
    if (!full) {
      for (int s : scope) {
        if (empty_by_index ? index[s] == -1 : distance[s] == -1.0f) {
          distance[s] = d, index[s] = j;
          return;
        }
      }
    }
    full = true;
    // With slots 5 and 4, a candidate at 1 passes the gate, replaces the 5 and leaves the gate at
    // 5. A next one at 4.5 passes that gate and lowers it to 4.5, but enters nowhere because the
    // farthest slot holds 4.
    if (gate > d) {
      gate = d;
      float largest = -10.0f;
      int at = -1;
      for (int s : scope) {
        // The >= picks the last of equally far slots: with 4, 1, 4 and a new 2, slot 2 is replaced
        // and slot 0 stays.
        if (distance[s] >= largest) largest = distance[s], at = s;
      }
      // With an empty scope, as for k = 0, the largest stays at -10, so this test fails and index
      // -1 is never used.
      if (largest > d) gate = largest, distance[at] = d, index[at] = j;
    }
  }
};

std::vector<int> every_slot(int k) {
  std::vector<int> scope(k);
  for (int s = 0; s < k; ++s) scope[s] = s;
  return scope;
}

// The strict comparison keeps the earlier of two equal candidates. It also means that a candidate
// at a million or farther is never the answer, even when the window lets it pass.
int reference_nearest(const 卍Vector& q, const std::vector<卍Vector>& candidates, float w) {
  float best = 1000000.0f;
  int answer = -1;
  bool found = false;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    if (!passes(candidates[i], q, w)) continue;
    const float d = distance(candidates[i], q);
    if (best > d) best = d, answer = i;
    found = true;
  }
  return found ? answer : -1;
}

// Returns 1 when at least k candidates were offered to the slots, so k = 0 gives 1 even for an
// empty cloud. Excluded candidates and those outside the window do not count.
int reference_excluding(int k, float w, const 卍Vector& q, const std::vector<float>* m,
                        const std::vector<卍Vector>& candidates, const std::vector<int>& excluded,
                        ReferenceSlots& slots) {
  int count = 0;
  for (int j = 0; j < static_cast<int>(candidates.size()); ++j) {
    if (std::count(excluded.begin(), excluded.end(), j)) continue;
    const 卍Vector c = carried(m, candidates[j]);
    // A window of zero or less switches the box test off here, whereas the other two references
    // apply it as it stands.
    if (w > 0 && !passes(c, q, w)) continue;
    ++count;
    slots.select(distance(c, q), j, every_slot(k), false);
  }
  return count < k ? 0 : 1;
}

// Works in two passes: candidates inside the window first, then the slots still empty are filled
// from the rest. A negative window leaves all slots to the second pass.
std::vector<int> reference_each_query(int k, float w, const 卍Vector& q,
                                      const std::vector<float>* m,
                                      const std::vector<卍Vector>& candidates) {
  ReferenceSlots slots(k);
  for (int j = 0; j < static_cast<int>(candidates.size()); ++j) {
    const 卍Vector c = carried(m, candidates[j]);
    if (!passes(c, q, w)) continue;
    slots.select(distance(c, q), j, every_slot(k), false);
  }
  // An open slot means that nothing was displaced in the first pass, so taken then holds all
  // candidates inside the window. If none is open, the second pass has no slot to write to.
  std::vector<int> open, taken;
  for (int s = 0; s < k; ++s) {
    if (slots.index[s] == -1) {
      open.push_back(s);
    } else {
      taken.push_back(slots.index[s]);
    }
  }
  // The copy keeps the first pass's picks in place, and select now sees only the open slots, so a
  // near candidate from outside cannot push out one from inside.
  ReferenceSlots fill = slots;
  fill.full = false, fill.gate = 1000000.0f;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    if (std::count(taken.begin(), taken.end(), i)) continue;
    fill.select(distance(carried(m, candidates[i]), q), i, open, true);
  }
  return fill.index;
}

// Comparing bit patterns shows a difference of one unit in the last place and tells 0.0 from -0.0.
std::vector<std::uint32_t> bits(const std::vector<float>& v) {
  std::vector<std::uint32_t> out;
  for (float f : v) out.push_back(std::bit_cast<std::uint32_t>(f));
  return out;
}

// Clouds of three kinds around a query: spread at random; on a small integer grid (equal
// distances, candidates on the query and on the window's edge); and on a sphere whose radius
// moves a few units in the last place from candidate to candidate, so that distances tie or
// differ by one unit while their squares differ.
class ReferenceClouds : public ::testing::Test {
 protected:
  // The seed is fixed and each test gets a new fixture, so a failing trial number can be
  // reproduced by running that test again.
  std::mt19937 random{77031};

  float uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  卍Vector query(int kind) {
    if (kind == 1)
      return {static_cast<float>(integer(-1, 1)), 0.0f, static_cast<float>(integer(-1, 1))};
    if (kind == 2) return {0.0f, 0.0f, 0.0f};
    return {uniform(-10, 10), uniform(-10, 10), uniform(-10, 10)};
  }

  std::vector<卍Vector> cloud(int kind, int n, float radius) {
    std::vector<卍Vector> points;
    for (int i = 0; i < n; ++i) {
      if (kind == 0) {
        points.push_back({uniform(-10, 10), uniform(-10, 10), uniform(-10, 10)});
      } else if (kind == 1) {
        points.push_back({static_cast<float>(integer(-3, 3)), static_cast<float>(integer(-3, 3)),
                          static_cast<float>(integer(-3, 3))});
      } else {
        float r = radius;
        // Each step moves to the neighbouring float, so step = 2 raises the radius by two
        // representable values and step = 0 keeps it exact.
        for (int step = integer(-3, 3); step != 0; step += step > 0 ? -1 : 1) {
          r = std::nextafter(r, step > 0 ? 2 * radius : 0.0f);
        }
        const float axes[][3] = {
            {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}, {0, 0.8f, -0.6f}};
        const float* a = axes[integer(0, 4)];
        points.push_back({a[0] * r, a[1] * r, a[2] * r});
      }
    }
    return points;
  }

  float window(int kind, float radius) {
    if (kind == 1) return static_cast<float>(integer(-1, 4));
    // A window equal to the radius puts unmoved points on an axis at its edge and cuts off those
    // moved outwards; twice the radius lets the whole sphere pass.
    if (kind == 2) return integer(0, 1) ? radius : 2 * radius;
    return uniform(-2, 12);
  }

  std::vector<float> matrix() {
    std::vector<float> m(16);
    for (float& e : m) e = uniform(-1.5f, 1.5f);
    // These four entries keep the map affine; the others, the translation included, are random.
    m[3] = m[7] = m[11] = 0, m[15] = 1;
    return m;
  }

  float radius() {
    // A million equals the starting gate, and 999999.94f is the float just below it, so the strict
    // comparison is tried on both sides.
    const float radii[] = {1.0f, 3.0f, 0.1f, 1000000.0f, 999999.94f, 123.456f};
    return radii[integer(0, 5)];
  }
};

TEST_F(ReferenceClouds, SingleNearest) {
  for (int trial = 0; trial < 3000; ++trial) {
    const int kind = trial % 3;
    const float r = radius();
    const std::vector<卍Vector> points = cloud(kind, integer(0, 30), r);
    const 卍Vector q = query(kind);
    const float w = window(kind, r);
    ScopedVec<卍Vector> candidates;
    for (const 卍Vector& p : points) candidates->push_back(p);
    ASSERT_EQ(clib::mesh::nearest_index(q, *candidates, w), reference_nearest(q, points, w))
        << "trial " << trial;
  }
}

TEST_F(ReferenceClouds, OneQueryWithExclusions) {
  for (int trial = 0; trial < 3000; ++trial) {
    const int kind = trial % 3;
    const float r = radius();
    const std::vector<卍Vector> points = cloud(kind, integer(0, 40), r);
    const 卍Vector q = query(kind);
    // Taking off 20 makes the window negative for the random and grid clouds, which switches it
    // off in this search. A sphere with a large radius still keeps a positive window.
    const float w = window(kind, r) - (trial % 7 == 0 ? 20.0f : 0.0f);
    const int k = integer(0, 6);
    std::vector<int> excluded;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      if (integer(0, 5) == 0) excluded.push_back(i);
    }
    const std::vector<float> m = matrix();
    // Only random clouds are transformed, on trials 3, 9, 15 and so on; a random matrix would
    // destroy the ties built into the other two kinds.
    const std::vector<float>* transform = kind == 0 && trial % 2 ? &m : nullptr;

    ReferenceSlots expected(k);
    const int expected_found = reference_excluding(k, w, q, transform, points, excluded, expected);

    ScopedVec<卍Vector> candidates;
    for (const 卍Vector& p : points) candidates->push_back(p);
    ScopedVec<int> excluded_list, indices;
    ScopedVec<float> distances;
    for (int e : excluded) excluded_list->push_back(e);
    const int found =
        clib::mesh::nearest_k_excluding(k, w, q, transform ? transform->data() : nullptr,
                                        *candidates, *excluded_list, *distances, *indices);
    SCOPED_TRACE("trial " + std::to_string(trial));
    ASSERT_EQ(found, expected_found);
    ASSERT_EQ(std::vector<int>(indices->begin(), indices->end()), expected.index);
    ASSERT_EQ(bits({distances->begin(), distances->end()}), bits(expected.distance));
  }
}

TEST_F(ReferenceClouds, ManyQueries) {
  for (int trial = 0; trial < 2000; ++trial) {
    const int kind = trial % 3;
    const float r = radius();
    const std::vector<卍Vector> points = cloud(kind, integer(0, 40), r);
    std::vector<卍Vector> queries;
    // The count may be zero, which checks that the result then has no entries.
    for (int i = integer(0, 3); i > 0; --i) queries.push_back(query(kind));
    const float w = window(kind, r) - (trial % 5 == 0 ? 20.0f : 0.0f);
    const int k = integer(0, 6);
    const std::vector<float> query_matrix = matrix(), candidate_matrix = matrix();
    const bool transform = kind == 0 && trial % 2;

    ScopedVec<卍Vector> candidates, query_list;
    for (const 卍Vector& p : points) candidates->push_back(p);
    for (const 卍Vector& p : queries) query_list->push_back(p);
    ScopedVec<Vi> result;
    clib::mesh::nearest_k_each(k, w, transform ? query_matrix.data() : nullptr,
                               transform ? candidate_matrix.data() : nullptr, *query_list,
                               *candidates, *result);
    SCOPED_TRACE("trial " + std::to_string(trial));
    ASSERT_EQ(result->size(), queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
      // The query is carried here, before the reference sees it, while the reference carries the
      // candidates itself.
      const 卍Vector q = transform ? transform_point(query_matrix.data(), queries[i]) : queries[i];
      ASSERT_EQ(std::vector<int>(result.v[i].begin(), result.v[i].end()),
                reference_each_query(k, w, q, transform ? &candidate_matrix : nullptr, points))
          << "query " << i;
    }
  }
}

}  // namespace

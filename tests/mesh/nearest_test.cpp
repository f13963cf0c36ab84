/*
 * Checks the three nearest-candidate searches first on small cases worked out by hand, then on
 * random clouds. The hand cases mostly put the candidates on the x axis and the query at the
 * origin, so a coordinate is also a distance and the expected slots can be read off. They fix the
 * slot order, which depends on the order in which candidates arrive and replace one another. The
 * random tests build a pool of admissible candidates, sort it and compare the chosen indices.
 * SingleQuery holds the output lists of the search with exclusions, so a second run on the same
 * object starts from the first run's contents.
 */
#include "mesh/nearest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"

namespace {

using clib::ScopedVec;
using clib::mesh::nearest_index;
using clib::mesh::nearest_k_each;
using clib::mesh::nearest_k_excluding;

const 卍Vector kOrigin(0, 0, 0);

// Candidates on the x axis at the given distances from the origin.
void on_x_axis(ScopedVec<卍Vector>& candidates, std::initializer_list<float> xs) {
  for (float x : xs) candidates->push_back({x, 0, 0});
}

// Copies the library's list into a standard vector, which the test macros can compare and print.
std::vector<int> items(const Vi& v) {
  return {v.begin(), v.end()};
}
std::vector<float> items(const Vf& v) {
  return {v.begin(), v.end()};
}

// Rows 0-2 the identity axes, row 3 the translation.
std::vector<float> translation(float x, float y, float z) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

TEST(NearestIndex, WindowTiesAndTheQueryPointItself) {
  struct Case {
    const char* name;
    std::vector<卍Vector> candidates;
    float window;
    int expected;
  };
  // The window is a box while the ranking is by length: with a window of 4, {3, 3, 3} passes at a
  // distance of about 5.2, but {0, 0, 4.5} fails on z although it is nearer. In the last case the
  // window passes the candidate, yet 2e6 is beyond the starting best of a million, so the answer
  // is still -1.
  const Case cases[] = {
      {"no candidate", {}, 10, -1},
      {"nothing inside the window", {{5, 0, 0}, {0, -6, 0}, {0, 0, 7}}, 4, -1},
      {"one axis outside is enough to skip", {{1, 1, 9}, {3, 3, 3}}, 4, 1},
      {"the nearest inside wins over a nearer one outside", {{0, 0, 4.5f}, {3, 3, 3}}, 4, 1},
      {"a candidate on the query point wins", {{0.1f, 0, 0}, {0, 0, 0}, {0, 0.05f, 0}}, 1, 1},
      {"ties keep the earlier candidate", {{2, 0, 0}, {0, 2, 0}, {0, 0, -2}}, 5, 0},
      {"the window edge passes", {{3, 3, 3}}, 3, 0},
      {"a zero window passes only the query point", {{0, 0, 0.001f}, {0, 0, 0}}, 0, 1},
      {"a negative window lets nothing pass", {{0, 0, 0}}, -1, -1},
      {"nothing nearer than a million", {{2e6f, 0, 0}}, 1e7f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedVec<卍Vector> candidates;
    for (const 卍Vector& p : c.candidates) candidates->push_back(p);
    EXPECT_EQ(nearest_index(kOrigin, *candidates, c.window), c.expected);
  }
}

struct SingleQuery {
  ScopedVec<float> distances;
  ScopedVec<int> indices;
  // The tests expect 0 or 1, so -2 cannot be mistaken for an answer of the search.
  int found = -2;
  // The defaults mean no exclusions, candidates left where they are and a query at the origin.
  // Note that the matrix comes before the query here but after it in the call below.
  void run(int k, float window, const Vv& candidates, std::vector<int> excluded = {},
           const float* matrix = nullptr, const 卍Vector& query = kOrigin) {
    ScopedVec<int> excluded_list;
    for (int e : excluded) excluded_list->push_back(e);
    found = nearest_k_excluding(k, window, query, matrix, candidates, *excluded_list, *distances,
                                *indices);
  }
};

// Only 2 and 1 lie within 10. They take slots 0 and 1 in candidate order, not by distance; the
// third slot keeps -1 in both lists and the answer is 0 because fewer than k were found.
TEST(NearestKExcluding, TooFewInsideTheWindowLeavesTheLastSlotEmpty) {
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {50, 2, 60, 1, 70, 80, 90});
  SingleQuery search;
  search.run(3, 10, *candidates);
  EXPECT_EQ(search.found, 0);
  EXPECT_EQ(items(*search.indices), (std::vector<int>{1, 3, -1}));
  EXPECT_EQ(items(*search.distances), (std::vector<float>{2, 1, -1}));
}

// With the window off, 50, 2 and 60 fill the slots. Then 1 replaces the 60 in slot 2, and 70, 80
// and 90 are too far to enter, which leaves 0, 1, 3.
TEST(NearestKExcluding, NonPositiveWindowConsidersEveryCandidate) {
  for (float window : {0.0f, -3.0f}) {
    SCOPED_TRACE(window);
    ScopedVec<卍Vector> candidates;
    on_x_axis(candidates, {50, 2, 60, 1, 70, 80, 90});
    SingleQuery search;
    search.run(3, window, *candidates);
    EXPECT_EQ(search.found, 1);
    EXPECT_EQ(items(*search.indices), (std::vector<int>{0, 1, 3}));
  }
}

// Without candidates 0 and 2 the distances are 5, 4 and 2. The first two fill the slots, then the
// 2 replaces the 5 in slot 0, hence 4 before 3.
TEST(NearestKExcluding, ExcludedCandidatesNeverEnterEvenWhenNearest) {
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {0, 5, 1, 4, 2});
  SingleQuery search;
  search.run(2, 0, *candidates, {0, 2});
  EXPECT_EQ(search.found, 1);
  EXPECT_EQ(items(*search.indices), (std::vector<int>{4, 3}));

  // The lists still hold the previous answer, so the -1 in slot 1 also shows that a run clears old
  // slots.
  search.run(2, 0, *candidates, {0, 1, 2, 3});  // one candidate left for two slots
  EXPECT_EQ(search.found, 0);
  EXPECT_EQ(items(*search.indices), (std::vector<int>{4, -1}));
}

TEST(NearestKExcluding, SlotsKeepReplacementOrderAndTies) {
  struct Case {
    const char* name;
    int k;
    std::initializer_list<float> xs;
    std::vector<int> indices;
    std::vector<float> distances;
  };
  // In the first case 5 and 4 fill the slots and 1 replaces the 5, giving 1, 4 rather than a
  // sorted list. In the third, 4, 1, 4 are in place when 2 arrives and takes the later 4, so index
  // 0 survives.
  const Case cases[] = {
      {"replacement order is not sorted", 2, {5, 4, 1}, {2, 1}, {1, 4}},
      {"a later equal distance does not enter", 2, {2, 3, 3}, {0, 1}, {2, 3}},
      {"the last of equal farthest slots is replaced", 3, {4, 1, 4, 2}, {0, 1, 3}, {4, 1, 2}},
      {"a candidate on the query point counts 1e-5", 1, {3, 0}, {1}, {1e-5f}},
      {"k of zero", 0, {1, 2}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedVec<卍Vector> candidates;
    on_x_axis(candidates, c.xs);
    SingleQuery search;
    search.run(c.k, 100, *candidates);
    // Each case offers at least k candidates inside the window of 100. For k = 0 that holds
    // trivially, so the answer is 1 with empty lists.
    EXPECT_EQ(search.found, 1);
    EXPECT_EQ(items(*search.indices), c.indices);
    EXPECT_EQ(items(*search.distances), c.distances);
  }
}

// The shift puts the candidates at -20, -10 and 0, and only the last is within 5 of the origin. If
// the query were shifted as well, it would land on candidate 0 and the index would be 0.
TEST(NearestKExcluding, CarriesCandidatesButNotTheQuery) {
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {0, 10, 20});
  const std::vector<float> shift = translation(-20, 0, 0);  // candidate 2 lands on the query
  SingleQuery search;
  search.run(1, 5, *candidates, {}, shift.data());
  EXPECT_EQ(search.found, 1);
  EXPECT_EQ(items(*search.indices), (std::vector<int>{2}));
  EXPECT_EQ(items(*search.distances), (std::vector<float>{1e-5f}));
}

TEST(NearestKExcluding, ResizesTheSlotListsToK) {
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {3});
  SingleQuery search;
  // Six stale entries for a k of 2: the lists must shrink, and the slot left without a candidate
  // must read -1, not 9.
  for (int i = 0; i < 6; ++i) search.indices->push_back(9), search.distances->push_back(9);
  search.run(2, 10, *candidates);
  EXPECT_EQ(items(*search.indices), (std::vector<int>{0, -1}));
  EXPECT_EQ(items(*search.distances), (std::vector<float>{3, -1}));
}

TEST(NearestKExcluding, NegativeKIsRefusedAndLeavesTheSlots) {
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {3, 4});
  SingleQuery search;
  search.indices->push_back(7), search.distances->push_back(7);
  // The capture has to exist before the run, since the refusal is reported during the call.
  clib::console::Capture capture;
  search.run(-1, 10, *candidates);
  EXPECT_EQ(search.found, 0);
  EXPECT_EQ(items(*search.indices), (std::vector<int>{7}));
  EXPECT_EQ(items(*search.distances), (std::vector<float>{7}));
  EXPECT_EQ(capture.err(), "nearest search: k = -1 is negative; nothing searched\n");
}

// For the first query, 2 and 1 are inside and one slot is open: 50 takes it and 40 replaces it.
// For the query at 100, 90 is exactly on the window's edge and takes slot 0; among the rest, 80
// and 60 end up in slots 1 and 2.
TEST(NearestKEach, OpenSlotsTakeTheNearestOutsideTheWindow) {
  ScopedVec<卍Vector> queries{{0, 0, 0}, {100, 0, 0}};
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {50, 2, 60, 1, 40, 80, 90});
  ScopedVec<Vi> result;
  nearest_k_each(3, 10, nullptr, nullptr, *queries, *candidates, *result);
  ASSERT_EQ(result->size(), 2u);
  EXPECT_EQ(items(result.v[0]), (std::vector<int>{1, 3, 4}));  // 40 is the nearest outside
  EXPECT_EQ(items(result.v[1]), (std::vector<int>{6, 5, 2}));  // 90 inside; then 80, 60
}

// Neither candidate is within 1, so both come in through the filling of open slots, however far
// away. The two slots beyond the candidate count stay at -1.
TEST(NearestKEach, MoreSlotsThanCandidatesEndInMinusOne) {
  ScopedVec<卍Vector> queries{{0, 0, 0}};
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {5, 500});
  ScopedVec<Vi> result;
  nearest_k_each(4, 1, nullptr, nullptr, *queries, *candidates, *result);
  ASSERT_EQ(result->size(), 1u);
  EXPECT_EQ(items(result.v[0]), (std::vector<int>{0, 1, -1, -1}));
}

// The query moves to x = 25 and the candidates to z = 1, so 20 and 30 are both 5 away on x and 1
// on z, within the window of 6. With the matrices swapped, the candidates at 25 and 35 would be
// nearest and the result would be 0, 1.
TEST(NearestKEach, CarriesQueriesAndCandidatesByTheirMatrices) {
  ScopedVec<卍Vector> queries{{0, 0, 0}};
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {0, 10, 20, 30});
  const std::vector<float> query_shift = translation(25, 0, 0);
  const std::vector<float> candidate_shift = translation(0, 0, 1);
  ScopedVec<Vi> result;
  nearest_k_each(2, 6, query_shift.data(), candidate_shift.data(), *queries, *candidates, *result);
  EXPECT_EQ(items(result.v[0]), (std::vector<int>{2, 3}));
}

TEST(NearestKEach, ResultTakesOneEntryPerQuery) {
  ScopedVec<卍Vector> queries{{0, 0, 0}};
  ScopedVec<卍Vector> candidates;
  on_x_axis(candidates, {1, 2});
  ScopedVec<Vi> result;
  // Three old entries of five items each must become one entry of one item, so both the outer and
  // the inner sizes have to be reset.
  for (int i = 0; i < 3; ++i) {
    Vi stale{};
    for (int j = 0; j < 5; ++j) stale.push_back(42);
    result->push_back(stale);
  }
  nearest_k_each(1, 5, nullptr, nullptr, *queries, *candidates, *result);
  ASSERT_EQ(result->size(), 1u);
  EXPECT_EQ(items(result.v[0]), (std::vector<int>{0}));

  clib::console::Capture capture;
  // A negative k is reported and leaves the result of the previous call untouched.
  nearest_k_each(-2, 5, nullptr, nullptr, *queries, *candidates, *result);
  EXPECT_EQ(items(result.v[0]), (std::vector<int>{0}));
  EXPECT_FALSE(capture.err().empty());
}

// The searches against a reference that sorts every candidate by distance and takes the
// nearest ones (distances of random clouds do not tie). Slot order is the search's own, so
// the slots are compared as sets.
class RandomClouds : public ::testing::Test {
 protected:
  std::mt19937 random{987654};
  std::uniform_real_distribution<float> coordinate{-10.0f, 10.0f};

  卍Vector point() { return {coordinate(random), coordinate(random), coordinate(random)}; }

  std::vector<float> random_matrix() {
    std::uniform_real_distribution<float> entry(-1.5f, 1.5f);
    std::vector<float> m(16);
    for (float& e : m) e = entry(random);
    m[3] = m[7] = m[11] = 0, m[15] = 1;
    return m;
  }

  static 卍Vector carried(const std::vector<float>* m, const 卍Vector& p) {
    return m != nullptr ? transform_point(m->data(), p) : p;
  }
  // Passes when the largest axis difference is within w, edge included, so a negative w lets
  // nothing in.
  static bool inside(const 卍Vector& c, const 卍Vector& q, float w) {
    卍Vector d = c - q;
    return std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}) <= w;
  }
  // The same 1e-5 for a coinciding point is needed here because slot distances are later compared
  // for exact equality.
  static float measured(const 卍Vector& c, const 卍Vector& q) {
    float d = (c - q).length();
    return d == 0 ? 1e-5f : d;
  }

  // The indices of the `count` nearest of `pool`, nearest first.
  static std::vector<int> nearest_of(std::vector<std::pair<float, int>> pool, std::size_t count) {
    // Only distances are compared. Pools are filled in index order and the sort is stable, so
    // equal distances would keep the lower index first.
    std::stable_sort(pool.begin(), pool.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> chosen;
    for (std::size_t i = 0; i < std::min(count, pool.size()); ++i) chosen.push_back(pool[i].second);
    return chosen;
  }

  // Duplicates survive the sort, so the number of -1 entries is compared too.
  static std::vector<int> as_set(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(RandomClouds, SingleNearestMatchesTheReference) {
  for (int trial = 0; trial < 400; ++trial) {
    ScopedVec<卍Vector> candidates;
    // The count may be zero, and the window below may be negative; in both cases the pool is empty
    // and the expected index is -1.
    const int n = static_cast<int>(random() % 40);
    for (int i = 0; i < n; ++i) candidates->push_back(point());
    const 卍Vector q = point();
    const float window = std::uniform_real_distribution<float>(-1.0f, 12.0f)(random);
    std::vector<std::pair<float, int>> pool;
    for (int i = 0; i < n; ++i) {
      if (inside(candidates.v[i], q, window)) pool.push_back({measured(candidates.v[i], q), i});
    }
    std::vector<int> best = nearest_of(pool, 1);
    EXPECT_EQ(nearest_index(q, *candidates, window), best.empty() ? -1 : best[0]) << trial;
  }
}

TEST_F(RandomClouds, SingleQueryMatchesTheReference) {
  for (int trial = 0; trial < 400; ++trial) {
    ScopedVec<卍Vector> candidates;
    const int n = static_cast<int>(random() % 60);
    for (int i = 0; i < n; ++i) candidates->push_back(point());
    const int k = 1 + static_cast<int>(random() % 5);
    const float window = std::uniform_real_distribution<float>(-2.0f, 12.0f)(random);
    std::vector<int> excluded;
    for (int i = 0; i < n; ++i) {
      if (random() % 6 == 0) excluded.push_back(i);
    }
    std::vector<float> matrix = random_matrix();
    const std::vector<float>* m = trial % 2 ? &matrix : nullptr;
    const 卍Vector q = point();

    std::vector<std::pair<float, int>> pool;
    for (int i = 0; i < n; ++i) {
      卍Vector c = carried(m, candidates.v[i]);
      if (std::count(excluded.begin(), excluded.end(), i)) continue;
      // A window of zero or less admits all candidates that are not excluded, as this search does
      // but nearest_index does not.
      if (window > 0 && !inside(c, q, window)) continue;
      pool.push_back({measured(c, q), i});
    }
    std::vector<int> expected = nearest_of(pool, k);
    // Pads with -1 when the pool is smaller than k, to match the slots left empty.
    expected.resize(k, -1);

    SingleQuery search;
    search.run(k, window, *candidates, excluded, m ? m->data() : nullptr, q);
    SCOPED_TRACE("trial " + std::to_string(trial));
    EXPECT_EQ(search.found, pool.size() >= static_cast<std::size_t>(k) ? 1 : 0);
    ASSERT_EQ(search.indices->size(), static_cast<std::size_t>(k));
    EXPECT_EQ(as_set(items(*search.indices)), as_set(expected));
    // The set comparison says nothing about pairing, so each slot's distance is checked against
    // the candidate named in the same slot. An empty slot must hold -1.
    for (int s = 0; s < k; ++s) {
      int i = search.indices.v[s];
      EXPECT_EQ(search.distances.v[s], i < 0 ? -1.0f : measured(carried(m, candidates.v[i]), q));
    }
  }
}

TEST_F(RandomClouds, ManyQueriesMatchTheReference) {
  for (int trial = 0; trial < 150; ++trial) {
    ScopedVec<卍Vector> candidates, queries;
    const int n = static_cast<int>(random() % 50);
    for (int i = 0; i < n; ++i) candidates->push_back(point());
    for (int i = 0; i < 4; ++i) queries->push_back(point());
    const int k = static_cast<int>(random() % 6);
    const float window = std::uniform_real_distribution<float>(-1.0f, 8.0f)(random);
    std::vector<float> query_matrix = random_matrix(), candidate_matrix = random_matrix();
    const bool transform = trial % 2 == 1;
    ScopedVec<Vi> result;
    nearest_k_each(k, window, transform ? query_matrix.data() : nullptr,
                   transform ? candidate_matrix.data() : nullptr, *queries, *candidates, *result);
    ASSERT_EQ(result->size(), 4u);

    for (int qi = 0; qi < 4; ++qi) {
      const 卍Vector q = carried(transform ? &query_matrix : nullptr, queries.v[qi]);
      // Each candidate goes to exactly one pool. The outside pool serves only to fill what the
      // inside one leaves open, even where its members are nearer by length.
      std::vector<std::pair<float, int>> inside_pool, outside_pool;
      for (int i = 0; i < n; ++i) {
        卍Vector c = carried(transform ? &candidate_matrix : nullptr, candidates.v[i]);
        (inside(c, q, window) ? inside_pool : outside_pool).push_back({measured(c, q), i});
      }
      std::vector<int> expected = nearest_of(inside_pool, k);
      // The first selection holds at most k indices, so this unsigned subtraction cannot wrap
      // around. It gives 0 when the window alone fills the slots.
      std::vector<int> filled = nearest_of(outside_pool, k - expected.size());
      expected.insert(expected.end(), filled.begin(), filled.end());
      expected.resize(k, -1);
      SCOPED_TRACE("trial " + std::to_string(trial) + " query " + std::to_string(qi));
      EXPECT_EQ(as_set(items(result.v[qi])), as_set(expected));
    }
  }
}

}  // namespace

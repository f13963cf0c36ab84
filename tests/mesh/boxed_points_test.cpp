// The boxed three-nearest search against the exhaustive k-nearest search (k = 3): whenever it
// answers, the same three points with the same distances; on clouds made to tie, to repeat
// points, to sit at a few ulps from each other and at the query itself, with good, poor and
// no hints, one query at a time and four at a time.
#include "mesh/boxed_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "mesh/nearest.h"

namespace {

using clib::ScopedVec;
using clib::mesh::BoxedPoints;
using clib::mesh::SearchPoint;

struct Literal {
  bool found;
  std::vector<std::pair<int, float>> three;  // (index, distance), by index
};

// The exhaustive search as the face frames run it: k = 3, window 1000.
Literal literal_three(const std::vector<SearchPoint>& points, const SearchPoint& q) {
  ScopedVec<卍Vector> candidates;
  for (const SearchPoint& p : points) candidates->push_back({p.x, p.y, p.z});
  ScopedVec<float> distances;
  ScopedVec<int> indices, none;
  const int found = clib::mesh::nearest_k_excluding(3, 1000.0f, {q.x, q.y, q.z}, nullptr,
                                                    candidates.v, none.v, distances.v, indices.v);
  Literal l{found == 1, {}};
  for (int s = 0; s < 3 && l.found; ++s) l.three.push_back({indices.v[s], distances.v[s]});
  std::sort(l.three.begin(), l.three.end());
  return l;
}

std::vector<std::pair<int, float>> by_index(const BoxedPoints::Three& t) {
  std::vector<std::pair<int, float>> three;
  for (int s = 0; s < 3; ++s) three.push_back({t.index[s], t.distance[s]});
  std::sort(three.begin(), three.end());
  return three;
}

class BoxedClouds : public ::testing::Test {
 protected:
  std::mt19937 random{2024};
  float uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  // kind 0 spread, 1 integer grid (ties everywhere), 2 a shell a few ulps thick, 3 few
  // distinct points repeated, 4 a strand (a wiggling polyline), 5 a strand sampled twice
  std::vector<SearchPoint> cloud(int kind, int n) {
    std::vector<SearchPoint> points;
    SearchPoint walk{0, 0, 0};
    for (int i = 0; i < n; ++i) {
      switch (kind) {
        case 0:
          points.push_back({uniform(-10, 10), uniform(-10, 10), uniform(-10, 10)});
          break;
        case 1:
          points.push_back({float(integer(-3, 3)), float(integer(-3, 3)), float(integer(-3, 3))});
          break;
        case 2: {
          float r = 5.0f;
          for (int s = integer(-3, 3); s != 0; s += s > 0 ? -1 : 1)
            r = std::nextafter(r, s > 0 ? 10.0f : 0.0f);
          const float axes[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}};
          const float* a = axes[integer(0, 3)];
          points.push_back({a[0] * r, a[1] * r, a[2] * r});
          break;
        }
        case 3:
          points.push_back({float(integer(0, 2)), 0.0f, float(integer(0, 1))});
          break;
        default:
          walk = {walk.x + 0.01f + uniform(-0.002f, 0.002f), walk.y + uniform(-0.01f, 0.01f),
                  walk.z + 0.01f};
          points.push_back(walk);
          if (kind == 5) points.push_back(walk);
      }
    }
    return points;
  }

  SearchPoint query(int kind, const std::vector<SearchPoint>& points) {
    switch (points.empty() ? 3 : integer(0, 3)) {
      case 0:  // on a point
        return points[static_cast<std::size_t>(integer(0, static_cast<int>(points.size()) - 1))];
      case 1:  // far away
        return {uniform(-300, 300), uniform(-300, 300), uniform(-300, 300)};
      default:
        if (kind == 1 || kind == 3) {
          return {float(integer(-4, 4)) * 0.5f, float(integer(-4, 4)) * 0.5f,
                  float(integer(-4, 4)) * 0.5f};
        }
        return {uniform(-12, 12), uniform(-12, 12), uniform(-12, 12)};
    }
  }
};

TEST_F(BoxedClouds, EveryAnswerIsTheExhaustiveSearchs) {
  int answered = 0, asked = 0;
  for (int kind = 0; kind < 6; ++kind) {
    for (int n : {0, 2, 3, 4, 9, 64, 65, 300, 700}) {
      const std::vector<SearchPoint> points = cloud(kind, n);
      const BoxedPoints boxed(points);
      const int count = static_cast<int>(points.size());
      for (int round = 0; round < 40; ++round) {
        SearchPoint q[BoxedPoints::kLanes];
        int hint_points[BoxedPoints::kLanes][3];
        const int* hints[BoxedPoints::kLanes];
        for (std::size_t k = 0; k < BoxedPoints::kLanes; ++k) {
          q[k] = query(kind, points);
          hints[k] = nullptr;
          if (count >= 3 && integer(0, 2) != 0) {  // three distinct indices, near or not
            hint_points[k][0] = integer(0, count - 3);
            hint_points[k][1] =
                hint_points[k][0] + 1 + integer(0, 1) * (count - 3 - hint_points[k][0]) / 2;
            hint_points[k][2] = count - 1;
            hints[k] = hint_points[k];
          }
        }
        BoxedPoints::Three three[BoxedPoints::kLanes];
        bool certain[BoxedPoints::kLanes];
        boxed.three_nearest(q, hints, three, certain);
        for (std::size_t k = 0; k < BoxedPoints::kLanes; ++k) {
          const std::string what = "kind " + std::to_string(kind) + " n " + std::to_string(n) +
                                   " round " + std::to_string(round) + " lane " + std::to_string(k);
          const Literal literal = literal_three(points, q[k]);
          const bool plain = (kind == 0 || kind == 4) && n >= 3;  // few ties there
          asked += plain;
          BoxedPoints::Three one;
          const bool alone = boxed.three_nearest(q[k], hints[k], one);
          EXPECT_EQ(alone, certain[k]) << what;
          if (!certain[k]) continue;
          answered += plain;
          ASSERT_TRUE(literal.found) << what;
          EXPECT_EQ(by_index(three[k]), literal.three) << what;
          EXPECT_EQ(by_index(one), literal.three) << what;
        }
      }
    }
  }
  // Refusals are for ties and distances near 0 (a quarter of the queries sit on a point):
  // on spread clouds and strands most queries are answered.
  EXPECT_GT(answered, asked * 6 / 10) << answered << " of " << asked;
}

TEST_F(BoxedClouds, TiesAtTheThirdDistanceAndPointsAtTheQueryAreRefused) {
  // Four points at distance 1 from the origin: the third and fourth tie.
  const std::vector<SearchPoint> square = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {5, 5, 5}};
  BoxedPoints::Three three;
  EXPECT_FALSE(BoxedPoints(square).three_nearest({0, 0, 0}, nullptr, three));
  // Three at distance 1, the fourth one ulp farther: answered, the three at 1.
  std::vector<SearchPoint> apart = square;
  apart[3].y = -std::nextafter(1.0f, 2.0f);
  ASSERT_TRUE(BoxedPoints(apart).three_nearest({0, 0, 0}, nullptr, three));
  EXPECT_EQ(by_index(three), (std::vector<std::pair<int, float>>{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}}));
  // A point at the query (distance 0, which the searches count as 1e-5).
  const std::vector<SearchPoint> on = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  EXPECT_FALSE(BoxedPoints(on).three_nearest({0, 0, 0}, nullptr, three));
  // Fewer than three points.
  EXPECT_FALSE(BoxedPoints({{0, 0, 0}, {1, 0, 0}}).three_nearest({0, 0, 0}, nullptr, three));
}

// The face frames' way: four neighbouring queries at a time sharing one hint, the answer of
// the query before; on strands, grids of ties, repeated points, and points whose squared
// distances overflow to infinity (never an answer of infinite distances).
TEST_F(BoxedClouds, NeighbouringQueriesSharingTheLastAnswerAsHint) {
  for (int kind : {1, 3, 4, 5, 6}) {
    std::vector<SearchPoint> points = cloud(kind == 6 ? 4 : kind, kind == 3 ? 40 : 500);
    if (kind == 6) {
      for (int i = 0; i < 3; ++i) points[static_cast<std::size_t>(i)].z = 3e19f;
      points.resize(3);
    }
    const BoxedPoints boxed(points);
    int last[3] = {0, 1, 2};
    bool have_last = false;
    int answered = 0;
    for (int step = 0; step < 400; step += 4) {
      SearchPoint q[BoxedPoints::kLanes];
      const int* hints[BoxedPoints::kLanes];
      for (std::size_t k = 0; k < BoxedPoints::kLanes; ++k) {
        const float t = static_cast<float>(step + static_cast<int>(k));
        q[k] = {t * 0.05f - 10.0f, 0.5f * static_cast<float>(step / 40) - 2.0f, 0.0f};
        hints[k] = have_last ? last : nullptr;
      }
      BoxedPoints::Three three[BoxedPoints::kLanes];
      bool certain[BoxedPoints::kLanes];
      boxed.three_nearest(q, hints, three, certain);
      for (std::size_t k = 0; k < BoxedPoints::kLanes; ++k) {
        if (!certain[k]) continue;
        const std::string what = "kind " + std::to_string(kind) + " step " + std::to_string(step) +
                                 " lane " + std::to_string(k);
        EXPECT_LT(three[k].distance[2], INFINITY) << what;
        const Literal literal = literal_three(points, q[k]);
        ASSERT_TRUE(literal.found) << what;
        EXPECT_EQ(by_index(three[k]), literal.three) << what;
        std::copy(three[k].index, three[k].index + 3, last);
        have_last = true;
        ++answered;
      }
    }
    // Along a strand almost every query is answered (a strand sampled twice ties them all);
    // never with infinite distances.
    if (kind == 4) {
      EXPECT_GT(answered, 300) << "kind " << kind;
    }
    if (kind == 6) {
      EXPECT_EQ(answered, 0);
    }
  }
}

// Eight queries at once, in the widest lanes the processor has and in two passes of four
// (the same as four at a time): every answer the exhaustive search's; with one hint for all
// (the face frames' way), a hint per query, and none.
TEST_F(BoxedClouds, EightQueriesAtOnceInEitherWidth) {
  constexpr std::size_t kWide = BoxedPoints::kWideLanes;
  for (int kind = 0; kind < 6; ++kind) {
    for (int n : {2, 3, 9, 64, 300, 700}) {
      const std::vector<SearchPoint> points = cloud(kind, n);
      const BoxedPoints boxed(points);
      const int count = static_cast<int>(points.size());
      int shared_hint[3] = {0, 1, 2};
      for (int round = 0; round < 30; ++round) {
        SearchPoint q[kWide];
        int own[kWide][3];
        const int* hints[kWide];
        const int hinting = round % 3;  // 0 none, 1 one for all, 2 one each
        for (std::size_t k = 0; k < kWide; ++k) {
          q[k] = query(kind, points);
          hints[k] = nullptr;
          if (hinting == 0 || count < 3) continue;
          for (int i = 0; i < 3; ++i) own[k][i] = integer(0, count - 1);
          hints[k] = hinting == 1 ? shared_hint : own[k];
        }
        BoxedPoints::Three best[kWide], portable[kWide], four[kWide];
        bool certain_best[kWide], certain_portable[kWide], certain_four[kWide];
        boxed.three_nearest_wide(q, hints, best, certain_best, BoxedPoints::Width::best);
        boxed.three_nearest_wide(q, hints, portable, certain_portable,
                                 BoxedPoints::Width::portable);
        for (std::size_t half = 0; half < kWide; half += BoxedPoints::kLanes) {
          boxed.three_nearest(q + half, hints + half, four + half, certain_four + half);
        }
        for (std::size_t k = 0; k < kWide; ++k) {
          const std::string what = "kind " + std::to_string(kind) + " n " + std::to_string(n) +
                                   " round " + std::to_string(round) + " lane " + std::to_string(k);
          EXPECT_EQ(certain_portable[k], certain_four[k]) << what;
          const Literal literal = literal_three(points, q[k]);
          for (const auto* answer : {&best[k], &portable[k]}) {
            const bool certain = answer == &best[k] ? certain_best[k] : certain_portable[k];
            if (!certain) continue;
            ASSERT_TRUE(literal.found) << what;
            EXPECT_EQ(by_index(*answer), literal.three) << what;
          }
        }
        if (count >= 3 && certain_best[kWide - 1]) {
          std::copy(best[kWide - 1].index, best[kWide - 1].index + 3, shared_hint);
        }
      }
    }
  }
}

}  // namespace

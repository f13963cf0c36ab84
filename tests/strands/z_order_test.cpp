// The Z order of face centres: every position once, octants of the box in Morton order, ties
// and coordinates that are not finite by position.
#include "strands/z_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace clib::test {
namespace {

struct ZOrderCase {
  std::string name;
  std::vector<卍Vector> points;
  std::vector<std::size_t> order;
};

std::vector<std::size_t> z_order_of(const std::vector<卍Vector>& points) {
  std::vector<std::size_t> order{99};  // replaced, not appended to
  strands::z_order(points.data(), points.size(), order);
  return order;
}

TEST(ZOrder, OrdersCasesOfPoints) {
  const float nan = NAN, inf = INFINITY;
  const std::vector<ZOrderCase> cases = {
      {"no points", {}, {}},
      {"one point", {{3, 4, 5}}, {0}},
      // The corners of a cube, x the lowest bit of the key, z the highest.
      {"cube corners",
       {{1, 1, 1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}},
       {1, 3, 2, 5, 4, 6, 7, 0}},
      // One scale for all axes: the short y span is not stretched to the x span (it would put
      // the second point last).
      {"one scale", {{10, 0, 0}, {0, 0.5f, 0}, {0, 0, 0}}, {2, 1, 0}},
      {"equal points by position", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, {0, 1, 2}},
      // A coordinate that is not a number or infinite counts as the low end of its axis.
      {"not finite", {{1, 0, 0}, {nan, 0, 0}, {inf, 0, 0}, {0, 0, 0}}, {1, 2, 3, 0}},
      {"all not finite", {{nan, nan, nan}, {inf, -inf, nan}}, {0, 1}},
  };
  for (const ZOrderCase& c : cases) EXPECT_EQ(z_order_of(c.points), c.order) << c.name;
}

TEST(ZOrder, EveryPositionOnceAmongScatteredPoints) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-1e4f, 1e4f);
  std::vector<卍Vector> points(3000);
  for (卍Vector& p : points) p = {coordinate(random), coordinate(random), coordinate(random)};
  points[10].y = NAN, points[20].z = INFINITY, points[30] = points[31];
  std::vector<std::size_t> order = z_order_of(points);
  std::sort(order.begin(), order.end());
  std::vector<std::size_t> positions(points.size());
  std::iota(positions.begin(), positions.end(), 0);
  EXPECT_EQ(order, positions);
}

}  // namespace
}  // namespace clib::test

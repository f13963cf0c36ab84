/*
 * Checks the normalised inverse-power weights and the routine that writes inverse-distance weights
 * into an index-ordered map. The values fed in are small enough that each expected weight is a
 * fraction found by hand. The map tests compare the whole map through entries(), so an entry that
 * should have stayed as it was is checked along with the written ones.
 */
#include "mesh/weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "frame/console.h"
#include "mesh/weight_map.h"

namespace {

using clib::ScopedVec;
using clib::mesh::inverse_power_weights;
using clib::mesh::record_inverse_distance_weights;
using clib::mesh::WeightMap;

std::vector<std::pair<int, float>> entries(const WeightMap& map) {
  std::vector<std::pair<int, float>> out;
  for (const auto& e : map) out.push_back({e.index, e.weight});
  return out;
}

TEST(InversePowerWeights, ProportionalToInversePowers) {
  ScopedVec<float> values{1, 2, 4};
  for (int power : {0, 1, 2, 3}) {
    SCOPED_TRACE(power);
    ScopedVec<float> w;
    w.v = inverse_power_weights(*values, power);
    ASSERT_EQ(w->size(), 3u);
    float sum = w.v[0] + w.v[1] + w.v[2];
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    for (int i = 0; i < 3; ++i) {
      // Dividing by the first weight cancels the normalising factor. The first value is 1, so the
      // ratio must be 1 / value^power: for power 2 the ratios are 1, 1/4 and 1/16.
      EXPECT_NEAR(w.v[i] / w.v[0], 1.0f / std::pow(values.v[i], static_cast<float>(power)), 1e-6f);
    }
  }
}

TEST(DistanceWeights, OneAndThreeGiveThreeQuartersAndAQuarter) {
  ScopedVec<float> distances{1, 3};
  ScopedVec<int> indices{7, 2};
  ScopedVec<clib::mesh::WeightEntry> map;
  // The inverses 1 and 1/3 add up to 4/3, which gives 3/4 for index 7 and 1/4 for index 2.
  record_inverse_distance_weights(*distances, *indices, *map);
  EXPECT_EQ(entries(*map), (std::vector<std::pair<int, float>>{{2, 0.25f}, {7, 0.75f}}));
}

TEST(DistanceWeights, InsertsInIndexOrderAndOverwritesWhatIsThere) {
  // Only index 5 is both present and written, so 1 and 9 must keep their 0.5.
  ScopedVec<clib::mesh::WeightEntry> map{{1, 0.5f}, {5, 0.5f}, {9, 0.5f}};
  ScopedVec<float> distances{2, 2, 4, 8};
  ScopedVec<int> indices{5, 3, 12, 3};  // 3 twice: its later weight stays
  record_inverse_distance_weights(*distances, *indices, *map);
  // S = 16: q = 8, 8, 4, 2, sum 22.
  EXPECT_EQ(entries(*map),
            (std::vector<std::pair<int, float>>{
                {1, 0.5f}, {3, 2.0f / 22}, {5, 8.0f / 22}, {9, 0.5f}, {12, 4.0f / 22}}));
}

TEST(DistanceWeights, ShortIndexListIsReportedAndWritesNothing) {
  ScopedVec<float> distances{1, 2, 3};
  ScopedVec<int> indices{0, 1};
  ScopedVec<clib::mesh::WeightEntry> map{{4, 1.0f}};
  clib::console::Capture capture;
  record_inverse_distance_weights(*distances, *indices, *map);
  EXPECT_EQ(entries(*map), (std::vector<std::pair<int, float>>{{4, 1.0f}}));
  // The third distance has no index, and the two complete pairs before it must not reach the map
  // either.
  EXPECT_NE(capture.out().find("size()= 2  _Pos=  2"), std::string::npos) << capture.out();
}

}  // namespace

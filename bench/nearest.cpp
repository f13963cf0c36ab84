// The three-nearest searches against a plain loop that measures the same points (window
// test, distance, running minimum), with and without a matrix that carries the candidates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "mesh/nearest.h"

namespace {

// Points lie within 10 of the origin per axis and the matrix moves them to 15 at most, so the
// window test runs on every candidate but rejects none.
constexpr float kWindow = 1000.0f;
// A rotation about z (0.64 + 0.36 = 1) with the translation (1, 2, 3) in the last row, so
// distances between candidates are preserved.
constexpr float kMatrix[16] = {0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};

struct Cloud {
  Vv points{};
  explicit Cloud(std::size_t n) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      points.push_back({coordinate(random), coordinate(random), coordinate(random)});
    }
  }
  ~Cloud() { points.release(); }
};

const 卍Vector kQuery(0.5f, -0.25f, 1.0f);

int plain_nearest(const Vv& points, const float* matrix) {
  // Returns -1 if no point passes the window and is closer than 1e6. The strict comparison below
  // keeps the lowest index on a tie.
  float best = 1e6f;
  int answer = -1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    卍Vector c = matrix != nullptr ? transform_point(matrix, points.first[i]) : points.first[i];
    float dx = c.x - kQuery.x, dy = c.y - kQuery.y, dz = c.z - kQuery.z;
    // The window is a box, not a sphere: with a window of 1, an offset of 0.9 on all three axes
    // would pass although its distance is about 1.56.
    if (std::fabs(dx) > kWindow || std::fabs(dy) > kWindow || std::fabs(dz) > kWindow) continue;
    float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < best) best = d, answer = static_cast<int>(i);
  }
  return answer;
}

void BM_PlainLoop(benchmark::State& state) {
  Cloud cloud(static_cast<std::size_t>(state.range(0)));
  const float* matrix = state.range(1) != 0 ? kMatrix : nullptr;
  for (auto _ : state) benchmark::DoNotOptimize(plain_nearest(cloud.points, matrix));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ThreeNearestOneQuery(benchmark::State& state) {
  Cloud cloud(static_cast<std::size_t>(state.range(0)));
  const float* matrix = state.range(1) != 0 ? kMatrix : nullptr;
  // Nothing is ever added to excluded, so the search receives an empty exclusion list.
  clib::ScopedVec<int> excluded, indices;
  clib::ScopedVec<float> distances;
  for (auto _ : state) {
    benchmark::DoNotOptimize(clib::mesh::nearest_k_excluding(
        3, kWindow, kQuery, matrix, cloud.points, *excluded, *distances, *indices));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ThreeNearestEachQuery(benchmark::State& state) {
  Cloud cloud(static_cast<std::size_t>(state.range(0)));
  const float* matrix = state.range(1) != 0 ? kMatrix : nullptr;
  // With a single query, the candidate count is also the number of query-candidate pairs, which
  // keeps the item rates comparable across the three benchmarks.
  clib::ScopedVec<卍Vector> queries{kQuery};
  clib::ScopedVec<Vi> result;
  for (auto _ : state) {
    clib::mesh::nearest_k_each(3, kWindow, matrix, matrix, *queries, cloud.points, *result);
    benchmark::DoNotOptimize(result.v.first);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Registers 2 * 4 = 8 runs per benchmark. The argument order is fixed by the readers: range(0) is
// the candidate count and range(1) chooses between kMatrix and a null matrix.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int carried : {0, 1}) {
    for (int n : {1000, 10000, 100000, 1000000}) b->Args({n, carried});
  }
  b->ArgNames({"candidates", "carried"});
}

BENCHMARK(BM_PlainLoop)->Apply(Sizes);
BENCHMARK(BM_ThreeNearestOneQuery)->Apply(Sizes);
BENCHMARK(BM_ThreeNearestEachQuery)->Apply(Sizes);

}  // namespace

// The cubic path through a chain's keys, for chains of growing length: the control points
// come from a dense solve, so the cost grows with the cube of the key count.
#include <benchmark/benchmark.h>

#include <random>

#include "nodes/bspline.h"

namespace {

void BM_SampleBSpline(benchmark::State& state) {
  const int key_count = static_cast<int>(state.range(0));
  constexpr int kNodeTime = 24;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
  Vv keys{}, out{};
  Vi times{};
  for (int i = 0; i < key_count; ++i) {
    keys.push_back({coordinate(random), coordinate(random), coordinate(random)});
  }
  for (int k = 0; k + 1 < key_count; ++k) times.push_back(kNodeTime);
  const int limit = kNodeTime * (key_count - 1);
  out.resize(static_cast<std::size_t>(limit));

  for (auto _ : state) {
    clib::nodes::sample_bspline(key_count, limit, keys, times, out);
    benchmark::DoNotOptimize(out.first);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(key_count);
  keys.release(), times.release(), out.release();
}
BENCHMARK(BM_SampleBSpline)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Complexity();

}  // namespace

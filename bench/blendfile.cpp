// The .blend reader on the largest sample file: parsing alone (blocks and struct catalogue),
// and parsing with the rebuild of every object in host layout, as clib-blend does per run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "blendfile/file.h"
#include "blendfile/host_build.h"
#include "blendfile/objects.h"

namespace {

using namespace clib::blendfile;

std::vector<unsigned char> sample_bytes() {
  std::ifstream in(std::string(CLIB_SHARED_DIR) + "/blend/suzanne-2.79.blend", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_Parse(benchmark::State& state) {
  std::vector<unsigned char> bytes = sample_bytes();
  if (bytes.empty()) return state.SkipWithError("sample .blend files not available");
  for (auto _ : state) {
    File file = File::parse(bytes);
    benchmark::DoNotOptimize(file.blocks().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

void BM_ParseAndRebuildEveryObject(benchmark::State& state) {
  std::vector<unsigned char> bytes = sample_bytes();
  if (bytes.empty()) return state.SkipWithError("sample .blend files not available");
  for (auto _ : state) {
    File file = File::parse(bytes);
    Arena arena;
    HostBuilder builder(file, arena);
    for (const ObjectSummary& object : list_objects(file))
      benchmark::DoNotOptimize(builder.object(*object.block));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseAndRebuildEveryObject)->Unit(benchmark::kMicrosecond);

}  // namespace

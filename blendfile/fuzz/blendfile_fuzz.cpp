// libFuzzer target: any bytes given to the .blend reader end in a rebuilt scene or in
// blendfile::Error, never in a crash, another exception or a read outside the input.
//
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCLIB_BUILD_FUZZ=ON
//   cmake --build build/fuzz --target blendfile_fuzz
//   build/fuzz/blendfile/blendfile_fuzz ../shared/blend      # the sample files as the corpus
#include <cstddef>
#include <cstdint>
#include <vector>

#include "blendfile/file.h"
#include "blendfile/host_build.h"
#include "blendfile/objects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace clib::blendfile;
  try {
    File file = File::parse(std::vector<unsigned char>(data, data + size));
    Arena arena;
    HostBuilder builder(file, arena);
    for (const ObjectSummary& object : list_objects(file)) builder.object(*object.block);
  } catch (const Error&) {
  }
  return 0;
}

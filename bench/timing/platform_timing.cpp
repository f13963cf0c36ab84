// Times a few exports of each kind (math on the caller's arrays, a mesh query, the face frames
// of strands) with a plain clock, so that the same program can be built for Linux and for
// Windows (Google Benchmark is not available for the cross build). Prints one line per case:
// its name and the best of several rounds, in nanoseconds per call, on standard error.
// compare.sh runs the Linux and the Windows builds side by side.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/host.h"
#include "math/exports.h"
#include "mesh/polygon.h"
#include "strand_scene.h"
#include "strands/face_frames.h"

namespace {

volatile float sink;

// The best of `rounds` rounds of at least `round_seconds` each, in nanoseconds per call. The
// clock is read once per batch of calls, a batch lasting about a millisecond, so that the cost
// of reading it (a system call under Wine) stays out of the figures.
double time_per_call(const std::function<void()>& call, int rounds = 5,
                     double round_seconds = 0.15) {
  using clock = std::chrono::steady_clock;
  auto seconds = [](clock::duration d) { return std::chrono::duration<double>(d).count(); };
  long long batch = 1;
  for (;;) {
    clock::time_point start = clock::now();
    for (long long i = 0; i < batch; ++i) call();
    if (seconds(clock::now() - start) >= 1e-3 || batch >= (1LL << 30)) break;
    batch *= 2;
  }
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    long long calls = 0;
    clock::time_point start = clock::now(), now = start;
    do {
      for (long long i = 0; i < batch; ++i) call();
      calls += batch;
      now = clock::now();
    } while (seconds(now - start) < round_seconds);
    best = std::min(best, std::chrono::duration<double, std::nano>(now - start).count() /
                              static_cast<double>(calls));
  }
  return best;
}

using clib_bench::cube;
using clib_bench::grid;
using clib_bench::OwnedCurve;
using clib_bench::OwnedMesh;

struct Case {
  std::string name;
  std::function<void()> call;
};

}  // namespace

int main(int argc, char** argv) {
  const char* only = argc > 1 ? argv[1] : nullptr;
  // The figures go to standard error; the console lines the exports print go to a file, which
  // each printing call starts again from its beginning. (Not the null device: under Wine every
  // write to it is a round trip of about a millisecond, which real consoles do not have.)
  const std::string console_file =
      (std::filesystem::temp_directory_path() / "clib_platform_timing_console.txt").string();
  if (std::freopen(console_file.c_str(), "w", stdout) == nullptr) return 1;
  std::mt19937 random(1);
  std::uniform_real_distribution<float> unit(-1, 1);
  float q[4] = {unit(random), unit(random), unit(random), unit(random)};
  normalize_q(q);
  const float location[3] = {1, 2, 3}, size[3] = {1.5f, 0.5f, 2};
  float f44[16], inverse[16], f33[9];
  ΔΔ变f3一位f4二向f3三缩为f44四(location, q, size, f44);

  OwnedMesh plane;
  grid(plane, 200, 200);
  std::vector<float> normals(3 * plane.polys.size());

  OwnedMesh base, shape;
  grid(base, 100, 20);
  cube(shape);
  OwnedCurve strands(500, 20, 100, 20);
  const std::size_t faces = base.polys.size();
  std::vector<float> vertices(3 * 8 * faces), directions(3 * faces), face_normals(3 * faces);
  std::vector<int> polygons(20 * 6 * faces);

  auto face_frames = [&] {
    return bΔΔ收集面法Γ样条矩阵(nullptr, &base.object, &shape.object, 1.0f, &strands.object, 0.0f,
                                0.0f, -1, vertices.data(), polygons.data(), directions.data(),
                                face_normals.data());
  };
  std::optional<clib::console::Capture> output;
  output.emplace();
  face_frames();
  std::fprintf(stderr, "# the face frames print %zu bytes a call\n", output->out().size());
  output.reset();

  std::vector<Case> cases = {
      {"math/invert_f44", [&] { sink = static_cast<float>(ΔΔ反转f44一为f44二(f44, inverse)); }},
      {"math/rotation_of_quaternion",
       [&] {
         ΔΔ转f4_f33(q, f33);
         sink = f33[4];
       }},
      {"math/compose_f44",
       [&] {
         ΔΔ变f3一位f4二向f3三缩为f44四(location, q, size, f44);
         sink = f44[5];
       }},
      {"mesh/polygon_normals_40000",
       [&] {
         for (std::size_t p = 0; p < plane.polys.size(); ++p)
           Δ求面法线LIB(&plane.mesh, plane.verts.data(), &plane.polys[p], &normals[3 * p]);
         sink = normals[7];
       }},
      // The console lines collected in memory (kept between calls, so no regrowth), and the
      // same call writing them to standard output (run with it on a file or /dev/null).
      {"strands/face_frames_2000_faces_500_strands",
       [&] {
         if (!output) output.emplace();
         output->clear();
         sink = static_cast<float>(face_frames());
       }},
      {"strands/face_frames_2000_faces_500_strands_printed",
       [&] {
         output.reset();
         std::rewind(stdout);
         sink = static_cast<float>(face_frames());
       }},
  };
  for (const Case& c : cases) {
    if (only != nullptr && c.name.find(only) == std::string::npos) continue;
    std::fprintf(stderr, "%s %.1f\n", c.name.c_str(), time_per_call(c.call));
  }
  std::fclose(stdout);
  std::remove(console_file.c_str());
  return 0;
}

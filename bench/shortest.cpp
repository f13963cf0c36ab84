// The nearest polygon per point of a polyline: GetShortestFacesF on its grid of polygon
// centres against the plain procedure (every centre recomputed for every point) in the same
// run, on a grid mesh of quads with the polyline wandering over it.
//
// BM_ShortestFacesPlain/100000/10000 and BM_ShortestFacesGrid/100000/10000 are the pair to
// compare (polygons, points); the grid rows at 10x the size show the growth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "../tests/mesh/shortest_faces_reference.h"
#include "frame/host.h"
#include "mesh/shortest_faces.h"

namespace {

constexpr float kWindow = 2.0f;

// A w x h grid of unit quads, slightly rippled in z, owned by the benchmark.
struct Grid {
  int w, h;
  std::vector<MVert> verts;
  std::vector<MPoly> polys;
  std::vector<MLoop> loops;
  std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
  std::unique_ptr<Object> object = std::make_unique<Object>();

  explicit Grid(int polygons) {
    w = static_cast<int>(std::sqrt(static_cast<double>(polygons) * 2.5));
    h = polygons / w;
    auto index = [this](int x, int y) { return y * (w + 1) + x; };
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) {
        MVert v{};
        v.co[0] = static_cast<float>(x), v.co[1] = static_cast<float>(y);
        v.co[2] = 0.05f * std::sin(0.3f * static_cast<float>(x + 2 * y));
        verts.push_back(v);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        polys.push_back({static_cast<int>(loops.size()), 4, 0, 0, 0});
        for (int corner : {index(x, y), index(x + 1, y), index(x + 1, y + 1), index(x, y + 1)})
          loops.push_back({corner, 0});
      }
    *mesh = Mesh{};
    mesh->mvert = verts.data(), mesh->totvert = static_cast<int>(verts.size());
    mesh->mpoly = polys.data(), mesh->totpoly = static_cast<int>(polys.size());
    mesh->mloop = loops.data(), mesh->totloop = static_cast<int>(loops.size());
    *object = Object{};
    object->type = clib::host::kObjectMesh, object->data = mesh.get();
  }

  // A polyline of count points wandering over the grid in small steps, kept inside it so
  // that every point finds a polygon and the search never stops early.
  std::vector<float> polyline(int count) const {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> step(-0.6f, 0.6f);
    std::vector<float> points;
    float x = 0.5f * static_cast<float>(w), y = 0.5f * static_cast<float>(h);
    for (int i = 0; i < count; ++i) {
      x = std::clamp(x + step(random), 0.0f, static_cast<float>(w));
      y = std::clamp(y + step(random), 0.0f, static_cast<float>(h));
      points.insert(points.end(), {x, y, 0.1f});
    }
    return points;
  }
};

template <class Search>
void run(benchmark::State& state, Search search) {
  const Grid grid(static_cast<int>(state.range(0)));
  const int count = static_cast<int>(state.range(1));
  const std::vector<float> points = grid.polyline(count);
  std::vector<int> faces(static_cast<std::size_t>(count), -1);
  for (auto _ : state) {
    search(grid, points.data(), count, faces.data());
    benchmark::DoNotOptimize(faces.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_ShortestFacesPlain(benchmark::State& state) {
  run(state, [](const Grid& g, const float* points, int count, int* faces) {
    clib::test::reference_shortest_faces(g.mesh.get(), points, count, kWindow, faces);
  });
}

void BM_ShortestFacesGrid(benchmark::State& state) {
  run(state, [](const Grid& g, const float* points, int count, int* faces) {
    GetShortestFacesF(g.object.get(), 0.0f, 0.0f, points, count, kWindow, faces);
  });
}

BENCHMARK(BM_ShortestFacesPlain)
    ->Args({100000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ShortestFacesGrid)
    ->Args({10000, 1000})
    ->Args({100000, 10000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

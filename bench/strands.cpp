// Face frames of a template on strands with the indexed spline search (boxed points, eight faces
// at a time in Z order where the processor has AVX2, four elsewhere; the exhaustive search
// where that is not certain, the k-d tree where the window cuts a spline; quick diagnostics)
// against the exhaustive one (every spline point measured for every face, diagnostics through
// printf), and the many-query k-nearest export's k-d tree search against the exhaustive search,
// in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "frame/console.h"
#include "frame/host.h"
#include "mesh/boxed_points.h"
#include "mesh/kd_index.h"
#include "mesh/nearest.h"
#include "mesh/nearest_indexed.h"
#include "strand_scene.h"
#include "strands/face_frames.h"

namespace {

using clib::strands::SplineSearch;

using clib_bench::cube;
using clib_bench::grid;
using clib_bench::OwnedCurve;
using clib_bench::OwnedMesh;

// Arguments: base faces along y (x is 100), splines, points per spline, search.
void BM_FaceFrames(benchmark::State& state) {
  const int nx = 100, ny = static_cast<int>(state.range(0)) / 100;
  OwnedMesh base, shape;
  grid(base, nx, ny);
  cube(shape);
  OwnedCurve strands(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), nx, ny);
  const auto search = state.range(3) != 0 ? SplineSearch::indexed : SplineSearch::exhaustive;
  std::vector<float> vertices(3 * 8 * static_cast<std::size_t>(base.mesh.totpoly));
  std::vector<int> polygons(20 * 6 * static_cast<std::size_t>(base.mesh.totpoly));
  std::vector<float> directions(3 * static_cast<std::size_t>(base.mesh.totpoly)),
      normals(directions);
  for (auto _ : state) {
    clib::console::Capture output;  // the console lines, face 224's diagnostics among them
    benchmark::DoNotOptimize(clib::strands::place_template_on_faces(
        &base.object, &shape.object, 1.0f, &strands.object, -1,
        {vertices.data(), polygons.data(), directions.data(), normals.data()}, search));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// Many queries over many candidates: arguments queries, candidates, k, window, indexed.
void BM_NearestEachQuery(benchmark::State& state) {
  std::mt19937 random(21);
  std::uniform_real_distribution<float> unit(-10.0f, 10.0f);
  clib::ScopedVec<卍Vector> queries, candidates;
  for (int i = 0; i < state.range(0); ++i)
    queries->push_back({unit(random), unit(random), unit(random)});
  for (int i = 0; i < state.range(1); ++i)
    candidates->push_back({unit(random), unit(random), unit(random)});
  const int k = static_cast<int>(state.range(2));
  const float window = static_cast<float>(state.range(3)) / 100.0f;
  for (auto _ : state) {
    clib::ScopedVec<Vi> result;
    if (state.range(4) != 0) {
      clib::mesh::nearest_k_each_indexed(k, window, nullptr, nullptr, *queries, *candidates,
                                         *result);
    } else {
      clib::mesh::nearest_k_each(k, window, nullptr, nullptr, *queries, *candidates, *result);
    }
    benchmark::DoNotOptimize(result.v.first);
    for (Vi& entry : result.v) entry.release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FaceFrameSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"faces", "splines", "points", "indexed"})->Unit(benchmark::kMillisecond);
  for (int indexed : {1, 0}) b->Args({20000, 200, 500, indexed});
  for (int faces : {2500, 5000, 10000, 40000}) b->Args({faces, 200, 500, 1});
  for (int splines : {50, 100, 400}) b->Args({20000, splines, 500, 1});
  b->Iterations(1);
}

void NearestSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"queries", "candidates", "k", "window_x100", "indexed"})
      ->Unit(benchmark::kMillisecond);
  for (int indexed : {1, 0}) {
    b->Args({1000, 100000, 3, 100000, indexed});
    b->Args({1000, 100000, 10, 100000, indexed});
    b->Args({1000, 100000, 10, 50, indexed});  // windows that leave slots to the fill pass
  }
  for (int n : {10000, 1000000}) b->Args({1000, n, 10, 100000, 1});
}

}  // namespace

BENCHMARK(BM_FaceFrames)->Apply(FaceFrameSizes);
BENCHMARK(BM_NearestEachQuery)->Apply(NearestSizes);

namespace {

// One strand's tree queried from the faces of a grid row after row: the search each face and
// spline pair of the face frames makes.
void BM_StrandTreeQuery(benchmark::State& state) {
  OwnedCurve strand(1, static_cast<int>(state.range(0)), 100, 200);
  std::vector<clib::mesh::SearchPoint> points;
  for (const BPoint& p : strand.points[0]) points.push_back({p.vec[0], p.vec[1], p.vec[2]});
  const clib::mesh::KdIndex index(points);
  clib::mesh::KdIndex::Neighbour nearest[4];
  std::size_t queries = 0;
  for (auto _ : state) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 100; ++x) {
        const clib::mesh::SearchPoint q{x + 0.5f, y + 0.5f, 0.0f};
        benchmark::DoNotOptimize(index.nearest_in_window(q, 1000.0f, 4, nearest, INFINITY));
        ++queries;
      }
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(queries));
}

}  // namespace

BENCHMARK(BM_StrandTreeQuery)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

namespace {

// The same strand and faces through the boxed points, four faces of a row at a time, each
// batch starting from the points found for the face before it: the search each face and
// spline pair of the face frames makes now.
void BM_StrandBoxedQuery(benchmark::State& state) {
  OwnedCurve strand(1, static_cast<int>(state.range(0)), 100, 200);
  std::vector<clib::mesh::SearchPoint> points;
  for (const BPoint& p : strand.points[0]) points.push_back({p.vec[0], p.vec[1], p.vec[2]});
  const clib::mesh::BoxedPoints boxed(points);
  constexpr std::size_t kLanes = clib::mesh::BoxedPoints::kLanes;
  clib::mesh::BoxedPoints::Three three[kLanes];
  bool certain[kLanes];
  int last[3];
  bool have_last = false;
  std::size_t queries = 0;
  for (auto _ : state) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 100; x += static_cast<int>(kLanes)) {
        clib::mesh::SearchPoint q[kLanes];
        const int* hints[kLanes];
        for (std::size_t k = 0; k < kLanes; ++k) {
          q[k] = {x + static_cast<float>(k) + 0.5f, y + 0.5f, 0.0f};
          hints[k] = have_last ? last : nullptr;
        }
        boxed.three_nearest(q, hints, three, certain);
        if (certain[kLanes - 1]) {
          for (int i = 0; i < 3; ++i) last[i] = three[kLanes - 1].index[i];
          have_last = true;
        }
        queries += kLanes;
      }
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(queries));
}

}  // namespace

BENCHMARK(BM_StrandBoxedQuery)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Mesh queries on large grid meshes built in memory: polygon normals, centres and the fan
// triangulation against hand-written loops of the same arithmetic over the same arrays, and
// the growth of the vertex ring construction with the vertex count.
//
// BM_PolygonNormals and BM_PolygonCentres run CLIB's per-polygon measurements over the whole
// mesh as the library's own whole-mesh loops do; the ...PerExportCall variants add one call
// of the exported function (and its 48-byte result record) per polygon.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/console.h"
#include "frame/host.h"
#include "mesh/polygon.h"
#include "mesh/triangles.h"
#include "mesh/vertex_links.h"

namespace {

// A w x h grid of quads in the plane z = 0 with its edges, owned by the benchmark.
struct Grid {
  std::vector<MVert> verts;
  std::vector<MEdge> edges;
  std::vector<MPoly> polys;
  std::vector<MLoop> loops;
  std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
  std::unique_ptr<Object> object = std::make_unique<Object>();

  Grid(int w, int h) {
    auto index = [w](int x, int y) { return y * (w + 1) + x; };
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) {
        MVert v{};
        v.co[0] = static_cast<float>(x), v.co[1] = static_cast<float>(y);
        v.co[2] = 0.01f * static_cast<float>((x * 7 + y * 13) % 11);
        verts.push_back(v);
        if (x < w) edges.push_back({index(x, y), index(x + 1, y), 0, 0, 0});
        if (y < h) edges.push_back({index(x, y), index(x, y + 1), 0, 0, 0});
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        polys.push_back({static_cast<int>(loops.size()), 4, 0, 0, 0});
        for (int corner : {index(x, y), index(x + 1, y), index(x + 1, y + 1), index(x, y + 1)})
          loops.push_back({corner, 0});
      }
    *mesh = Mesh{};
    std::memcpy(mesh->id.name, "MEGrid", 7);  // every Blender mesh carries its type code
    mesh->mvert = verts.data(), mesh->totvert = static_cast<int>(verts.size());
    mesh->medge = edges.data(), mesh->totedge = static_cast<int>(edges.size());
    mesh->mpoly = polys.data(), mesh->totpoly = static_cast<int>(polys.size());
    mesh->mloop = loops.data(), mesh->totloop = static_cast<int>(loops.size());
    *object = Object{};
    object->type = clib::host::kObjectMesh, object->data = mesh.get();
  }
};

const Grid& million_polygons() {
  static const Grid grid(1000, 1000);
  return grid;
}

// Runs measure(grid, p, out) for every polygon p of the million-polygon grid, out being the
// polygon's three floats of the result array.
template <class Measure>
void over_polygons(benchmark::State& state, Measure measure) {
  const Grid& g = million_polygons();
  std::vector<float> out(g.polys.size() * 3);
  for (auto _ : state) {
    for (std::size_t p = 0; p < g.polys.size(); ++p) measure(g, p, &out[p * 3]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g.polys.size()));
}

void BM_PolygonNormals(benchmark::State& state) {
  over_polygons(state, [](const Grid& g, std::size_t p, float* out) {
    clib::mesh::polygon_normal(g.mesh.get(), g.verts.data(), g.polys[p]).copy_to(out);
  });
}

void BM_PolygonNormalsPerExportCall(benchmark::State& state) {
  over_polygons(state, [](const Grid& g, std::size_t p, float* out) {
    Δ求面法线LIB(g.mesh.get(), g.verts.data(), &g.polys[p], out);
  });
}

void BM_PolygonNormalsHandLoop(benchmark::State& state) {
  over_polygons(state, [](const Grid& g, std::size_t p, float* out) {
    const MLoop* l = g.loops.data() + g.polys[p].loopstart;
    const float* p0 = g.verts[l[0].v].co;
    const float* p1 = g.verts[l[1].v].co;
    const float* p2 = g.verts[l[2].v].co;
    const float* p3 = g.verts[l[3].v].co;
    float a[3] = {p0[0] - p2[0], p0[1] - p2[1], p0[2] - p2[2]};
    float b[3] = {p1[0] - p3[0], p1[1] - p3[1], p1[2] - p3[2]};
    float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    float squared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (squared > 1.0e-35f) {
      float len = std::sqrt(squared);
      out[0] = n[0] / len, out[1] = n[1] / len, out[2] = n[2] / len;
    } else {
      out[0] = out[1] = out[2] = 0.0f;
    }
  });
}

void BM_PolygonCentres(benchmark::State& state) {
  over_polygons(state, [](const Grid& g, std::size_t p, float* out) {
    clib::mesh::polygon_centre(g.mesh.get(), g.verts.data(), g.polys[p]).copy_to(out);
  });
}

void BM_PolygonCentresPerExportCall(benchmark::State& state) {
  over_polygons(state, [](const Grid& g, std::size_t p, float* out) {
    卍Vector(vΔ求面位LIB(g.mesh.get(), g.verts.data(), &g.polys[p])).copy_to(out);
  });
}

void BM_PolygonCentresHandLoop(benchmark::State& state) {
  over_polygons(state, [](const Grid& g, std::size_t p, float* out) {
    const MPoly& poly = g.polys[p];
    float s[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < poly.totloop; ++k) {
      const float* co = g.verts[g.loops[poly.loopstart + k].v].co;
      s[0] += co[0], s[1] += co[1], s[2] += co[2];
    }
    out[0] = s[0] / poly.totloop, out[1] = s[1] / poly.totloop, out[2] = s[2] / poly.totloop;
  });
}

void BM_FanTriangles(benchmark::State& state) {
  const Grid& g = million_polygons();
  for (auto _ : state) benchmark::DoNotOptimize(iΔ收集三角面点ξLIB(g.object.get()));
  clib::V三角面序Vi面点ξtemp.v.clear();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g.polys.size()));
}

// The same result built by hand: one record per triangle holding its own malloc'd corners,
// the previous list's storage freed first.
void BM_FanTrianglesHandLoop(benchmark::State& state) {
  const Grid& g = million_polygons();
  struct Record {
    void* bookkeeping;
    int* first;
    int* last;
    int* end;
  };
  std::vector<Record> list;
  for (auto _ : state) {
    for (Record& r : list) std::free(r.first);
    list.clear();
    list.reserve(g.polys.size() * 2);
    for (const MPoly& poly : g.polys) {
      const MLoop* l = g.loops.data() + poly.loopstart;
      for (int k = 2; k < poly.totloop; ++k) {
        int* t = static_cast<int*>(std::malloc(3 * sizeof(int)));
        t[0] = l[0].v, t[1] = l[k - 1].v, t[2] = l[k].v;
        list.push_back({nullptr, t, t + 3, t + 3});
      }
    }
    benchmark::DoNotOptimize(list.data());
  }
  for (Record& r : list) std::free(r.first);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g.polys.size()));
}

// Square grids of about state.range(0) vertices: valence at most 4, so the ring construction
// must grow linearly.
void BM_VertexRing(benchmark::State& state) {
  int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0))))) - 1;
  Grid g(side, side);
  iΔ收集三角面点ξLIB(g.object.get());
  clib::Vec<卍点> links{};
  clib::console::Capture trace;  // vertex 35's ring is traced on the console
  for (auto _ : state) {
    ΔΔ收集连点点面LIB(g.object.get(), &links);
    benchmark::DoNotOptimize(links.data());
    trace.clear();
  }
  links.release();
  clib::V三角面序Vi面点ξtemp.v.clear();
  state.SetComplexityN(g.mesh->totvert);
}

}  // namespace

BENCHMARK(BM_PolygonNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonNormalsHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonNormalsPerExportCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonCentres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonCentresHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonCentresPerExportCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FanTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FanTrianglesHandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexRing)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

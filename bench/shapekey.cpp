// The brush and both readers of whole position sets over a 1,000,000-vertex mesh with a key
// block, against hand-written loops of the same arithmetic over the same arrays.
//
// The brush runs once with a world matrix whose 3x3 part is the identity (a translation only)
// and once with a scaled and sheared one, where the displacement is carried by the matrix
// before it is measured. Each benchmark brushes its own copy of the key; after the first pass
// the clamped vertices stay at the sphere's limit, so every pass does the same work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/console.h"
#include "frame/host.h"
#include "shapekey/brush.h"
#include "shapekey/positions.h"

namespace {

constexpr int kVertices = 1000 * 1000;

// A 100 x 100 x 100 lattice of vertices, its Key with a reference block and one shape (every
// vertex pushed outwards from the lattice's centre), and the mesh object.
struct KeyedLattice {
  std::vector<MVert> verts;
  std::vector<float> reference;
  std::vector<float> shape;
  std::unique_ptr<KeyBlock> basis = std::make_unique<KeyBlock>();
  std::unique_ptr<KeyBlock> pushed = std::make_unique<KeyBlock>();
  std::unique_ptr<Key> key = std::make_unique<Key>();
  std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
  std::unique_ptr<Object> object = std::make_unique<Object>();

  explicit KeyedLattice(bool scaled)
      : verts(kVertices), reference(3 * kVertices), shape(3 * kVertices) {
    for (int i = 0; i < kVertices; ++i) {
      float p[3] = {static_cast<float>(i % 100), static_cast<float>(i / 100 % 100),
                    static_cast<float>(i / 10000)};
      for (int k = 0; k < 3; ++k) {
        verts[i].co[k] = 0.01f * p[k];
        reference[3 * i + k] = verts[i].co[k];
        shape[3 * i + k] = verts[i].co[k] + 0.004f * (p[k] - 50.0f) * (i % 3 == 0 ? 1.0f : 0.1f);
      }
    }
    *basis = KeyBlock{}, *pushed = KeyBlock{}, *key = Key{}, *mesh = Mesh{}, *object = Object{};
    basis->totelem = pushed->totelem = kVertices;
    basis->data = reference.data(), pushed->data = shape.data();
    basis->next = pushed.get(), pushed->prev = basis.get();
    key->refkey = basis.get();
    key->block = {basis.get(), pushed.get()};
    mesh->key = key.get();
    mesh->mvert = verts.data(), mesh->totvert = kVertices;
    std::memcpy(mesh->id.name, "MELattice", 10);
    object->type = clib::host::kObjectMesh, object->data = mesh.get();
    std::memcpy(object->id.name, "OBLattice", 10);
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, -0.25f, 0.125f, 1}};
    if (scaled) m[0][0] = 1.5f, m[1][1] = 0.75f, m[2][0] = 0.25f;
    std::memcpy(object->obmat, m, sizeof m);
  }
};

struct Sphere {
  float centre[3] = {1.0f, 0.25f, 0.625f};
  float radius = 0.35f;
};

float length(float x, float y, float z) {
  return std::sqrt(x * x + y * y + z * z);
}

// The brush as a plain loop: the arithmetic of the export, written out for one matrix.
void plain_brush(const Sphere& sphere, const float m[4][4], const MVert* base, float* key, int n,
                 bool world_lengths) {
  const float* l = sphere.centre;
  for (int i = 0; i < n; ++i) {
    float* d = key + 3 * i;
    const float* c = base[i].co;
    float b[3], a[3];
    for (int k = 0; k < 3; ++k) {
      b[k] = d[0] * m[0][k] + d[1] * m[1][k] + d[2] * m[2][k] + m[3][k];
      a[k] = c[0] * m[0][k] + c[1] * m[1][k] + c[2] * m[2][k] + m[3][k];
    }
    if (!(sphere.radius > length(b[0] - l[0], b[1] - l[1], b[2] - l[2]))) continue;
    float g[3] = {d[0] - c[0], d[1] - c[1], d[2] - c[2]};
    float g_length = length(g[0], g[1], g[2]);
    if (world_lengths) {
      g_length = length(g[0] * m[0][0] + g[1] * m[1][0] + g[2] * m[2][0],
                        g[0] * m[0][1] + g[1] * m[1][1] + g[2] * m[2][1],
                        g[0] * m[0][2] + g[1] * m[1][2] + g[2] * m[2][2]);
    }
    float h_length = length(l[0] - a[0], l[1] - a[1], l[2] - a[2]);
    if (!(g_length > h_length)) continue;
    float s = h_length / g_length;
    for (int k = 0; k < 3; ++k) d[k] = c[k] + g[k] * s;
  }
}

void BM_BrushExport(benchmark::State& state) {
  KeyedLattice lattice(state.range(0) != 0);
  Sphere sphere;
  Object brush{};
  std::memcpy(brush.loc, sphere.centre, sizeof sphere.centre);
  for (auto _ : state) {
    ΔΔ物体笔刷应用到SK(&brush, 1, sphere.radius, lattice.object.get());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_BrushExport)->Arg(0)->Arg(1)->ArgName("scaled")->Unit(benchmark::kMillisecond);

void BM_BrushPlainLoop(benchmark::State& state) {
  KeyedLattice lattice(state.range(0) != 0);
  Sphere sphere;
  for (auto _ : state) {
    plain_brush(sphere, lattice.object->obmat, lattice.verts.data(), lattice.shape.data(),
                kVertices, state.range(0) != 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_BrushPlainLoop)->Arg(0)->Arg(1)->ArgName("scaled")->Unit(benchmark::kMillisecond);

void BM_ReadIntoArrayExport(benchmark::State& state) {
  KeyedLattice lattice(false);
  std::vector<float> out(3 * kVertices);
  const int key_index = static_cast<int>(state.range(0));
  for (auto _ : state) {
    clib::console::Capture quiet;  // the export's one line per call
    Δ根据SKξ返回网点coLIB(lattice.object.get(), key_index,
                          reinterpret_cast<float(*)[3]>(out.data()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ReadIntoArrayExport)->Arg(1)->Arg(-1)->ArgName("key")->Unit(benchmark::kMillisecond);

void BM_ReadIntoArrayPlainLoop(benchmark::State& state) {
  KeyedLattice lattice(false);
  std::vector<float> out(3 * kVertices);
  const bool from_block = state.range(0) != -1;
  for (auto _ : state) {
    for (int i = 0; i < kVertices; ++i) {
      const float* from = from_block ? lattice.shape.data() + 3 * i : lattice.verts[i].co;
      out[3 * i] = from[0], out[3 * i + 1] = from[1], out[3 * i + 2] = from[2];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ReadIntoArrayPlainLoop)
    ->Arg(1)
    ->Arg(-1)
    ->ArgName("key")
    ->Unit(benchmark::kMillisecond);

struct AddressedOutput {
  std::vector<float> storage = std::vector<float>(3 * kVertices);
  std::vector<float*> addresses;
  AddressedOutput() {
    for (int i = 0; i < kVertices; ++i) addresses.push_back(storage.data() + 3 * i);
  }
};

void BM_ReadThroughAddressesExport(benchmark::State& state) {
  KeyedLattice lattice(false);
  AddressedOutput out;
  const int key_index = static_cast<int>(state.range(0));
  for (auto _ : state) {
    clib::console::Capture quiet;
    ΔΔ根据点ξ返回网点coL(lattice.object.get(), key_index, out.addresses.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ReadThroughAddressesExport)
    ->Arg(1)
    ->Arg(-1)
    ->ArgName("key")
    ->Unit(benchmark::kMillisecond);

void BM_ReadThroughAddressesPlainLoop(benchmark::State& state) {
  KeyedLattice lattice(false);
  AddressedOutput out;
  const bool from_block = state.range(0) != -1;
  for (auto _ : state) {
    for (int i = 0; i < kVertices; ++i) {
      const float* from = from_block ? lattice.shape.data() + 3 * i : lattice.verts[i].co;
      float* to = out.addresses[i];
      to[0] = from[0], to[1] = from[1], to[2] = from[2];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ReadThroughAddressesPlainLoop)
    ->Arg(1)
    ->Arg(-1)
    ->ArgName("key")
    ->Unit(benchmark::kMillisecond);

}  // namespace

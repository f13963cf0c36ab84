// The scene both face-frame timings build: a bumped grid of quads as the base, a small cube as
// the template, and strands rising from random points of the grid, each owning its storage.
#pragma once

#include <initializer_list>
#include <random>
#include <vector>

#include "frame/host.h"

namespace clib_bench {

// A grid of side x side unit quads in the plane z = 0, bumped a little so that normals vary.
struct OwnedMesh {
  std::vector<MVert> verts;
  std::vector<MPoly> polys;
  std::vector<MLoop> loops;
  Mesh mesh{};
  Object object{};

  void finish() {
    mesh.mvert = verts.data(), mesh.mpoly = polys.data(), mesh.mloop = loops.data();
    mesh.totvert = static_cast<int>(verts.size());
    mesh.totpoly = static_cast<int>(polys.size());
    mesh.totloop = static_cast<int>(loops.size());
    object.type = 1, object.data = &mesh;
    for (int i = 0; i < 4; ++i) object.obmat[i][i] = 1.0f;
  }
  void add_polygon(std::initializer_list<int> corners) {
    polys.push_back({static_cast<int>(loops.size()), static_cast<int>(corners.size()), 0, 0, 0});
    for (int v : corners) loops.push_back({v, 0});
  }
};

void grid(OwnedMesh& m, int nx, int ny) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> bump(-0.05f, 0.05f);
  for (int y = 0; y <= ny; ++y) {
    for (int x = 0; x <= nx; ++x) {
      MVert v{};
      v.co[0] = static_cast<float>(x), v.co[1] = static_cast<float>(y), v.co[2] = bump(random);
      m.verts.push_back(v);
    }
  }
  for (int y = 0; y < ny; ++y) {
    for (int x = 0; x < nx; ++x) {
      const int v = y * (nx + 1) + x;
      m.add_polygon({v, v + 1, v + nx + 2, v + nx + 1});
    }
  }
  m.finish();
}

void cube(OwnedMesh& m) {
  for (int i = 0; i < 8; ++i) {
    MVert v{};
    v.co[0] = 0.2f * (i & 1), v.co[1] = 0.2f * ((i >> 1) & 1), v.co[2] = 0.2f * ((i >> 2) & 1);
    m.verts.push_back(v);
  }
  m.add_polygon({0, 1, 3, 2}), m.add_polygon({4, 5, 7, 6}), m.add_polygon({0, 1, 5, 4});
  m.add_polygon({2, 3, 7, 6}), m.add_polygon({0, 2, 6, 4}), m.add_polygon({1, 3, 7, 5});
  m.finish();
}

// Hair: each strand rises from a random point of the grid, leaning and wiggling.
struct OwnedCurve {
  std::vector<Nurb> nurbs;
  std::vector<std::vector<BPoint>> points;
  Curve curve{};
  Object object{};

  OwnedCurve(int splines, int count, int nx, int ny) : nurbs(splines), points(splines) {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int s = 0; s < splines; ++s) {
      float p[3] = {unit(random) * nx, unit(random) * ny, 0.0f};
      const float lean[3] = {0.02f * (unit(random) - 0.5f), 0.02f * (unit(random) - 0.5f), 0.01f};
      for (int i = 0; i < count; ++i) {
        BPoint b{};
        for (int a = 0; a < 3; ++a)
          b.vec[a] = p[a], p[a] += lean[a] + 0.004f * (unit(random) - 0.5f);
        b.vec[3] = 1.0f;
        points[s].push_back(b);
      }
      nurbs[s].bp = points[s].data(), nurbs[s].pntsu = count, nurbs[s].pntsv = 1;
      nurbs[s].next = s + 1 < splines ? &nurbs[s + 1] : nullptr;
    }
    curve.nurb.first = nurbs.data(), curve.nurb.last = &nurbs.back();
    object.type = 2, object.data = &curve;
    for (int i = 0; i < 4; ++i) object.obmat[i][i] = 1.0f;
  }
};

}  // namespace clib_bench

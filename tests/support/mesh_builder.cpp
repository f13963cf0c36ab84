/*
 * Turns vertex and polygon lists into the flat arrays of a mesh. Vertices are copied first, then
 * the edges are taken from the recipe or derived from the polygon sides, and finally the loops
 * look up their edge by its unordered vertex pair. The edge table must therefore be complete
 * before the loops are filled. All arrays belong to the host.
 */
#include "support/mesh_builder.h"

#include <algorithm>
#include <map>
#include <utility>

namespace clib::test {
namespace {

std::pair<int, int> undirected(int a, int b) {
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace

std::vector<std::array<int, 2>> polygon_edges(const std::vector<std::vector<int>>& polys) {
  std::vector<std::array<int, 2>> edges;
  std::map<std::pair<int, int>, bool> seen;
  for (const auto& poly : polys) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      int a = poly[i];
      // The modulo closes the polygon: in a quad the side at i = 3 runs back to corner 0.
      int b = poly[(i + 1) % poly.size()];
      // The pair is sorted only for the lookup; the edge keeps the direction of its first
      // appearance.
      if (seen.emplace(undirected(a, b), true).second) edges.push_back({a, b});
    }
  }
  return edges;
}

Mesh* add_mesh(Host& host, const MeshSpec& recipe) {
  Mesh* mesh = host.make<Mesh>();
  set_id_name(mesh->id, "ME", recipe.name);
  host.watch_properties(&mesh->id.properties);

  mesh->totvert = static_cast<int>(recipe.verts.size());
  mesh->mvert = host.make<MVert>(recipe.verts.size());
  for (std::size_t i = 0; i < recipe.verts.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) mesh->mvert[i].co[axis] = recipe.verts[i][axis];
    if (i < recipe.vertex_flags.size()) mesh->mvert[i].flag = recipe.vertex_flags[i];
  }

  std::vector<std::array<int, 2>> edges =
      recipe.edges.empty() ? polygon_edges(recipe.polys) : recipe.edges;
  std::map<std::pair<int, int>, int> edge_index;
  mesh->totedge = static_cast<int>(edges.size());
  mesh->medge = host.make<MEdge>(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    mesh->medge[i].v1 = edges[i][0];
    mesh->medge[i].v2 = edges[i][1];
    // emplace keeps the first entry, so when a given edge list repeats a pair, loops refer to the
    // earlier edge.
    edge_index.emplace(undirected(edges[i][0], edges[i][1]), static_cast<int>(i));
  }

  std::size_t loops = 0;
  for (const auto& poly : recipe.polys) loops += poly.size();
  mesh->totpoly = static_cast<int>(recipe.polys.size());
  mesh->totloop = static_cast<int>(loops);
  mesh->mpoly = host.make<MPoly>(recipe.polys.size());
  mesh->mloop = host.make<MLoop>(loops);
  int loop = 0;
  for (std::size_t p = 0; p < recipe.polys.size(); ++p) {
    const auto& poly = recipe.polys[p];
    mesh->mpoly[p].loopstart = loop;
    mesh->mpoly[p].totloop = static_cast<int>(poly.size());
    // loop runs on across polygons while i restarts, so polygons of 4 and 3 corners fill loops 0-3
    // and 4-6.
    for (std::size_t i = 0; i < poly.size(); ++i, ++loop) {
      mesh->mloop[loop].v = poly[i];
      auto edge = edge_index.find(undirected(poly[i], poly[(i + 1) % poly.size()]));
      // A side that is absent from a given edge list gets index 0.
      mesh->mloop[loop].e = edge != edge_index.end() ? edge->second : 0;
    }
  }

  mesh->totselect = static_cast<int>(recipe.selection.size());
  // Without a selection mselect stays null, unlike the other arrays, which get a block even when
  // empty.
  if (!recipe.selection.empty()) {
    mesh->mselect = host.make<MSelect>(recipe.selection.size());
    std::copy(recipe.selection.begin(), recipe.selection.end(), mesh->mselect);
  }
  return mesh;
}

Object* add_mesh_object(Host& host, const MeshSpec& recipe, ObjectSpec object) {
  return host.object_with_data(std::move(object), clib::host::kObjectMesh, add_mesh(host, recipe),
                               recipe.name);
}

std::vector<Float3> vertex_coordinates(const Mesh& mesh) {
  std::vector<Float3> coordinates;
  for (int i = 0; i < mesh.totvert; ++i)
    coordinates.push_back({mesh.mvert[i].co[0], mesh.mvert[i].co[1], mesh.mvert[i].co[2]});
  return coordinates;
}

}  // namespace clib::test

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
      int b = poly[(i + 1) % poly.size()];
      if (seen.emplace(undirected(a, b), true).second) edges.push_back({a, b});
    }
  }
  return edges;
}

Mesh* add_mesh(Host& host, const MeshSpec& spec) {
  Mesh* mesh = host.make<Mesh>();
  set_id_name(mesh->id, "ME", spec.name);
  host.watch_properties(&mesh->id.properties);

  mesh->totvert = static_cast<int>(spec.verts.size());
  mesh->mvert = host.make<MVert>(spec.verts.size());
  for (std::size_t i = 0; i < spec.verts.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) mesh->mvert[i].co[axis] = spec.verts[i][axis];
    if (i < spec.vertex_flags.size()) mesh->mvert[i].flag = spec.vertex_flags[i];
  }

  std::vector<std::array<int, 2>> edges =
      spec.edges.empty() ? polygon_edges(spec.polys) : spec.edges;
  std::map<std::pair<int, int>, int> edge_index;
  mesh->totedge = static_cast<int>(edges.size());
  mesh->medge = host.make<MEdge>(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    mesh->medge[i].v1 = edges[i][0];
    mesh->medge[i].v2 = edges[i][1];
    edge_index.emplace(undirected(edges[i][0], edges[i][1]), static_cast<int>(i));
  }

  std::size_t loops = 0;
  for (const auto& poly : spec.polys) loops += poly.size();
  mesh->totpoly = static_cast<int>(spec.polys.size());
  mesh->totloop = static_cast<int>(loops);
  mesh->mpoly = host.make<MPoly>(spec.polys.size());
  mesh->mloop = host.make<MLoop>(loops);
  int loop = 0;
  for (std::size_t p = 0; p < spec.polys.size(); ++p) {
    const auto& poly = spec.polys[p];
    mesh->mpoly[p].loopstart = loop;
    mesh->mpoly[p].totloop = static_cast<int>(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i, ++loop) {
      mesh->mloop[loop].v = poly[i];
      auto edge = edge_index.find(undirected(poly[i], poly[(i + 1) % poly.size()]));
      mesh->mloop[loop].e = edge != edge_index.end() ? edge->second : 0;
    }
  }

  mesh->totselect = static_cast<int>(spec.selection.size());
  if (!spec.selection.empty()) {
    mesh->mselect = host.make<MSelect>(spec.selection.size());
    std::copy(spec.selection.begin(), spec.selection.end(), mesh->mselect);
  }
  return mesh;
}

Object* add_mesh_object(Host& host, const MeshSpec& spec, ObjectSpec object) {
  object.type = clib::host::kObjectMesh;
  object.data = add_mesh(host, spec);
  if (object.name == ObjectSpec{}.name) object.name = spec.name;
  return host.object(object);
}

std::vector<Float3> vertex_coordinates(const Mesh& mesh) {
  std::vector<Float3> coordinates;
  for (int i = 0; i < mesh.totvert; ++i)
    coordinates.push_back({mesh.mvert[i].co[0], mesh.mvert[i].co[1], mesh.mvert[i].co[2]});
  return coordinates;
}

}  // namespace clib::test

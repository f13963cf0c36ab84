// Meshes from vertex and polygon lists: mvert, medge, mpoly, mloop and the selection history.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

struct MeshSpec {
  std::string name = "Mesh";              // ID name "ME" + name
  std::vector<Float3> verts{};            // MVert.co
  std::vector<std::vector<int>> polys{};  // each polygon's vertex indices, in loop order
  // Edges as vertex pairs; when empty they are derived from the polygons: every side
  // (v[i], v[i + 1]) of every polygon, each undirected pair once, in order of first appearance.
  std::vector<std::array<int, 2>> edges{};
  std::vector<char> vertex_flags{};  // MVert.flag per vertex (missing ones 0)
  std::vector<MSelect> selection{};  // selection history (Mesh.mselect, totselect)
};

// The edges the builder derives from polygons (see MeshSpec::edges).
std::vector<std::array<int, 2>> polygon_edges(const std::vector<std::vector<int>>& polys);

Mesh* add_mesh(Host& host, const MeshSpec& recipe);

// A mesh object for recipe; object.type and object.data are set from the mesh.
Object* add_mesh_object(Host& host, const MeshSpec& recipe, ObjectSpec object = {});

// The coordinates of a mesh's vertices (MVert.co), for assertions.
std::vector<Float3> vertex_coordinates(const Mesh& mesh);

}  // namespace clib::test

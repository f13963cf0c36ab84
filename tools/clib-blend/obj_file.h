// Wavefront OBJ output: named meshes of positions and polygons, which any 3D viewer opens.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace clib::tool {

struct ObjMesh {
  std::string name;
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::vector<int>> polygons;  // indices into vertices, from 0
};

// Writes the meshes to path, one "o" group each; throws std::runtime_error when it cannot.
void write_obj(const std::string& path, const std::string& comment,
               const std::vector<ObjMesh>& meshes);

}  // namespace clib::tool

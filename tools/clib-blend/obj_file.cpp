/*
 * Turns a list of meshes into one Wavefront OBJ text file in a single pass, renumbering polygon
 * corners as it goes.
 */
#include "obj_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace clib::tool {

void write_obj(const std::string& path, const std::string& comment,
               const std::vector<ObjMesh>& meshes) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr)
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  std::fprintf(out, "# %s\n", comment.c_str());
  std::size_t first = 1;  // OBJ indices count from 1 across the whole file
  for (const ObjMesh& mesh : meshes) {
    std::fprintf(out, "o %s\n", mesh.name.c_str());
    for (const auto& v : mesh.vertices) std::fprintf(out, "v %.6g %.6g %.6g\n", v[0], v[1], v[2]);
    for (const auto& polygon : mesh.polygons) {
      std::fputc('f', out);
      for (int index : polygon) std::fprintf(out, " %zu", first + static_cast<std::size_t>(index));
      std::fputc('\n', out);
    }
    // After a first mesh of 4 vertices this is 5, so index 0 of the second mesh is written as 5.
    first += mesh.vertices.size();
  }
  // Read before fclose, which ends the stream; fclose can itself fail while flushing the last
  // output, so both results count.
  bool failed = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || failed)
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace clib::tool

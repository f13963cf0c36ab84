// What a user's scene can hand an export where it reads a mesh object: objects of other types
// and damaged meshes, for the bad-input tables of each family.
//
//   for (const WrongObject& wrong : wrong_mesh_objects(host)) { ... wrong.object ... }
//   for (const MeshDamage& damage : mesh_damages()) {
//     Object* ob = add_mesh_object(host, quads);
//     damage.apply(*static_cast<Mesh*>(ob->data));
//     ... expect damage.message in the line on standard error ...
//   }
#pragma once

#include <string>
#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

struct WrongObject {
  std::string what;     // for the test's failure message
  Object* object;       // null for the null object
  std::string message;  // what the line on standard error holds
};

// A null object, an empty (no data), a camera (data of another kind, smaller than a Mesh), a
// curve object, and a mesh object whose data is null.
std::vector<WrongObject> wrong_mesh_objects(Host& host);

// A null object, an empty, a camera and a mesh object: none holds a Curve.
std::vector<WrongObject> wrong_curve_objects(Host& host);

struct MeshDamage {
  enum class Kind {
    kPolygon,      // the last polygon's loops or their vertices
    kVertexArray,  // Mesh.mvert
    kMeshArrays,   // Mesh.mpoly, Mesh.mloop or their counts
  };
  std::string what;
  Kind kind;
  void (*apply)(Mesh& mesh);  // a mesh of at least two polygons, the last of three corners
  std::string message;
};

// Loops past Mesh.totloop, a negative loopstart or totloop, a loopstart + totloop that
// overflows an int, vertices past Mesh.totvert or negative (all in the mesh's last polygon),
// null arrays with their counts, a negative polygon count.
std::vector<MeshDamage> mesh_damages();

// The number of lines of a captured text.
int line_count(const std::string& text);

}  // namespace clib::test

// clib-blend FILE: the file's objects, read from its blocks alone (no library needed).
#include <cstdio>

#include "session.h"

namespace clib::tool {

// Prints a row per object in one of four shapes: mesh, curve, other object with data, and object
// without data. Curves show their point count in the vertices column and their spline count in the
// last.
int list_objects(Session& session) {
  const blendfile::File& file = session.file();
  std::vector<blendfile::ObjectSummary> objects = blendfile::list_objects(file);
  // The version is split at the hundreds: 293 prints as 2.93.
  std::printf("%s: Blender %d.%02d file, %zu-byte pointers, %zu blocks, %zu objects\n",
              session.options().file.c_str(), file.version() / 100, file.version() % 100,
              file.pointer_size(), file.blocks().size(), objects.size());
  std::printf("%-20s %-9s %-20s %9s %9s %9s  %s\n", "object", "type", "data", "vertices",
              "polygons", "triangles", "shape keys");
  for (const blendfile::ObjectSummary& object : objects) {
    std::string keys;
    for (const std::string& key : object.shape_keys) keys += (keys.empty() ? "" : ", ") + key;
    // A polygon with n corners makes n - 2 triangles, so the total is corners minus twice the
    // polygons: a cube with 24 corners and 6 quads gives 12.
    if (object.type == host::kObjectMesh)
      std::printf("%-20s %-9s %-20s %9lld %9lld %9lld  %s\n", object.name.c_str(), "mesh",
                  object.data_name.c_str(), object.vertices, object.polygons,
                  object.corners - 2 * object.polygons, keys.empty() ? "-" : keys.c_str());
    else if (object.type == host::kObjectCurve)
      std::printf("%-20s %-9s %-20s %9lld %9s %9s  %lld splines\n", object.name.c_str(), "curve",
                  object.data_name.c_str(), object.points, "-", "-", object.splines);
    else if (!object.data_name.empty())
      std::printf("%-20s %-9s %s\n", object.name.c_str(),
                  blendfile::object_type_name(object.type).c_str(), object.data_name.c_str());
    else
      std::printf("%-20s %s\n", object.name.c_str(),
                  blendfile::object_type_name(object.type).c_str());
  }
  return 0;
}

}  // namespace clib::tool

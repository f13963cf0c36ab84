// What a .blend file holds, object by object: name, type, data, for meshes their counts and
// shape keys, for curves their splines and points. Read from the blocks and the catalogue alone;
// nothing is rebuilt.
#pragma once

#include <string>
#include <vector>

#include "blendfile/file.h"

namespace clib::blendfile {

struct ObjectSummary {
  std::string name;       // without the "OB" code
  int type = 0;           // Object.type
  std::string data_name;  // the data block's name without its code; empty when none
  const Block* block = nullptr;
  const Block* data = nullptr;
  // Meshes only.
  long long vertices = 0;
  long long polygons = 0;
  long long corners = 0;                // sum of every polygon's corner count (Mesh.totloop)
  std::vector<std::string> shape_keys;  // key block names in list order
  // Curves only: splines in Curve.nurb and the points they keep in Nurb.bp (Bezier splines
  // keep theirs elsewhere and count none).
  long long splines = 0;
  long long points = 0;
};

// "mesh", "curve", "empty", ... for an Object.type value; "type N" for others.
std::string object_type_name(int type);

// Every object of the file in block order. Throws Error when an object or its data is damaged.
std::vector<ObjectSummary> list_objects(const File& file);

// The object named name (without "OB"); throws Error naming the objects there are when absent.
ObjectSummary find_object(const File& file, const std::string& name);

// The key block names of a Key block, following KeyBlock.next from Key.block.first; a list
// that loops or points to nowhere throws Error.
std::vector<std::string> key_block_names(const File& file, const Block& key);

}  // namespace clib::blendfile

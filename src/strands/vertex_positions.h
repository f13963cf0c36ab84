// Where the strands subsystem reads a mesh's vertex positions: a shape-key block's data (three
// floats per vertex) or MVert.co.
#pragma once

#include <cstddef>

#include "frame/host.h"

namespace clib::strands {

class VertexPositions {
 public:
  // The block the key index designates (see shapekey/key_blocks.h), or MVert.co for -1, for
  // an index that designates no block, or for a block that holds fewer positions than the
  // mesh has vertices (reported on standard error, naming export_name: reading it would run
  // past its data).
  VertexPositions(const char* export_name, const Object* object, int key_index);

  const float* operator[](int vertex) const {
    return reinterpret_cast<const float*>(first_ + stride_ * static_cast<std::size_t>(vertex));
  }

 private:
  const char* first_;
  std::size_t stride_;
};

}  // namespace clib::strands

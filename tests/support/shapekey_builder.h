// Shape keys of a mesh: a Key whose first block is the reference key, then named blocks.
#pragma once

#include <string_view>
#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

// Appends a KeyBlock named name to the mesh's Key (creating the Key when the mesh has none;
// the first block added becomes Key.refkey). data holds 3 floats per vertex: co, or a copy of
// the mesh's coordinates when co is empty. totelem is the mesh's vertex count.
KeyBlock* add_key_block(Host& host, Mesh* mesh, std::string_view name,
                        const std::vector<Float3>& co = {});

// The coordinates of a key block (3 floats per element), for assertions.
std::vector<Float3> key_block_coordinates(const KeyBlock& block);

}  // namespace clib::test

// The add-on's recorded position sets on a mesh, and key blocks on curves.
//
//   add_recorded_sets(mesh->id, "Smile", {{"Smile", {{0, 0, 1}, {1, 0, 1}}}, {"Rest", {...}}});
//
// builds Mesh.id.properties / "MESH_BONE_PRESET" / "MESH_MT" with "sActive" = "Smile" and
// "MT" holding one group per set, each with its "sDict" (one array of 3 doubles per vertex).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

using Double3 = std::array<double, 3>;
using RecordedSet = std::pair<std::string, std::vector<Double3>>;

// "sDict": an array of properties, one array of 3 doubles per position.
IDProperty* new_position_dict(const std::vector<Double3>& positions);

// The tree of recorded sets on the mesh's ID; returns the "MESH_MT" group.
IDProperty* add_recorded_sets(ID& mesh_id, std::string_view active,
                              const std::vector<RecordedSet>& sets);

// A key block of elements records of floats_per_element floats (0, 1, 2... in order) on the
// curve's Key (made when missing, elemsize 4 * floats_per_element; the first block becomes
// the reference key).
KeyBlock* add_curve_key_block(Host& host, Curve* curve, std::string_view name, int elements,
                              int floats_per_element);

}  // namespace clib::test

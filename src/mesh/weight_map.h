// The map from candidate index to weight that the weights export fills for its caller.
//
// At the boundary it is a container record (four words, as every CLIB container) of
// WeightEntry elements, 8 bytes each: an int index, then its float weight. Entries are kept in
// ascending index order with each index at most once, so the record reads as an ordered map.
// A caller passes the address of an empty record (all four words zero) or of one CLIB filled
// before; CLIB inserts new indices in order and overwrites the weight of indices it already
// holds. Its storage comes from malloc: the caller releases it with free(first).
#pragma once

#include <cstddef>

#include "math/container.h"

namespace clib::mesh {

struct WeightEntry {
  int index;
  float weight;
};
static_assert(sizeof(WeightEntry) == 8);

using WeightMap = clib::Vec<WeightEntry>;

// Inserts index with its weight, or overwrites the weight it has; false when memory is
// exhausted (the map is unchanged then).
bool set_weight(WeightMap& map, int index, float weight);

}  // namespace clib::mesh

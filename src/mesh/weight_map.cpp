/*
 * Keeps a flat array sorted by index, using binary search for lookup and append plus rotation for
 * insertion.
 */
#include "mesh/weight_map.h"

#include <algorithm>

namespace clib::mesh {
namespace {

// Where index is, or where it belongs in the ascending order.
std::size_t position_of(const WeightMap& map, int index) {
  const WeightEntry* at = std::lower_bound(map.first, map.last, index,
                                           [](const WeightEntry& e, int i) { return e.index < i; });
  return static_cast<std::size_t>(at - map.first);
}

}  // namespace

bool set_weight(WeightMap& map, int index, float weight) {
  // An offset stays valid if push_back moves the storage.
  const std::size_t at = position_of(map, index);
  if (at < map.size() && map.first[at].index == index) {
    map.first[at].weight = weight;
    return true;
  }
  if (!map.push_back({index, weight})) return false;
  // Inserting 4 into 2, 5, 9 appends it, then rotates from offset 1 to 2, 4, 5, 9.
  std::rotate(map.first + at, map.last - 1, map.last);
  return true;
}

}  // namespace clib::mesh

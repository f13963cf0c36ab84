// The k slots of a nearest search filled from a k-d tree of the candidates, exactly as the
// exhaustive walk over the candidates in index order fills them.
//
// The selection step of the searches (fill the empty slots in order, then replace the farthest
// slot, the last of equal farthest, by a nearer candidate) depends on the order in which
// candidates arrive, so the indexed search still takes candidates in index order. It only
// skips candidates that cannot change a slot any more: once the slots are full, a candidate
// enters only when its distance is below the current farthest slot distance, and that
// distance never grows. The tree finds the candidates inside that bound; they are taken in
// index order together with every candidate that came before, so slots, their order and
// their distances are those of the exhaustive search, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/kd_index.h"

namespace clib::mesh {

// The slots of one search: a distance and a candidate index per slot, and the slot numbers the
// search may use, in the order it tries them (every slot, or the open slots of a fill pass).
// Every slot of the scope is empty when the search starts.
struct SlotScope {
  float* distance;
  int* index;
  const int* slots;
  std::size_t count;
};

// Working storage of select_in_index_order that a caller may keep from one search to the next.
struct SearchScratch {
  std::vector<int> found;
  std::vector<std::uint64_t> marks;
};

// The selection step over candidates 0 .. size - 1 in index order, skipping those listed in
// taken (few) and, when windowed, those outside the window. Gives the slots exactly as the
// exhaustive walk gives them. Returns true when every slot of the scope received a candidate.
bool select_in_index_order(const KdIndex& index, const SearchPoint& q, bool windowed, float window,
                           const int* taken, std::size_t taken_count, const SlotScope& scope,
                           SearchScratch& scratch);

}  // namespace clib::mesh

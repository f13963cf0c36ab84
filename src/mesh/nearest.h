// Nearest-candidate searches: the one nearest candidate to a query point, or its k nearest.
//
// Every search measures every candidate. The distance is the single-precision length of
// candidate - query, with an exact 0 replaced by 1e-5 so that no distance is 0. The window w
// is an axis-aligned box around the query: a candidate passes when |c - q| <= w on each axis.
// A matrix argument is an f44 (rows 0-2 the axes, row 3 the translation) that carries points
// before they are measured; a null matrix leaves them as given.
//
// The k-nearest searches keep k slots (a distance and a candidate index each; an empty slot
// holds -1.0 and -1). Slots are filled in slot order and, once full, the farthest slot is
// replaced by a nearer candidate; slots are never sorted. Candidate indices are ints.
#pragma once

#include "math/container.h"
#include "math/vector.h"

namespace clib::mesh {

// The index of the nearest candidate inside the window (the earlier one on ties), or -1 when
// none is inside or none is nearer than 1000000. A negative window lets nothing pass.
int nearest_index(const 卍Vector& query, const Vv& candidates, float window);

// The k nearest candidates to query that are not in `excluded`: distances and indices are set
// to k slots and filled. A window <= 0 disables the window test. Returns 1 when at least k
// candidates were counted (passed the exclusions and the window), else 0, with the slots
// that stayed empty at -1.0 and -1. A negative k is refused: the slots are left as they were,
// a line on standard error says why, and the result is 0.
int nearest_k_excluding(int k, float window, const 卍Vector& query, const float* candidate_matrix,
                        const Vv& candidates, const Vi& excluded, Vf& distances, Vi& indices);

// For each query (carried by query_matrix), the indices of its k nearest candidates (carried
// by candidate_matrix) inside the window, in slot order; slots the window left empty then
// receive the nearest of the remaining candidates, whatever their distance. result gets one
// entry of k indices per query: min(k, candidates) of them valid, -1 in the rest. A negative
// k is refused like above, and result is left as it was.
void nearest_k_each(int k, float window, const float* query_matrix, const float* candidate_matrix,
                    const Vv& queries, const Vv& candidates, clib::Vec<Vi>& result);

}  // namespace clib::mesh

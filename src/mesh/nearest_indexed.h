// The many-query k-nearest search on a k-d tree of the candidates: the results of
// nearest_k_each (mesh/nearest.h), fill pass included, without measuring every candidate for
// every query.
#pragma once

#include "math/container.h"
#include "math/vector.h"

namespace clib::mesh {

// As nearest_k_each: for each query (carried by query_matrix), the indices of its k nearest
// candidates (carried by candidate_matrix) inside the window in slot order, the slots the
// window left empty filled with the nearest of the remaining candidates. The tree is built
// once per call. When memory for the tree runs out, the exhaustive search answers instead.
void nearest_k_each_indexed(int k, float window, const float* query_matrix,
                            const float* candidate_matrix, const Vv& queries, const Vv& candidates,
                            clib::Vec<Vi>& result);

}  // namespace clib::mesh

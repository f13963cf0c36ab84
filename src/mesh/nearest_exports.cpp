// The add-on's entries to the nearest-candidate searches and the inverse-distance weights.
// Containers are passed by address; flags are read on their low byte.
#include "frame/export.h"
#include "mesh/nearest.h"
#include "mesh/weights.h"

namespace {

const float* matrix_if(unsigned char flag, const float* matrix) {
  return flag != 0 ? matrix : nullptr;
}

}  // namespace

extern "C" {

CLIB_EXPORT int iΔΔ这点寻找最近距离ξLIB(const 卍Vector* query, const Vv* candidates,
                                        const float* window, int /*unused*/) {
  return clib::mesh::nearest_index(*query, *candidates, *window);
}

CLIB_EXPORT int iΔΔ这点寻找最近距离几个LIB(const int* k, const float* window, const 卍Vector* query,
                                           unsigned char transform, const float* candidate_matrix,
                                           const Vv* candidates, const Vi* excluded, Vf* distances,
                                           Vi* indices) {
  return clib::mesh::nearest_k_excluding(*k, *window, *query,
                                         matrix_if(transform, candidate_matrix), *candidates,
                                         *excluded, *distances, *indices);
}

CLIB_EXPORT void ΔΔ寻找最近距离几个元素LIB(const int* k, const float* window,
                                           unsigned char transform, const float* query_matrix,
                                           const float* candidate_matrix, const Vv* queries,
                                           const Vv* candidates, clib::Vec<Vi>* result) {
  clib::mesh::nearest_k_each(*k, *window, matrix_if(transform, query_matrix),
                             matrix_if(transform, candidate_matrix), *queries, *candidates,
                             *result);
}

CLIB_EXPORT void ΔΔ计算最近距离几个权重LIB(const Vf* distances, const Vi* indices,
                                           clib::mesh::WeightMap* weights) {
  clib::mesh::record_inverse_distance_weights(*distances, *indices, *weights);
}

}  // extern "C"

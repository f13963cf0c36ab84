// The add-on's entries to the nearest-candidate searches and the inverse-distance weights.
// Containers are passed by address; flags are read on their low byte. A null address where
// data is expected is reported on standard error, and the export then returns -1 (the single
// search), 0 (the k search) or writes nothing.
#pragma once

#include "frame/export.h"
#include "frame/flag.h"
#include "math/container.h"
#include "math/vector.h"
#include "mesh/weight_map.h"

extern "C" {

CLIB_EXPORT int iΔΔ这点寻找最近距离ξLIB(const 卍Vector* query, const Vv* candidates,
                                        const float* window, int unused);
CLIB_EXPORT int iΔΔ这点寻找最近距离几个LIB(const int* k, const float* window, const 卍Vector* query,
                                           clib::Flag transform, const float* candidate_matrix,
                                           const Vv* candidates, const Vi* excluded, Vf* distances,
                                           Vi* indices);
CLIB_EXPORT void ΔΔ寻找最近距离几个元素LIB(const int* k, const float* window, clib::Flag transform,
                                           const float* query_matrix, const float* candidate_matrix,
                                           const Vv* queries, const Vv* candidates,
                                           clib::Vec<Vi>* result);
CLIB_EXPORT void ΔΔ计算最近距离几个权重LIB(const Vf* distances, const Vi* indices,
                                           clib::mesh::WeightMap* weights);
}

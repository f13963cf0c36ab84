/*
 * Four C entry points unwrap pointer arguments and pass them on to the searches and the weight
 * code in clib::mesh. Each body runs inside clib::guarded and dereferences its pointers only after
 * all_present has accepted them. The transform flag decides both whether a matrix must be present
 * and whether it reaches the search, so the two helpers have to be used together. No state is kept
 * between calls.
 */
#include "mesh/nearest_exports.h"

#include "frame/arguments.h"
#include "frame/export.h"
#include "frame/flag.h"
#include "frame/guard.h"
#include "mesh/nearest.h"
#include "mesh/nearest_indexed.h"
#include "mesh/weights.h"

namespace {

// A clear flag drops even a non-null matrix; the searches read null as "measure the points as
// given".
const float* matrix_if(clib::Flag flag, const float* matrix) {
  return clib::is_set(flag) ? matrix : nullptr;
}

// A matrix is needed only when the transform flag is set.
bool matrix_present(const char* export_name, clib::Flag flag, const float* matrix,
                    const char* name) {
  // With the flag clear the matrix is never looked at, so a null one passes without a report.
  return !clib::is_set(flag) || clib::all_present(export_name, {{matrix, name}});
}

}  // namespace

extern "C" {

CLIB_EXPORT int iΔΔ这点寻找最近距离ξLIB(const 卍Vector* query, const Vv* candidates,
                                        const float* window, int /*unused*/) {
  return clib::guarded(__func__, -1, [&]() -> int {
    // The name is spelled out because __func__ inside the lambda would name its call operator, not
    // the export.
    if (!clib::all_present("iΔΔ这点寻找最近距离ξLIB",
                           {{query, "query"}, {candidates, "candidates"}, {window, "window"}})) {
      // The same value as for a search that finds nothing, so the caller cannot tell the two apart
      // by the result.
      return -1;
    }
    return clib::mesh::nearest_index(*query, *candidates, *window);
  });
}

CLIB_EXPORT int iΔΔ这点寻找最近距离几个LIB(const int* k, const float* window, const 卍Vector* query,
                                           clib::Flag transform, const float* candidate_matrix,
                                           const Vv* candidates, const Vi* excluded, Vf* distances,
                                           Vi* indices) {
  return clib::guarded(__func__, 0, [&]() -> int {
    constexpr const char* kName = "iΔΔ这点寻找最近距离几个LIB";
    if (!clib::all_present(kName, {{k, "k"},
                                   {window, "window"},
                                   {query, "query"},
                                   {candidates, "candidates"},
                                   {excluded, "excluded"},
                                   {distances, "distances"},
                                   {indices, "indices"}}) ||
        !matrix_present(kName, transform, candidate_matrix, "candidate matrix")) {
      // Also the result when fewer than k candidates were counted: with k = 3 and two candidates
      // passing, the search returns 0 although two slots are filled. Here the slots stay
      // untouched.
      return 0;
    }
    return clib::mesh::nearest_k_excluding(*k, *window, *query,
                                           matrix_if(transform, candidate_matrix), *candidates,
                                           *excluded, *distances, *indices);
  });
}

// One flag governs both matrices, so when it is set neither may be null.
CLIB_EXPORT void ΔΔ寻找最近距离几个元素LIB(const int* k, const float* window, clib::Flag transform,
                                           const float* query_matrix, const float* candidate_matrix,
                                           const Vv* queries, const Vv* candidates,
                                           clib::Vec<Vi>* result) {
  clib::guarded(__func__, [&] {
    constexpr const char* kName = "ΔΔ寻找最近距离几个元素LIB";
    if (!clib::all_present(kName, {{k, "k"},
                                   {window, "window"},
                                   {queries, "queries"},
                                   {candidates, "candidates"},
                                   {result, "result"}}) ||
        !matrix_present(kName, transform, query_matrix, "query matrix") ||
        !matrix_present(kName, transform, candidate_matrix, "candidate matrix")) {
      return;
    }
    // Unlike in nearest_k_excluding, a window of 0 or less does not switch the window test off.
    clib::mesh::nearest_k_each_indexed(*k, *window, matrix_if(transform, query_matrix),
                                       matrix_if(transform, candidate_matrix), *queries,
                                       *candidates, *result);
  });
}

CLIB_EXPORT void ΔΔ计算最近距离几个权重LIB(const Vf* distances, const Vi* indices,
                                           clib::mesh::WeightMap* weights) {
  clib::guarded(__func__, [&] {
    if (!clib::all_present(
            "ΔΔ计算最近距离几个权重LIB",
            {{distances, "distances"}, {indices, "indices"}, {weights, "weights"}})) {
      return;
    }
    clib::mesh::record_inverse_distance_weights(*distances, *indices, *weights);
  });
}

}  // extern "C"

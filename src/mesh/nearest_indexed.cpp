/*
 * Answers many k-nearest queries from one k-d tree built over the carried candidates. Each query
 * makes a windowed pass over all k slots, then a pass without a window over the slots still at -1,
 * barred from the candidates already chosen. The working buffers are shared by the queries and
 * refilled for each one.
 */
#include "mesh/nearest_indexed.h"

#include <algorithm>
#include <new>
#include <vector>

#include "mesh/index_order_selection.h"
#include "mesh/kd_index.h"
#include "mesh/nearest.h"

namespace clib::mesh {
namespace {

constexpr float kEmptyDistance = -1.0f;
constexpr int kEmptyIndex = -1;

SearchPoint carried(const float* matrix, const 卍Vector& p) {
  if (matrix == nullptr) return {p.x, p.y, p.z};
  const 卍Vector moved = transform_point(matrix, p);
  return {moved.x, moved.y, moved.z};
}

void search_each(std::size_t k, float window, const float* query_matrix,
                 const float* candidate_matrix, const Vv& queries, const Vv& candidates,
                 clib::Vec<Vi>& result) {
  std::vector<SearchPoint> points(candidates.size());
  for (std::size_t j = 0; j < candidates.size(); ++j) {
    points[j] = carried(candidate_matrix, candidates.first[j]);
  }
  const KdIndex index(std::move(points), KdIndex::Blocks::doubling);
  std::vector<float> distances(k);
  std::vector<int> every_slot(k), open, taken;
  SearchScratch scratch;
  for (std::size_t s = 0; s < k; ++s) every_slot[s] = static_cast<int>(s);
  open.reserve(k), taken.reserve(k);

  // Sized only after the tree and the buffers exist, so running out of memory for those leaves
  // result as the caller passed it.
  if (!result.resize(queries.size())) return;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    Vi& entry = result.first[i];
    if (!entry.resize(k)) continue;
    std::fill(distances.begin(), distances.end(), kEmptyDistance);
    std::fill(entry.first, entry.first + k, kEmptyIndex);
    if (k == 0) continue;

    const SearchPoint q = carried(query_matrix, queries.first[i]);
    select_in_index_order(index, q, true, window, nullptr, 0,
                          {distances.data(), entry.first, every_slot.data(), k}, scratch);

    // Splits slot numbers from candidate indices: with k = 4 and an entry of 7, 2, -1, -1, open
    // becomes 2, 3 and taken becomes 7, 2.
    open.clear(), taken.clear();
    for (std::size_t s = 0; s < k; ++s) {
      if (entry.first[s] == kEmptyIndex) {
        open.push_back(static_cast<int>(s));
      } else {
        taken.push_back(entry.first[s]);
      }
    }
    if (!open.empty()) {
      select_in_index_order(index, q, false, 0.0f, taken.data(), taken.size(),
                            {distances.data(), entry.first, open.data(), open.size()}, scratch);
    }
  }
}

}  // namespace

void nearest_k_each_indexed(int k, float window, const float* query_matrix,
                            const float* candidate_matrix, const Vv& queries, const Vv& candidates,
                            clib::Vec<Vi>& result) {
  // Tested before the cast to size_t, which would turn -1 into a huge slot count; nearest_k_each
  // prints the refusal.
  if (k < 0) {
    nearest_k_each(k, window, query_matrix, candidate_matrix, queries, candidates, result);
    return;
  }
  try {
    search_each(static_cast<std::size_t>(k), window, query_matrix, candidate_matrix, queries,
                candidates, result);
  } catch (const std::bad_alloc&) {
    // Some entries may already be filled here; nearest_k_each resets each entry to -1 before
    // searching, so it starts afresh.
    nearest_k_each(k, window, query_matrix, candidate_matrix, queries, candidates, result);
  }
}

}  // namespace clib::mesh

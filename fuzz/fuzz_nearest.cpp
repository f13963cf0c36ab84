// The nearest searches and the weights: any k (negative, zero, above the candidate count),
// any window, with and without matrices, exclusions naming any index, containers the caller
// filled before, and distances that are zero, negative or not numbers.
#include "fuzz_input.h"
#include "mesh/nearest_exports.h"
#include "mesh/weight_map.h"

namespace {

void release(clib::Vec<Vi>& lists) {
  for (Vi& list : lists) list.release();
  lists.release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  Vv candidates = in.vectors(40);
  Vv queries = in.vectors(8);
  Vi excluded = in.ints(8, 40);
  卍Vector query = in.vector();
  float window = in.number();
  // The slots are the caller's request: a k in the billions asks for gigabytes, which the
  // fuzzer's memory limit would report; the searches are tried with up to 65536 slots.
  int k = in.integer(12);
  if (k > 65536) k %= 65536;
  bool transform = in.ConsumeBool();
  float query_matrix[16], candidate_matrix[16];
  in.fill(query_matrix, 16);
  in.fill(candidate_matrix, 16);

  (void)iΔΔ这点寻找最近距离ξLIB(&query, &candidates, &window, 0);

  Vf distances{};
  Vi indices{};
  if (in.ConsumeBool()) {  // slots left from an earlier call
    distances.resize(static_cast<std::size_t>(in.count(16)));
    indices.resize(static_cast<std::size_t>(in.count(16)));
  }
  (void)iΔΔ这点寻找最近距离几个LIB(&k, &window, &query, transform, candidate_matrix, &candidates,
                                   &excluded, &distances, &indices);

  clib::Vec<Vi> result{};
  if (in.ConsumeBool()) result.resize(static_cast<std::size_t>(in.count(4)));
  ΔΔ寻找最近距离几个元素LIB(&k, &window, transform, query_matrix, candidate_matrix, &queries,
                            &candidates, &result);

  clib::mesh::WeightMap weights{};
  for (int i = in.count(4); i > 0; --i) clib::mesh::set_weight(weights, in.integer(40), 0.5f);
  ΔΔ计算最近距离几个权重LIB(&distances, &indices, &weights);
  Vf other_distances{};
  for (int i = in.count(8); i > 0; --i) other_distances.push_back(in.number());
  Vi other_indices = in.ints(8, 40);
  ΔΔ计算最近距离几个权重LIB(&other_distances, &other_indices, &weights);

  candidates.release();
  queries.release();
  excluded.release();
  distances.release();
  indices.release();
  other_distances.release();
  other_indices.release();
  weights.release();
  release(result);
  return 0;
}

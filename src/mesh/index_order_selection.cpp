#include "mesh/index_order_selection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace clib::mesh {
namespace {

constexpr float kFarAway = 1000000.0f;
constexpr float kLowestMaximum = -10.0f;
constexpr float kZeroDistance = 1e-5f;

// The selection step of the exhaustive searches, for one candidate at a time.
class Selection {
 public:
  Selection(const KdIndex& index, const SearchPoint& q, bool windowed, float window,
            const int* taken, std::size_t taken_count, const SlotScope& scope)
      : index_(index),
        q_(q),
        windowed_(windowed),
        window_(window),
        taken_(taken),
        taken_count_(taken_count),
        scope_(scope) {}

  bool full() const { return filled_ == scope_.count; }

  void take(std::size_t j) {
    const int candidate = static_cast<int>(j);
    if (taken_count_ != 0 &&
        std::find(taken_, taken_ + taken_count_, candidate) != taken_ + taken_count_) {
      return;
    }
    const SearchPoint& c = index_.at(j);
    const float dx = c.x - q_.x, dy = c.y - q_.y, dz = c.z - q_.z;
    if (windowed_ &&
        !(std::fabs(dx) <= window_ && std::fabs(dy) <= window_ && std::fabs(dz) <= window_)) {
      return;
    }
    float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d == 0.0f) d = kZeroDistance;
    if (!full()) {
      const int slot = scope_.slots[filled_++];
      scope_.distance[slot] = d, scope_.index[slot] = candidate;
      return;
    }
    if (!(gate_ > d)) return;
    gate_ = d;
    int slot = -1;
    float largest = kLowestMaximum;
    if (!farthest(largest, slot) || !(largest > d)) return;
    scope_.distance[slot] = d, scope_.index[slot] = candidate;
    gate_ = largest;
  }

  // The farthest slot as the step finds it: a running maximum from -10 that takes a slot
  // whenever its distance is greater than or equal (the last of equal maxima wins).
  bool farthest(float& largest, int& slot) const {
    largest = kLowestMaximum;
    bool any = false;
    for (std::size_t p = 0; p < scope_.count; ++p) {
      const int s = scope_.slots[p];
      if (scope_.distance[s] >= largest) largest = scope_.distance[s], slot = s, any = true;
    }
    return any;
  }

 private:
  const KdIndex& index_;
  SearchPoint q_;
  bool windowed_;
  float window_;
  const int* taken_;
  std::size_t taken_count_;
  SlotScope scope_;
  std::size_t filled_ = 0;
  float gate_ = kFarAway;
};

}  // namespace

bool select_in_index_order(const KdIndex& index, const SearchPoint& q, bool windowed, float window,
                           const int* taken, std::size_t taken_count, const SlotScope& scope,
                           SearchScratch& working) {
  std::vector<int>& scratch = working.found;
  // Finds are taken in index order: sorted when few, else marked in a bit set and read back.
  auto take_in_index_order = [&working](std::vector<int>& found, std::size_t from, std::size_t to,
                                        Selection& selection) {
    if (found.size() * 8 < (to - from) / 64) {
      std::sort(found.begin(), found.end());
      for (int v : found) selection.take(static_cast<std::size_t>(v));
      return;
    }
    std::vector<std::uint64_t>& marks = working.marks;
    marks.assign((to - from + 63) / 64, 0);
    for (int v : found) {
      const std::size_t at = static_cast<std::size_t>(v) - from;
      marks[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    for (std::size_t word = 0; word < marks.size(); ++word) {
      for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
        selection.take(from + word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
      }
    }
  };
  Selection selection(index, q, windowed, window, taken, taken_count, scope);
  const std::vector<int>& non_finite = index.non_finite();
  std::size_t next = 0;
  // Block by block in index order; after the first, the tree of a block finds the few of its
  // candidates that are still nearer than the farthest slot.
  for (const KdIndex::Block& block : index.blocks()) {
    if (!selection.full() && !windowed) {
      for (; next < block.end && !selection.full(); ++next) selection.take(next);
      if (next >= block.end) continue;
    }
    double bound_squared = std::numeric_limits<double>::infinity();
    if (selection.full()) {
      float largest;
      int slot;
      if (!selection.farthest(largest, slot)) break;  // nothing can enter any more
      bound_squared = static_cast<double>(largest) * static_cast<double>(largest);
    }
    scratch.clear();
    index.collect(block, q, bound_squared, windowed, window, next, scratch);
    for (auto v = std::lower_bound(non_finite.begin(), non_finite.end(), static_cast<int>(next));
         v != non_finite.end() && static_cast<std::size_t>(*v) < block.end; ++v) {
      scratch.push_back(*v);
    }
    take_in_index_order(scratch, next, block.end, selection);
    next = block.end;
  }
  return selection.full();
}

}  // namespace clib::mesh

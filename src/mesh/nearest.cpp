#include "mesh/nearest.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/console.h"

namespace clib::mesh {
namespace {

constexpr float kEmptyDistance = -1.0f;
constexpr int kEmptyIndex = -1;
constexpr float kFarAway = 1000000.0f;
constexpr float kLowestMaximum = -10.0f;
constexpr float kZeroDistance = 1e-5f;

struct Point {
  float x, y, z;
};

Point carried(const float* matrix, const 卍Vector& p) {
  if (matrix == nullptr) return {p.x, p.y, p.z};
  卍Vector moved = transform_point(matrix, p);
  return {moved.x, moved.y, moved.z};
}

// visit(j, c) for every candidate j in order, c carried by the matrix; one loop for each case
// so that neither tests the matrix per candidate.
template <class Visit>
void for_each_candidate(const Vv& candidates, const float* matrix, Visit visit) {
  const 卍Vector* first = candidates.first;
  const std::size_t count = candidates.size();
  if (matrix == nullptr) {
    for (std::size_t j = 0; j < count; ++j) visit(j, Point{first[j].x, first[j].y, first[j].z});
  } else {
    for (std::size_t j = 0; j < count; ++j) visit(j, carried(matrix, first[j]));
  }
}

// One axis at a time, stopping at the first that is out.
bool in_window(const Point& c, const Point& q, float window) {
  return std::fabs(c.x - q.x) <= window && std::fabs(c.y - q.y) <= window &&
         std::fabs(c.z - q.z) <= window;
}

float squared_distance(const Point& c, const Point& q) {
  float dx = c.x - q.x, dy = c.y - q.y, dz = c.z - q.z;
  return dx * dx + dy * dy + dz * dz;
}

float distance_of(float squared) {
  float d = std::sqrt(squared);
  return d == 0.0f ? kZeroDistance : d;
}

// A distance bound that candidates must stay below, tested on the squared distance before any
// square root: squared >= bound² (exact in double) means sqrt(squared) >= bound after
// rounding as well, so the test skips exactly the candidates the distance test would skip.
class Bound {
 public:
  explicit Bound(float value) { set(value); }
  float value() const { return value_; }
  void set(float value) {
    value_ = value;
    squared_ = static_cast<double>(value) * static_cast<double>(value);
  }
  bool may_be_above(float squared) const { return static_cast<double>(squared) < squared_; }

 private:
  float value_;
  double squared_;
};

struct Slots {
  float* distance;
  int* index;
};

// What the selection step remembers from one candidate to the next.
struct Selection {
  bool full = false;
  Bound gate{kFarAway};
};

// The selection step for candidate j at distance d, over the slots slot_at(0 .. count - 1) in
// that order: the first empty one takes it while there is one; after that it replaces the
// farthest slot (the last of equal farthest) when nearer. Only candidates below the gate
// (from 1000000, then the distance last weighed or replaced) are weighed against the slots,
// which spares the scan for most of them. The two scans are kept out of line so that the
// candidate loops stay small.
template <class SlotAt, class IsEmpty>
[[gnu::noinline]] bool take_empty_slot(float d, int j, Slots slots, std::size_t count,
                                       SlotAt slot_at, IsEmpty is_empty) {
  for (std::size_t p = 0; p < count; ++p) {
    std::size_t slot = slot_at(p);
    if (is_empty(slot)) {
      slots.distance[slot] = d, slots.index[slot] = j;
      return true;
    }
  }
  return false;
}

// Returns the new gate.
template <class SlotAt>
[[gnu::noinline]] float weigh_against_farthest(float d, int j, Slots slots, std::size_t count,
                                               SlotAt slot_at) {
  float farthest = kLowestMaximum;
  std::size_t farthest_slot = 0;
  bool any = false;
  for (std::size_t p = 0; p < count; ++p) {
    std::size_t slot = slot_at(p);
    if (slots.distance[slot] >= farthest) {
      farthest = slots.distance[slot], farthest_slot = slot, any = true;
    }
  }
  if (!any || !(farthest > d)) return d;
  slots.distance[farthest_slot] = d, slots.index[farthest_slot] = j;
  return farthest;
}

// The step for a candidate at the given squared distance.
template <class SlotAt, class IsEmpty>
void select(Selection& selection, float squared, int j, Slots slots, std::size_t count,
            SlotAt slot_at, IsEmpty is_empty) {
  if (selection.full && !selection.gate.may_be_above(squared)) return;
  const float d = distance_of(squared);
  if (!selection.full) {
    if (take_empty_slot(d, j, slots, count, slot_at, is_empty)) return;
    selection.full = true;
  }
  if (selection.gate.value() > d) {
    selection.gate.set(weigh_against_farthest(d, j, slots, count, slot_at));
  }
}

// The selection step over all k slots, empty meaning a distance of -1.
void select_any_slot(Selection& selection, float squared, int j, Slots slots, std::size_t k) {
  select(
      selection, squared, j, slots, k, [](std::size_t p) { return p; },
      [slots](std::size_t slot) { return slots.distance[slot] == kEmptyDistance; });
}

bool contains(const int* values, std::size_t count, int value) {
  return count != 0 && std::find(values, values + count, value) != values + count;
}

// The fill pass: the slots in `open` (emptied by the window) take the nearest of the
// candidates that are not in `taken`, without a window. Empty here means an index of -1.
void fill_open_slots(const Point& query, const float* candidate_matrix, const Vv& candidates,
                     const int* taken, std::size_t taken_count, const int* open,
                     std::size_t open_count, Slots slots) {
  Selection selection;
  for_each_candidate(candidates, candidate_matrix, [&](std::size_t i, const Point& c) {
    if (contains(taken, taken_count, static_cast<int>(i))) return;
    select(
        selection, squared_distance(c, query), static_cast<int>(i), slots, open_count,
        [open](std::size_t p) { return static_cast<std::size_t>(open[p]); },
        [slots](std::size_t slot) { return slots.index[slot] == kEmptyIndex; });
  });
}

bool refuse_negative_k(int k) {
  if (k >= 0) return false;
  console::error("nearest search: k = %d is negative; nothing searched\n", k);
  return true;
}

}  // namespace

int nearest_index(const 卍Vector& query, const Vv& candidates, float window) {
  const Point q{query.x, query.y, query.z};
  Bound best(kFarAway);
  int answer = -1;
  for_each_candidate(candidates, nullptr, [&](std::size_t i, const Point& c) {
    if (!in_window(c, q, window)) return;
    const float squared = squared_distance(c, q);
    if (!best.may_be_above(squared)) return;
    const float d = distance_of(squared);
    if (best.value() > d) best.set(d), answer = static_cast<int>(i);
  });
  return answer;
}

int nearest_k_excluding(int k, float window, const 卍Vector& query, const float* candidate_matrix,
                        const Vv& candidates, const Vi& excluded, Vf& distances, Vi& indices) {
  if (refuse_negative_k(k)) return 0;
  const auto slot_count = static_cast<std::size_t>(k);
  if (!distances.resize(slot_count) || !indices.resize(slot_count)) return 0;
  std::fill(distances.begin(), distances.end(), kEmptyDistance);
  std::fill(indices.begin(), indices.end(), kEmptyIndex);

  const Point q{query.x, query.y, query.z};
  const Slots slots{distances.first, indices.first};
  const int* excluded_first = excluded.first;
  const std::size_t excluded_count = excluded.size();
  const bool windowed = window > 0.0f;
  Selection selection;
  std::size_t counted = 0;
  for_each_candidate(candidates, candidate_matrix, [&](std::size_t j, const Point& c) {
    if (contains(excluded_first, excluded_count, static_cast<int>(j))) return;
    if (windowed && !in_window(c, q, window)) return;
    ++counted;
    select_any_slot(selection, squared_distance(c, q), static_cast<int>(j), slots, slot_count);
  });
  return counted < slot_count ? 0 : 1;
}

void nearest_k_each(int k, float window, const float* query_matrix, const float* candidate_matrix,
                    const Vv& queries, const Vv& candidates, clib::Vec<Vi>& result) {
  if (refuse_negative_k(k)) return;
  const auto slot_count = static_cast<std::size_t>(k);
  ScopedVec<float> slot_distances;
  ScopedVec<int> open, taken;
  if (!result.resize(queries.size()) || !slot_distances->resize(slot_count) ||
      !open->reserve(slot_count) || !taken->reserve(slot_count)) {
    return;
  }

  for (std::size_t i = 0; i < queries.size(); ++i) {
    Vi& entry = result.first[i];
    if (!entry.resize(slot_count)) continue;
    const Slots slots{slot_distances.v.first, entry.first};
    std::fill(slots.distance, slots.distance + slot_count, kEmptyDistance);
    std::fill(slots.index, slots.index + slot_count, kEmptyIndex);
    if (slot_count == 0) continue;

    const Point q = carried(query_matrix, queries.first[i]);
    Selection selection;
    for_each_candidate(candidates, candidate_matrix, [&](std::size_t j, const Point& c) {
      if (in_window(c, q, window)) {
        select_any_slot(selection, squared_distance(c, q), static_cast<int>(j), slots, slot_count);
      }
    });

    open->clear(), taken->clear();
    for (std::size_t s = 0; s < slot_count; ++s) {
      if (slots.index[s] == kEmptyIndex) {
        open->push_back(static_cast<int>(s));
      } else {
        taken->push_back(slots.index[s]);
      }
    }
    // With no open slot the fill pass could change nothing.
    if (!open->empty()) {
      fill_open_slots(q, candidate_matrix, candidates, taken.v.first, taken->size(), open.v.first,
                      open->size(), slots);
    }
  }
}

}  // namespace clib::mesh

/*
 * Builds a two-level tree of bounding boxes over a fixed set of points and passes three-nearest
 * queries to the lane searches. The constructor does all the ordering and boxing once; queries
 * then only read the arrays through a View. Slot, leaf and group numbers follow from each other by
 * division by 8, so no child links are stored.
 */
#include "mesh/boxed_points.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "mesh/boxed_search.h"

namespace clib::mesh {
namespace {

using boxed_search::kGroupSize;
using boxed_search::kInfinity;
using boxed_search::kLeafSize;
// Ordered comparisons with not-a-number are false, so an unused slot cannot pass an at-most test
// on its distance.
constexpr float kUnused = std::numeric_limits<float>::quiet_NaN();

struct Entry {
  SearchPoint point;
  int index;
};

float coordinate(const SearchPoint& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Orders entries[begin, end) into leaves of `fan`: a median split of the longest axis that
// leaves whole leaves on the left.
void split(std::vector<Entry>& entries, std::size_t begin, std::size_t end, std::size_t fan) {
  if (end - begin <= fan) return;
  float lo[3] = {kInfinity, kInfinity, kInfinity}, hi[3] = {-kInfinity, -kInfinity, -kInfinity};
  for (std::size_t i = begin; i < end; ++i) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], coordinate(entries[i].point, a));
      hi[a] = std::max(hi[a], coordinate(entries[i].point, a));
    }
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
  }
  // Rounding up gives at least 2 leaves here, so middle lies strictly inside the range and the
  // recursion ends. With 20 entries and a fan of 8, 3 leaves put middle at 8; the remaining 12
  // split at 16, giving leaves of 8, 8 and 4. Only the last leaf can be partly filled, which the
  // constructor relies on when it takes i / kLeafSize as the leaf.
  const std::size_t leaves = (end - begin + fan - 1) / fan;
  const std::size_t middle = begin + leaves / 2 * fan;
  std::nth_element(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                   entries.begin() + static_cast<std::ptrdiff_t>(middle),
                   entries.begin() + static_cast<std::ptrdiff_t>(end),
                   [axis](const Entry& a, const Entry& b) {
                     return coordinate(a.point, axis) < coordinate(b.point, axis);
                   });
  split(entries, begin, middle, fan);
  split(entries, middle, end, fan);
}

}  // namespace

BoxedPoints::BoxedPoints(const std::vector<SearchPoint>& points)
    : count_(points.size()), points_(points) {
  std::vector<Entry> entries(points.size());
  // The original index travels with each point because split reorders the entries, while points_
  // keeps the caller's order for looking up hints.
  for (std::size_t i = 0; i < points.size(); ++i) entries[i] = {points[i], static_cast<int>(i)};
  split(entries, 0, entries.size(), kLeafSize);

  const std::size_t leaf_count = (entries.size() + kLeafSize - 1) / kLeafSize;
  group_count_ = (leaf_count + kGroupSize - 1) / kGroupSize;
  // Slots are padded to whole groups: 100 points need 13 leaves, so 2 groups, 16 leaves and 128
  // slots.
  const std::size_t leaves = group_count_ * kGroupSize, slots = leaves * kLeafSize;
  xs_.assign(slots, kUnused), ys_.assign(slots, kUnused), zs_.assign(slots, kUnused);
  index_.assign(slots, -1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    xs_[i] = entries[i].point.x, ys_[i] = entries[i].point.y, zs_[i] = entries[i].point.z;
    index_[i] = entries[i].index;
  }
  for (int a = 0; a < 3; ++a) {
    // Inverted infinite bounds make the first point set both sides of a box, and leave padded
    // leaves empty.
    leaves_.lo[a].assign(leaves, kInfinity), leaves_.hi[a].assign(leaves, -kInfinity);
    groups_.lo[a].assign(group_count_, kInfinity), groups_.hi[a].assign(group_count_, -kInfinity);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t leaf = i / kLeafSize, group = leaf / kGroupSize;
    for (int a = 0; a < 3; ++a) {
      const float c = coordinate(entries[i].point, a);
      leaves_.lo[a][leaf] = std::min(leaves_.lo[a][leaf], c);
      leaves_.hi[a][leaf] = std::max(leaves_.hi[a][leaf], c);
      groups_.lo[a][group] = std::min(groups_.lo[a][group], c);
      groups_.hi[a][group] = std::max(groups_.hi[a][group], c);
    }
  }
}

// The pointers borrow this object's vectors, so a View must not outlive it.
BoxedPoints::View BoxedPoints::view() const {
  View v;
  v.count = count_, v.group_count = group_count_;
  v.points = points_.data();
  v.xs = xs_.data(), v.ys = ys_.data(), v.zs = zs_.data(), v.index = index_.data();
  for (int a = 0; a < 3; ++a) {
    v.leaves.lo[a] = leaves_.lo[a].data(), v.leaves.hi[a] = leaves_.hi[a].data();
    v.groups.lo[a] = groups_.lo[a].data(), v.groups.hi[a] = groups_.hi[a].data();
  }
  return v;
}

bool BoxedPoints::three_nearest(const SearchPoint& q, const int* hint, Three& out) const {
  // The one query fills all four lanes, so any lane holds the answer and the first is taken.
  const SearchPoint qs[kLanes] = {q, q, q, q};
  const int* hints[kLanes] = {hint, hint, hint, hint};
  Three found[kLanes];
  bool certain[kLanes];
  three_nearest(qs, hints, found, certain);
  out = found[0];
  return certain[0];
}

void BoxedPoints::three_nearest(const SearchPoint* q, const int* const* hints, Three* out,
                                bool* certain) const {
  boxed_search::search_sse(view(), q, hints, out, certain);
}

void BoxedPoints::three_nearest_wide(const SearchPoint* q, const int* const* hints, Three* out,
                                     bool* certain, Width width) const {
#if defined(__x86_64__) || defined(__i386__)
  if (width == Width::best && boxed_search::avx2_available()) {
    boxed_search::search_avx2(view(), q, hints, out, certain);
    return;
  }
#endif
  (void)width;
  for (std::size_t half = 0; half < kWideLanes; half += kLanes) {
    three_nearest(q + half, hints + half, out + half, certain + half);
  }
}

}  // namespace clib::mesh

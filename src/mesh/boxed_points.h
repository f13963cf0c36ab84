// The three nearest of a few hundred finite points to many queries, answered only when the
// answer is certain.
//
// The points are split (median of the longest axis, as a k-d tree does) into leaves of up to 8,
// and the leaves into groups of up to 8; each leaf and group keeps its bounding box. A query
// measures, in the searches' float arithmetic, the points of every leaf whose box may hold a
// point as near as the current third nearest, and skips the rest. A starting bound (the three
// points found for a nearby query) lets most boxes be skipped from the first. Boxes are
// skipped with a relative margin far above float rounding, so a skipped point is always
// strictly farther than the third nearest.
#pragma once

#include <cstddef>
#include <vector>

#include "mesh/kd_index.h"

namespace clib::mesh {

class BoxedPoints {
 public:
  // The points by index; all of them must be finite.
  explicit BoxedPoints(const std::vector<SearchPoint>& points);

  std::size_t size() const { return count_; }

  struct Three {
    float distance[3];  // sqrt of the float squared distance, as the searches measure it
    int index[3];
  };

  // The three points with the smallest distances to q, when that set is certain: true when
  // at least three points exist, the third smallest distance is strictly below every other
  // point's, and no distance is near 0 (where the searches put 1e-5 in place of 0). Then
  // any k-nearest search with k = 3 over these points in any order keeps exactly these three
  // (with these distances). False leaves `out` unspecified. `hint` (three point indices, or
  // null) only saves work: the points it names start the bound.
  bool three_nearest(const SearchPoint& q, const int* hint, Three& out) const;

  // Four queries at once (nearby ones share most of the work): certain[k] and out[k] as
  // above for q[k] and hints[k].
  static constexpr std::size_t kLanes = 4;
  void three_nearest(const SearchPoint* q, const int* const* hints, Three* out,
                     bool* certain) const;

  // Eight queries at once, the same answers: in one pass of eight lanes where the processor
  // has AVX2 (Width::best), else (and always with Width::portable) as two passes of four.
  static constexpr std::size_t kWideLanes = 8;
  enum class Width { best, portable };
  void three_nearest_wide(const SearchPoint* q, const int* const* hints, Three* out, bool* certain,
                          Width width = Width::best) const;

  // The arrays as the search reads them.
  struct View {
    struct Boxes {
      const float *lo[3], *hi[3];
    };
    std::size_t count, group_count;
    const SearchPoint* points;
    const float *xs, *ys, *zs;
    const int* index;
    Boxes leaves, groups;
  };

 private:
  View view() const;

  // lo and hi per axis of each box; lists padded with empty boxes.
  struct Boxes {
    std::vector<float> lo[3], hi[3];
  };
  std::size_t count_ = 0;
  std::vector<SearchPoint> points_;  // by index
  std::vector<float> xs_, ys_, zs_;  // 8 slots per leaf, unused slots not a number
  std::vector<int> index_;           // point index of each slot, -1 when unused
  Boxes leaves_, groups_;            // group g boxes leaves 8 g .. 8 g + 7
  std::size_t group_count_ = 0;
};

}  // namespace clib::mesh

// A uniform grid over a set of points (polygon centres) that answers, for a query point, the
// point a plain loop over all of them would pick: the nearest one whose offset from the query
// is at most a window on every axis and whose distance is below a gate, the lower index among
// equal distances. Offsets, window tests and distances are the float arithmetic of the plain
// loop (c - p per axis, sqrt(dx*dx + dy*dy + dz*dz)); the grid only chooses which points are
// measured, with margins wide enough that float rounding never hides a point the loop would
// have taken.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace clib::mesh {

class CentreGrid {
 public:
  // points in index order; points with a coordinate that is not finite are kept out (the
  // plain loop can never pick them: their distance is not a number or infinite).
  explicit CentreGrid(const std::vector<std::array<float, 3>>& points);

  // The index the plain loop picks for p, or -1 when no point passes the window and gate.
  // A window that is not a number lets every point through the window test, as in the loop.
  int nearest_in_window(const float p[3], float window, float gate) const;

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    float x, y, z;
    int index;
  };

  // Cell coordinate of x on axis a, clamped to [-limit, limit] so far points stay in range.
  std::int64_t cell_of(int a, double x) const;
  void scan_cell(std::int64_t cx, std::int64_t cy, std::int64_t cz, const float p[3], float window,
                 float& best, int& best_index) const;

  std::vector<Entry> entries_;        // ordered by cell, ascending index within a cell
  std::vector<std::uint32_t> start_;  // first entry of each cell, plus one past the end
  std::array<std::int64_t, 3> dims_{1, 1, 1};
  std::array<double, 3> origin_{0, 0, 0};
  std::array<double, 3> cell_size_{1, 1, 1};
  std::array<double, 3> inverse_size_{0, 0, 0};
  double scale_ = 0;  // largest coordinate magnitude of the box, for rounding margins
};

}  // namespace clib::mesh

#include "mesh/centre_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace clib::mesh {

namespace {

// Cell coordinates of far query points are clamped here; cells of the grid itself are far
// below it, and rings between a clamped coordinate and the grid are never walked one by one.
constexpr std::int64_t kCellLimit = std::int64_t{1} << 40;
// Relative and absolute slack between the float arithmetic of the plain loop and the double
// arithmetic of the grid: a float offset or distance is within a few units in the last place
// of the exact one, and squares of offsets below about 1e-19 lose their value to underflow.
constexpr double kRelativeSlack = 1e-5;
constexpr double kAbsoluteSlack = 1e-20;
// At most this many cells per point (plus a few) whatever the shape of the box.
constexpr double kCellsPerPoint = 2.0;

bool finite(const std::array<float, 3>& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

CentreGrid::CentreGrid(const std::vector<std::array<float, 3>>& points) {
  std::vector<Entry> kept;
  kept.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (finite(points[i])) {
      kept.push_back({points[i][0], points[i][1], points[i][2], static_cast<int>(i)});
    }
  }
  if (kept.empty()) {
    start_.assign(2, 0);
    return;
  }

  std::array<double, 3> low, high;
  for (int a = 0; a < 3; ++a) low[a] = high[a] = (&kept[0].x)[a];
  for (const Entry& e : kept) {
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], static_cast<double>((&e.x)[a]));
      high[a] = std::max(high[a], static_cast<double>((&e.x)[a]));
    }
  }
  std::array<double, 3> extent;
  double volume = 1.0;
  int spread_axes = 0;
  for (int a = 0; a < 3; ++a) {
    extent[a] = high[a] - low[a];
    scale_ = std::max({scale_, std::fabs(low[a]), std::fabs(high[a])});
    if (extent[a] > 0) volume *= extent[a], ++spread_axes;
  }

  // Cells of about equal size over the axes the points spread along, about one point each.
  const double count = static_cast<double>(kept.size());
  const double budget = kCellsPerPoint * count + 8.0;
  double side = spread_axes > 0 ? std::pow(volume / count, 1.0 / spread_axes) : 1.0;
  if (!(side > 0.0) || !std::isfinite(side)) side = *std::max_element(extent.begin(), extent.end());
  if (!(side > 0.0)) side = 1.0;
  for (;;) {
    double cells = 1.0;
    for (int a = 0; a < 3; ++a) {
      double d = extent[a] > 0 ? std::floor(extent[a] / side) + 1.0 : 1.0;
      dims_[a] = static_cast<std::int64_t>(std::min(d, 1048576.0));
      cells *= static_cast<double>(dims_[a]);
    }
    if (cells <= budget) break;
    side *= 1.25;
  }
  for (int a = 0; a < 3; ++a) {
    origin_[a] = low[a];
    cell_size_[a] = extent[a] > 0 ? extent[a] / static_cast<double>(dims_[a]) : 1.0;
    inverse_size_[a] = 1.0 / cell_size_[a];
  }

  // Counting sort by cell; stable, so each cell keeps ascending indices.
  const std::size_t cells = static_cast<std::size_t>(dims_[0] * dims_[1] * dims_[2]);
  std::vector<std::size_t> cell_of_entry(kept.size());
  start_.assign(cells + 1, 0);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Entry& e = kept[i];
    std::int64_t cx = std::clamp<std::int64_t>(cell_of(0, e.x), 0, dims_[0] - 1);
    std::int64_t cy = std::clamp<std::int64_t>(cell_of(1, e.y), 0, dims_[1] - 1);
    std::int64_t cz = std::clamp<std::int64_t>(cell_of(2, e.z), 0, dims_[2] - 1);
    cell_of_entry[i] = static_cast<std::size_t>((cz * dims_[1] + cy) * dims_[0] + cx);
    ++start_[cell_of_entry[i] + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
  entries_.resize(kept.size());
  std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < kept.size(); ++i) entries_[fill[cell_of_entry[i]]++] = kept[i];
}

std::int64_t CentreGrid::cell_of(int a, double x) const {
  double c = std::floor((x - origin_[a]) * inverse_size_[a]);
  if (!(c > -static_cast<double>(kCellLimit))) return -kCellLimit;
  if (!(c < static_cast<double>(kCellLimit))) return kCellLimit;
  return static_cast<std::int64_t>(c);
}

void CentreGrid::scan_cell(std::int64_t cx, std::int64_t cy, std::int64_t cz, const float p[3],
                           float window, float& best, int& best_index) const {
  const std::size_t cell = static_cast<std::size_t>((cz * dims_[1] + cy) * dims_[0] + cx);
  for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
    const Entry& e = entries_[k];
    const float dx = e.x - p[0], dy = e.y - p[1], dz = e.z - p[2];
    if (std::fabs(dx) > window || std::fabs(dy) > window || std::fabs(dz) > window) continue;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (best > d) {
      best = d;
      best_index = e.index;
    } else if (d == best && best_index >= 0 && e.index < best_index) {
      best_index = e.index;
    }
  }
}

int CentreGrid::nearest_in_window(const float p[3], float window, float gate) const {
  if (entries_.empty()) return -1;
  // A query coordinate that is not finite makes every offset or distance infinite or not a
  // number; a negative window rejects every finite offset.
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return -1;
  if (window < 0.0f) return -1;

  double query_scale = scale_;
  for (int a = 0; a < 3; ++a) query_scale = std::max(query_scale, std::fabs(double{p[a]}));
  const double absolute = kAbsoluteSlack + 1e-12 * query_scale;
  // Every point the loop can take lies in this cube around p: within the window on each
  // axis, and within the gate in distance.
  const double reach = std::isnan(window) ? double{gate} : std::min(double{window}, double{gate});
  const double half = reach * (1.0 + kRelativeSlack) + absolute;

  std::array<std::int64_t, 3> lo, hi, centre;
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::max<std::int64_t>(cell_of(a, p[a] - half), 0);
    hi[a] = std::min<std::int64_t>(cell_of(a, p[a] + half), dims_[a] - 1);
    if (lo[a] > hi[a]) return -1;
    centre[a] = cell_of(a, p[a]);
  }

  // Rings of cells at Chebyshev distance k from p's cell, nearest first; before each ring,
  // the gap from p to the cells not yet visited bounds every distance still to come.
  std::int64_t first_ring = 0, last_ring = 0;
  for (int a = 0; a < 3; ++a) {
    std::int64_t below = lo[a] - centre[a], above = centre[a] - hi[a];
    first_ring = std::max({first_ring, below, above});
    last_ring = std::max({last_ring, centre[a] - lo[a], hi[a] - centre[a]});
  }

  float best = gate;
  int best_index = -1;
  for (std::int64_t k = first_ring; k <= last_ring; ++k) {
    if (k > 0) {
      double gap = std::numeric_limits<double>::infinity();
      for (int a = 0; a < 3; ++a) {
        if (centre[a] - k + 1 > lo[a]) {
          gap = std::min(gap, double{p[a]} - (origin_[a] + (centre[a] - k + 1) * cell_size_[a]));
        }
        if (centre[a] + k - 1 < hi[a]) {
          gap = std::min(gap, (origin_[a] + (centre[a] + k) * cell_size_[a]) - double{p[a]});
        }
      }
      if (gap * (1.0 - kRelativeSlack) - absolute > double{best}) break;
    }
    const std::int64_t x0 = std::max(lo[0], centre[0] - k), x1 = std::min(hi[0], centre[0] + k);
    const std::int64_t y0 = std::max(lo[1], centre[1] - k), y1 = std::min(hi[1], centre[1] + k);
    const std::int64_t z0 = std::max(lo[2], centre[2] - k), z1 = std::min(hi[2], centre[2] + k);
    for (std::int64_t x = x0; x <= x1; ++x) {
      const bool x_edge = x == centre[0] - k || x == centre[0] + k;
      for (std::int64_t y = y0; y <= y1; ++y) {
        if (x_edge || y == centre[1] - k || y == centre[1] + k) {
          for (std::int64_t z = z0; z <= z1; ++z) scan_cell(x, y, z, p, window, best, best_index);
        } else {
          const std::int64_t below = centre[2] - k, above = centre[2] + k;
          if (below >= z0 && below <= z1) scan_cell(x, y, below, p, window, best, best_index);
          if (k > 0 && above >= z0 && above <= z1) {
            scan_cell(x, y, above, p, window, best, best_index);
          }
        }
      }
    }
  }
  return best_index;
}

}  // namespace clib::mesh

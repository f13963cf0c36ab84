/*
 * Finds, for a batch of query points, the three nearest points of one spline inside a window
 * around each query. In indexed mode a batch first goes through a wide search over the spline's
 * boxed points; queries left open go one by one to the exhaustive search or to a tree. The
 * exhaustive search also settles ties and tiny distances for the tree. Hints and the last four
 * neighbours are kept per spline between calls, and scratch lists are shared, so one object must
 * not serve two threads at once.
 */
#include "strands/spline_neighbours.h"

#include "mesh/nearest.h"

namespace clib::strands {
namespace {

constexpr float kZeroDistance = 1e-5f;

// Keeps a distance from being 0. This can reverse an order: a squared distance of 0 gives 1e-5,
// while 2.5e-11 gives the smaller 5e-6.
float distance_of(float squared) {
  const float d = std::sqrt(squared);
  return d == 0.0f ? kZeroDistance : d;
}

}  // namespace

SplineNeighbours::SplineNeighbours(const Vec<Vv>& splines, SplineSearch search)
    : splines_(splines), search_(search) {
  if (search_ != SplineSearch::indexed) return;
  const std::size_t count = splines.size();
  boxed_.reserve(count), trees_.resize(count), last_.resize(count);
  reach_.resize(count), hint_.resize(count);
  for (std::size_t s = 0; s < count; ++s) {
    std::vector<mesh::SearchPoint> measured = measured_points(s);
    Reach& reach = reach_[s];
    reach.finite = true;
    for (const mesh::SearchPoint& p : measured) {
      reach.finite = reach.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
      reach.lo = {std::min(reach.lo.x, p.x), std::min(reach.lo.y, p.y), std::min(reach.lo.z, p.z)};
      reach.hi = {std::max(reach.hi.x, p.x), std::max(reach.hi.y, p.y), std::max(reach.hi.z, p.z)};
    }
    // An emptied list is still added below, so that boxed_[s] stays in step with spline s; its
    // size then makes find skip the wide search.
    if (!reach.finite || measured.size() < kNeighbours) measured.clear();
    boxed_.emplace_back(measured);
  }
}

void SplineNeighbours::find(std::size_t s, const Queries& queries, ThreeNearest* out,
                            bool* usable) {
  const std::size_t n = queries.n;
  bool certain[kBatch] = {}, boxed[kBatch] = {};
  if (search_ == SplineSearch::indexed && boxed_[s].size() >= kNeighbours) {
    const Reach& reach = reach_[s];
    // The positions whose window holds the whole spline form a box themselves, so testing the two
    // extreme corners covers the batch. With a window of 1000 and a spline from x = 0 to 10, that
    // box runs from x = -990 to 1000.
    const bool all_inside =
        queries.finite && reach.inside_window(queries.lo) && reach.inside_window(queries.hi);
    const int* hints[kBatch];
    bool inside[kBatch] = {};
    std::size_t lanes = 0;
    for (std::size_t k = 0; k < kBatch; ++k) {
      inside[k] = k < n && (all_inside || reach.inside_window(queries.p[k]));
      lanes += inside[k];
      hints[k] = hint_[s].valid ? hint_[s].index : nullptr;
    }
    if (lanes != 0) {
      // The count n is not passed on, so out needs room for kBatch entries. Lanes outside the
      // window or past n are discarded below.
      boxed_[s].three_nearest_wide(queries.p, hints, out, certain);
      std::size_t last = kBatch;
      for (std::size_t k = 0; k < n; ++k) {
        boxed[k] = inside[k];
        certain[k] = usable[k] = certain[k] && inside[k];
        if (certain[k]) last = k;
      }
      if (last != kBatch) {
        std::copy(out[last].index, out[last].index + kNeighbours, hint_[s].index);
        hint_[s].valid = true;
      }
    }
  }
  // A query the boxed points could not answer (its window holds the spline) has a tie at
  // its third distance or a distance near 0, which only the exhaustive search settles.
  const 卍Vector* q = queries.q;
  for (std::size_t k = 0; k < n; ++k) {
    if (certain[k]) continue;
    // The || binds before the ?:, so a boxed query goes straight to the exhaustive search and the
    // tree serves the rest.
    usable[k] = search_ == SplineSearch::exhaustive || boxed[k] ? find_exhaustive(s, q[k], out[k])
                                                                : find_indexed(s, q[k], out[k]);
    if (usable[k] && search_ == SplineSearch::indexed) {
      std::copy(out[k].index, out[k].index + kNeighbours, hint_[s].index);
      hint_[s].valid = true;
    }
  }
}

std::vector<mesh::SearchPoint> SplineNeighbours::measured_points(std::size_t s) const {
  const Vv& points = splines_.first[s];
  std::vector<mesh::SearchPoint> measured(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    measured[i] = {points.first[i].x, points.first[i].y, points.first[i].z};
  }
  return measured;
}

bool SplineNeighbours::find_exhaustive(std::size_t s, const 卍Vector& q, ThreeNearest& out) {
  const int found = mesh::nearest_k_excluding(kNeighbours, kWindow, q, nullptr, splines_.first[s],
                                              excluded_.v, distances_.v, indices_.v);
  if (distances_->size() != kNeighbours || indices_->size() != kNeighbours) return false;
  for (int slot = 0; slot < kNeighbours; ++slot) {
    out.distance[slot] = distances_.v.first[slot];
    out.index[slot] = indices_.v.first[slot];
  }
  return found == 1;
}

bool SplineNeighbours::find_indexed(std::size_t s, const 卍Vector& q, ThreeNearest& out) {
  // Built at the first query that needs it, as many splines may be served by the boxed points
  // alone.
  if (!trees_[s]) trees_[s].emplace(measured_points(s));
  const mesh::KdIndex& index = *trees_[s];
  const mesh::SearchPoint p{q.x, q.y, q.z};
  // The four found for the previous face bound the four nearest of this one.
  float limit = INFINITY;
  std::vector<int>& previous = last_[s];
  if (previous.size() == kNeighbours + 1) {
    limit = 0.0f;
    for (int i : previous) {
      const mesh::SearchPoint& c = index.at(static_cast<std::size_t>(i));
      const float dx = c.x - p.x, dy = c.y - p.y, dz = c.z - p.z;
      // A point outside this query's window is no candidate, so it cannot support a bound and the
      // search runs unlimited. Written as a negation so that a NaN difference also ends here.
      if (!(std::fabs(dx) <= kWindow && std::fabs(dy) <= kWindow && std::fabs(dz) <= kWindow)) {
        limit = INFINITY;
        break;
      }
      limit = std::fmax(limit, dx * dx + dy * dy + dz * dz);
    }
  }
  // The extra, fourth neighbour is there to reveal a tie for third place.
  mesh::KdIndex::Neighbour nearest[kNeighbours + 1];
  const std::size_t found = index.nearest_in_window(p, kWindow, kNeighbours + 1, nearest, limit);
  previous.clear();
  if (found == kNeighbours + 1) {
    for (const auto& n : nearest) previous.push_back(n.index);
  }
  if (found < kNeighbours) return false;
  // Compares the rounded roots, not the squares, because different squares can share a root: 1 and
  // the next float above it both give 1.
  const bool settled = found == kNeighbours || distance_of(nearest[kNeighbours - 1].squared) <
                                                   distance_of(nearest[kNeighbours].squared);
  // Distances at the 1e-5 floor no longer follow the squared distances.
  const bool floored = nearest[0].squared < kZeroDistance * kZeroDistance * 4.0f;
  if (!settled || floored) return find_exhaustive(s, q, out);
  for (int slot = 0; slot < kNeighbours; ++slot) {
    out.distance[slot] = distance_of(nearest[slot].squared);
    out.index[slot] = nearest[slot].index;
  }
  return true;
}

}  // namespace clib::strands

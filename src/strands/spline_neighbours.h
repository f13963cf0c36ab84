// The three nearest points of each spline of a curve to face centres, as the single-query
// k-nearest search with k = 3 and a window of 1000 finds them, asked for a batch of nearby
// centres at a time. The indexed search measures a few boxes of points of each spline (or a
// k-d tree of it where the window cuts the spline); the exhaustive search measures every
// point of the spline for every centre. Both give the same answers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "math/container.h"
#include "math/vector.h"
#include "mesh/boxed_points.h"
#include "mesh/kd_index.h"

namespace clib::strands {

// How the three nearest points of a spline to a face centre are found; both give the same
// answers.
enum class SplineSearch { indexed, exhaustive };

constexpr int kNeighbours = 3;      // points found per spline
constexpr float kWindow = 1000.0f;  // on each axis, around the centre

using ThreeNearest = mesh::BoxedPoints::Three;

// The three nearest points of each spline to a query, as the single-query k-nearest search
// finds them: the first three points inside the window fill the slots, then a nearer point
// replaces the farthest slot. Which three points remain is all the face frames use (their
// indices and distances, not their slots), and with no tie between the third and fourth
// nearest distances they are simply the three nearest.
//
// The indexed search asks, for a spline that lies wholly inside the window around the query,
// the spline's boxed points (the points found for the face searched before start the bound);
// when that answer is not certain (a tie at the third distance, a distance near 0) the
// exhaustive search itself settles it. Where the window cuts the spline, a k-d tree of the
// spline that applies the window answers, and ties there go to the exhaustive search too.
class SplineNeighbours {
 public:
  SplineNeighbours(const Vec<Vv>& splines, SplineSearch search);

  static constexpr std::size_t kBatch = mesh::BoxedPoints::kWideLanes;

  // Up to kBatch nearby queries, asked of every spline in turn.
  struct Queries {
    const 卍Vector* q;
    std::size_t n;
    mesh::SearchPoint p[kBatch];  // lanes past n repeat the last query
    mesh::SearchPoint lo, hi;     // the box of the n queries
    bool finite;

    Queries(const 卍Vector* queries, std::size_t count) : q(queries), n(count) {
      finite = true;
      lo = hi = {q[0].x, q[0].y, q[0].z};
      for (std::size_t k = 0; k < kBatch; ++k) {
        const 卍Vector& c = q[std::min(k, n - 1)];
        p[k] = {c.x, c.y, c.z};
        finite = finite && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
      }
    }
  };

  // The three nearest of spline s to each query: usable[k] as the single-query search's
  // result for q[k], out[k] its three points.
  void find(std::size_t s, const Queries& queries, ThreeNearest* out, bool* usable);

 private:
  // Where a spline's points lie: with every point finite, the window around a query holds
  // all of them when it holds the corners of their box (the float difference on an axis is
  // monotone in the coordinate). For the same reason the windows of finite queries all hold
  // them when the windows around the corners of the queries' box do.
  struct Reach {
    mesh::SearchPoint lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    bool finite = false;

    bool inside_window(const mesh::SearchPoint& q) const {
      return std::fabs(lo.x - q.x) <= kWindow && std::fabs(hi.x - q.x) <= kWindow &&
             std::fabs(lo.y - q.y) <= kWindow && std::fabs(hi.y - q.y) <= kWindow &&
             std::fabs(lo.z - q.z) <= kWindow && std::fabs(hi.z - q.z) <= kWindow;
    }
  };
  struct Hint {
    int index[kNeighbours];
    bool valid = false;
  };

  std::vector<mesh::SearchPoint> measured_points(std::size_t s) const;
  bool find_exhaustive(std::size_t s, const 卍Vector& q, ThreeNearest& out);
  bool find_indexed(std::size_t s, const 卍Vector& q, ThreeNearest& out);

  const Vec<Vv>& splines_;
  SplineSearch search_;
  std::vector<mesh::BoxedPoints> boxed_;
  std::vector<Reach> reach_;
  std::vector<Hint> hint_;  // the points found for the last face answered
  std::vector<std::optional<mesh::KdIndex>> trees_;
  std::vector<std::vector<int>> last_;
  ScopedVec<float> distances_;
  ScopedVec<int> indices_, excluded_;
};

}  // namespace clib::strands

#include "strands/face_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "math/axes.h"
#include "math/matrix.h"
#include "mesh/boxed_points.h"
#include "mesh/kd_index.h"
#include "mesh/mesh.h"
#include "mesh/nearest.h"
#include "mesh/weights.h"
#include "printers/printers.h"
#include "strands/curve_walk.h"
#include "strands/face_collection.h"
#include "strands/path_lengths.h"
#include "text/plain_format.h"

namespace clib::strands {
namespace {

constexpr int kNeighbours = 3;
constexpr float kWindow = 1000.0f;
constexpr int kMostCorners = 20;
constexpr int kWeightPower = 2;
constexpr std::size_t kDebugFaceIndex = 224;
constexpr float kZeroDistance = 1e-5f;
// Faces whose searches are made together: the stored results of a run (512K entries, about
// 9 MB) are bounded, so runs hold fewer faces when there are many splines (at least a batch).
constexpr std::size_t kResultsPerRun = std::size_t{1} << 19;

using ThreeNearest = mesh::BoxedPoints::Three;

float distance_of(float squared) {
  const float d = std::sqrt(squared);
  return d == 0.0f ? kZeroDistance : d;
}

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
  SplineNeighbours(const Vec<Vv>& splines, SplineSearch search)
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
        reach.finite =
            reach.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        reach.lo = {std::min(reach.lo.x, p.x), std::min(reach.lo.y, p.y),
                    std::min(reach.lo.z, p.z)};
        reach.hi = {std::max(reach.hi.x, p.x), std::max(reach.hi.y, p.y),
                    std::max(reach.hi.z, p.z)};
      }
      if (!reach.finite || measured.size() < kNeighbours) measured.clear();
      boxed_.emplace_back(measured);
    }
  }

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
  void find(std::size_t s, const Queries& queries, ThreeNearest* out, bool* usable) {
    const std::size_t n = queries.n;
    bool certain[kBatch] = {}, boxed[kBatch] = {};
    if (search_ == SplineSearch::indexed && boxed_[s].size() >= kNeighbours) {
      const Reach& reach = reach_[s];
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
      usable[k] = search_ == SplineSearch::exhaustive || boxed[k] ? find_exhaustive(s, q[k], out[k])
                                                                  : find_indexed(s, q[k], out[k]);
      if (usable[k] && search_ == SplineSearch::indexed) {
        std::copy(out[k].index, out[k].index + kNeighbours, hint_[s].index);
        hint_[s].valid = true;
      }
    }
  }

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

  std::vector<mesh::SearchPoint> measured_points(std::size_t s) const {
    const Vv& points = splines_.first[s];
    std::vector<mesh::SearchPoint> measured(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      measured[i] = {points.first[i].x, points.first[i].y, points.first[i].z};
    }
    return measured;
  }

  bool find_exhaustive(std::size_t s, const 卍Vector& q, ThreeNearest& out) {
    const int found = mesh::nearest_k_excluding(kNeighbours, kWindow, q, nullptr, splines_.first[s],
                                                excluded_.v, distances_.v, indices_.v);
    if (distances_->size() != kNeighbours || indices_->size() != kNeighbours) return false;
    for (int slot = 0; slot < kNeighbours; ++slot) {
      out.distance[slot] = distances_.v.first[slot];
      out.index[slot] = indices_.v.first[slot];
    }
    return found == 1;
  }

  bool find_indexed(std::size_t s, const 卍Vector& q, ThreeNearest& out) {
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
        if (!(std::fabs(dx) <= kWindow && std::fabs(dy) <= kWindow && std::fabs(dz) <= kWindow)) {
          limit = INFINITY;
          break;
        }
        limit = std::fmax(limit, dx * dx + dy * dy + dz * dz);
      }
    }
    mesh::KdIndex::Neighbour nearest[kNeighbours + 1];
    const std::size_t found = index.nearest_in_window(p, kWindow, kNeighbours + 1, nearest, limit);
    previous.clear();
    if (found == kNeighbours + 1) {
      for (const auto& n : nearest) previous.push_back(n.index);
    }
    if (found < kNeighbours) return false;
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

constexpr const char* kPointLabel = "V样条序Vv点位[i样条ξ][i]";
constexpr const char* kDifferenceFormat =
    "(V样条序Vv点位[i样条ξ][i]-v元素位thisΠ)  length  =    %f    %f     %f     %f  \n";

// Face 224's two lines per spline point: each point as the vector printer prints it, then
// its difference from the centre and the length of that. Labels are the library's own text:
// printed in the console's code page like its messages. The literal form goes through the
// printer and printf line by line; the quick form writes the same bytes, formatted without
// printf, a block at a time.
class PointDiagnostics {
 public:
  explicit PointDiagnostics(bool quick)
      : label_(console::literal(kPointLabel)),
        vector_(console::literal(printers::kVectorFormat)),
        difference_(console::literal(kDifferenceFormat)),
        quick_(quick && vector_.usable() && difference_.usable()) {}

  void print(const Vv& points, const 卍Vector& centre) const {
    if (!quick_) {
      for (const 卍Vector& p : points) {
        ΔΔ打印vLIB(label_.c_str(), p);
        const 卍Vector d = p - centre;
        console::print(kDifferenceFormat, static_cast<double>(d.x), static_cast<double>(d.y),
                       static_cast<double>(d.z), static_cast<double>(d.length()));
      }
      return;
    }
    std::string text;
    for (const 卍Vector& p : points) {
      vector_.append(text, {label_.c_str(), static_cast<double>(p.x), static_cast<double>(p.y),
                            static_cast<double>(p.z)});
      const 卍Vector d = p - centre;
      difference_.append(text, {static_cast<double>(d.x), static_cast<double>(d.y),
                                static_cast<double>(d.z), static_cast<double>(d.length())});
      if (text.size() >= kBlock) console::write_out(text, false), text.clear();
    }
    console::write_out(text, false);
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  const std::string& label_;
  text::PlainFormat vector_, difference_;
  bool quick_;
};

// Hi, Mid and Lo: the slots of the highest and lowest point index, and the first slot whose
// index is neither. False when there is no such slot.
bool order_slots(const ThreeNearest& n, int& hi, int& mid, int& lo) {
  hi = 0, lo = 0;
  for (int slot = 1; slot < kNeighbours; ++slot) {
    if (n.index[slot] > n.index[hi]) hi = slot;
    if (n.index[slot] < n.index[lo]) lo = slot;
  }
  mid = 0;
  while (mid < kNeighbours && (n.index[mid] == n.index[hi] || n.index[mid] == n.index[lo])) ++mid;
  return mid < kNeighbours;
}

enum PartState : unsigned char { kNotFound, kUnordered, kMeasured };

constexpr std::size_t kBatch = SplineNeighbours::kBatch;

// One spline's parts for the faces of a batch, lane k for face k.
struct BatchParts {
  float distance[kBatch];
  float direction[3][kBatch];
  PartState state[kBatch];
};

// The strand directions E / n of the faces of a batch from the parts of all splines, each
// lane one face's sums in spline order over the splines measured for it (the float operations
// of the inverse-square weights of the distances and of E += direction_j * W_j, done for the
// faces side by side): strand[.][k], and in chosen[k] the number n of splines measured.
struct BatchStrands {
  float strand[3][kBatch];
  int chosen[kBatch];
};

void weigh_batch(const BatchParts* parts, std::size_t spline_count, BatchStrands& out) {
  float sum[kBatch] = {}, total[kBatch] = {}, e[3][kBatch] = {};
  int chosen[kBatch] = {};
  for (std::size_t s = 0; s < spline_count; ++s) {
    const BatchParts& p = parts[s];
    for (std::size_t k = 0; k < kBatch; ++k) {
      const bool measured = p.state[k] == kMeasured;
      sum[k] = measured ? sum[k] + p.distance[k] : sum[k];
      chosen[k] += measured;
    }
  }
  // Lanes of splines not measured for their face take 1s (no division by 0 there).
  const auto raised = [&](const BatchParts& p, std::size_t k, bool measured) {
    const float base = 1.0f / ((measured ? p.distance[k] : 1.0f) / (measured ? sum[k] : 1.0f));
    static_assert(kWeightPower == 2);
    return 1.0f * (base * base);  // raised to the power by repeated squaring
  };
  for (std::size_t s = 0; s < spline_count; ++s) {
    const BatchParts& p = parts[s];
    for (std::size_t k = 0; k < kBatch; ++k) {
      const bool measured = p.state[k] == kMeasured;
      total[k] = measured ? total[k] + raised(p, k, measured) : total[k];
    }
  }
  for (std::size_t s = 0; s < spline_count; ++s) {
    const BatchParts& p = parts[s];
    for (std::size_t k = 0; k < kBatch; ++k) {
      const bool measured = p.state[k] == kMeasured;
      const float w = raised(p, k, measured) / (measured ? total[k] : 1.0f);
      for (int a = 0; a < 3; ++a) {
        e[a][k] = measured ? e[a][k] + p.direction[a][k] * w : e[a][k];
      }
    }
  }
  for (std::size_t k = 0; k < kBatch; ++k) {
    out.chosen[k] = chosen[k];
    for (int a = 0; a < 3; ++a) out.strand[a][k] = chosen[k] != 0 ? e[a][k] / chosen[k] : 0.0f;
  }
}

// What one spline gives the faces of a batch, from their three nearest points: the strand
// direction (the two segments through the three, both pointing towards the spline's first
// point, weighted by their distances) and the mean distance of the three. First the three
// are put in order (Hi, Mid, Lo) lane by lane, then the lanes are measured side by side.
struct BatchThree {
  float distance[3][kBatch];  // of Hi, Mid, Lo
  float point[3][3][kBatch];  // Hi, Mid, Lo by axis
};

PartState order_three(const Vv& points, const ThreeNearest& n, std::size_t k, BatchThree& out) {
  int slots[3];  // Hi, Mid, Lo
  if (!order_slots(n, slots[0], slots[1], slots[2])) return kUnordered;
  for (int r = 0; r < 3; ++r) {
    const 卍Vector& p = points.first[n.index[slots[r]]];
    out.distance[r][k] = n.distance[slots[r]];
    out.point[r][0][k] = p.x, out.point[r][1][k] = p.y, out.point[r][2][k] = p.z;
  }
  return kMeasured;
}

// The float operations of one pair in every lane: segment lengths and mean distance through
// double as written, the inverse-square weights of the two segments (their sum, 1 / (length /
// sum) squared, each divided by the sum of those) and the weighted direction.
void measure_batch(const BatchThree& in, BatchParts& out) {
  for (std::size_t k = 0; k < kBatch; ++k) {
    const float d_hi = in.distance[0][k], d_mid = in.distance[1][k], d_lo = in.distance[2][k];
    const float first = static_cast<float>((d_hi + d_mid) / 2.0);
    const float second = static_cast<float>((d_mid + d_lo) / 2.0);
    const float sum = 0.0f + first + second;
    const float base_first = 1.0f / (first / sum), base_second = 1.0f / (second / sum);
    static_assert(kWeightPower == 2);  // raised by repeated squaring
    const float raised_first = 1.0f * (base_first * base_first);
    const float raised_second = 1.0f * (base_second * base_second);
    const float total = 0.0f + raised_first + raised_second;
    const float w_first = raised_first / total, w_second = raised_second / total;
    for (int a = 0; a < 3; ++a) {
      const float hi = in.point[0][a][k], mid = in.point[1][a][k], lo = in.point[2][a][k];
      out.direction[a][k] = (mid - hi) * w_first + (lo - mid) * w_second;
    }
    out.distance[k] = static_cast<float>((d_hi + d_mid + d_lo) / 3.0);
  }
}

void print_strand_order(const ThreeNearest& n, std::size_t s) {
  int hi, mid, lo;
  order_slots(n, hi, mid, lo);
  console::print(
      "i样条ξ= %d  i点ξ前 %d   i点ξ中 %d  i点ξ后 %d     f距离前 %f  f距离中 %f   f距离后 %f   \n",
      static_cast<int>(s), n.index[hi], n.index[mid], n.index[lo],
      static_cast<double>(n.distance[hi]), static_cast<double>(n.distance[mid]),
      static_cast<double>(n.distance[lo]));
}

bool finite_axes(const m& frame) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (!std::isfinite(frame.v[r][c])) return false;
    }
  }
  return true;
}

// The positions 0 .. count - 1 of the centres in Z order: each centre's place in their box
// (one scale for all axes), 10 bits per axis, bits interleaved (ties, and coordinates that are
// not finite, by position).
void z_order(const 卍Vector* centres, std::size_t count, std::vector<std::size_t>& order) {
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (std::size_t i = 0; i < count; ++i) {
    const float c[3] = {centres[i].x, centres[i].y, centres[i].z};
    for (int a = 0; a < 3; ++a) {
      if (!std::isfinite(c[a])) continue;
      lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
    }
  }
  const auto spread = [](std::uint32_t v) {  // bit b to bit 3 b
    std::uint32_t x = v & 0x3ffu;
    x = (x | (x << 16)) & 0x030000ffu;
    x = (x | (x << 8)) & 0x0300f00fu;
    x = (x | (x << 4)) & 0x030c30c3u;
    return (x | (x << 2)) & 0x09249249u;
  };
  double span = 0.0;  // one scale for every axis
  for (int a = 0; a < 3; ++a) span = std::max(span, static_cast<double>(hi[a]) - lo[a]);
  std::vector<std::pair<std::uint32_t, std::size_t>> keyed(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float c[3] = {centres[i].x, centres[i].y, centres[i].z};
    std::uint32_t key = 0;
    for (int a = 0; a < 3; ++a) {
      const double t = span > 0 && std::isfinite(span) && std::isfinite(c[a])
                           ? (c[a] - lo[a]) / span * 1023.0
                           : 0.0;
      key |= spread(static_cast<std::uint32_t>(std::clamp(t, 0.0, 1023.0))) << a;
    }
    keyed[i] = {key, i};
  }
  std::sort(keyed.begin(), keyed.end());
  order.resize(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = keyed[i].second;
}

}  // namespace

bool place_template_on_faces(const Object* base, const Object* template_object, float scale,
                             const Object* curve, int key_index, const FaceFrameArrays& out,
                             SplineSearch search) {
  const Mesh* base_mesh = mesh::of(base);
  const Mesh* shape = mesh::of(template_object);

  ScopedVec<float> lengths;
  const float mean_length = face_chain_lengths(base, base_mesh->totpoly, key_index, lengths.v);
  Vv& centres = face_centre_list.v;
  Vv& normals = face_normal_list.v;
  if (!collect_face_centres_normals(base, false, true, key_index, centres, normals)) return false;
  ScopedVec<Vv> splines;
  if (!spline_world_points(curve, splines.v)) throw std::bad_alloc();
  SplineNeighbours neighbours(splines.v, search);
  const PointDiagnostics point_diagnostics(search == SplineSearch::indexed);

  const m3 shape_axes = m3::from_f44(template_object->obmat);
  const std::int64_t shape_vertices = shape->totvert;
  std::int64_t placed = 0;
  // The searches of a run of faces are made spline by spline, so that each spline's points
  // stay in the cache while they serve consecutive (and so nearby) faces, a batch of faces at
  // a time; the faces then use them in face order. The results are stored by batch, then
  // spline, then face: a batch's searches write one piece, its faces read one piece.
  const std::size_t spline_count = splines->size();
  const std::size_t batches_per_run =
      std::clamp<std::size_t>(kResultsPerRun / kBatch / std::max<std::size_t>(spline_count, 1), 1,
                              std::max<std::size_t>((centres.size() + kBatch - 1) / kBatch, 1));
  const std::size_t faces_per_run = batches_per_run * kBatch;
  std::vector<BatchParts> parts(batches_per_run * spline_count);
  std::vector<BatchThree> ordered_three(batches_per_run);  // one spline's, for a run
  std::vector<BatchStrands> strands(batches_per_run);
  // The faces of a run are searched in an order that keeps each batch's faces close together:
  // their centres along a Z-order curve. search_order[i] is the face searched i-th,
  // searched_at[f - first face of the run] where face f was searched.
  std::vector<std::size_t> search_order, searched_at;
  std::vector<卍Vector> searched_centres;
  std::vector<SplineNeighbours::Queries> queries;  // the run's, by batch
  queries.reserve(batches_per_run);
  std::vector<ThreeNearest> debug_nearest(spline_count);  // face 224's, for its diagnostics
  for (std::size_t f = 0; f < centres.size(); ++f) {
    const std::size_t slot = f % faces_per_run;
    if (slot == 0) {
      const std::size_t run = std::min(faces_per_run, centres.size() - f);
      z_order(centres.first + f, run, search_order);
      searched_at.resize(run), searched_centres.resize(run);
      for (std::size_t i = 0; i < run; ++i) {
        searched_at[search_order[i]] = i;
        searched_centres[i] = centres.first[f + search_order[i]];
      }
      queries.clear();
      for (std::size_t g = 0; g < run; g += kBatch) {
        queries.emplace_back(searched_centres.data() + g, std::min(kBatch, run - g));
      }
      for (std::size_t s = 0; s < spline_count; ++s) {
        const Vv& points = splines.v.first[s];
        for (std::size_t g = 0; g < run; g += kBatch) {
          const std::size_t n = std::min(kBatch, run - g);
          ThreeNearest three[kBatch];
          bool usable[kBatch] = {};
          neighbours.find(s, queries[g / kBatch], three, usable);
          BatchParts& batch = parts[g / kBatch * spline_count + s];
          BatchThree& ordered = ordered_three[g / kBatch];
          for (std::size_t k = 0; k < kBatch; ++k) {
            batch.state[k] =
                k < n && usable[k] ? order_three(points, three[k], k, ordered) : kNotFound;
            if (k < n && f + search_order[g + k] == kDebugFaceIndex) debug_nearest[s] = three[k];
          }
        }
        // Measured once the whole run is ordered (its stores long done).
        for (std::size_t g = 0; g < run; g += kBatch) {
          BatchThree in = ordered_three[g / kBatch];
          BatchParts& batch = parts[g / kBatch * spline_count + s];
          for (std::size_t k = 0; k < kBatch; ++k) {
            if (batch.state[k] == kMeasured) continue;
            for (int r = 0; r < 3; ++r) {  // lanes not measured get 1s: no division by 0
              in.distance[r][k] = 1.0f;
              for (int a = 0; a < 3; ++a) in.point[r][a][k] = 1.0f;
            }
          }
          BatchParts measured;
          measure_batch(in, measured);
          std::copy(measured.distance, measured.distance + kBatch, batch.distance);
          for (int a = 0; a < 3; ++a) {
            std::copy(measured.direction[a], measured.direction[a] + kBatch, batch.direction[a]);
          }
        }
      }
      for (std::size_t g = 0; g < run; g += kBatch) {
        weigh_batch(parts.data() + g / kBatch * spline_count, spline_count, strands[g / kBatch]);
      }
    }
    const std::size_t at = searched_at[slot];
    const std::size_t lane = at % kBatch;
    const BatchParts* batch = parts.data() + at / kBatch * spline_count;
    const BatchStrands& strand_of_batch = strands[at / kBatch];
    const 卍Vector centre = centres.first[f];
    const 卍Vector normal = normals.first[f];
    const bool debug = f == kDebugFaceIndex;
    if (debug) ΔΔ打印vLIB(console::literal("v元素位thisΠ").c_str(), centre);
    const int chosen = strand_of_batch.chosen[lane];
    if (debug || chosen != static_cast<int>(spline_count)) {
      for (std::size_t s = 0; s < spline_count; ++s) {
        if (debug) point_diagnostics.print(splines.v.first[s], centre);
        const PartState state = batch[s].state[lane];
        if (state == kNotFound) {
          console::narrow_line("这  样条  找不到 %d", static_cast<int>(s));
          continue;
        }
        if (state == kUnordered) throw std::bad_alloc();
        if (debug) print_strand_order(debug_nearest[s], s);
      }
    }

    m frame;
    bool usable = chosen != 0;
    if (usable) {
      卍Vector strand(strand_of_batch.strand[0][lane], strand_of_batch.strand[1][lane],
                      strand_of_batch.strand[2][lane]);
      卍Vector x_axis, z_axis = normal.unit_or_zero();
      frame = frame_from_axes(x_axis, strand, z_axis, centre, "");
      usable = finite_axes(frame);
      if (usable) {
        const float size = lengths.v[f] / mean_length;
        if (mean_length != 0.0f && std::isfinite(size)) frame.scale(size);
        strand.copy_to(out.directions + 3 * f);
        normal.copy_to(out.normals + 3 * f);
      }
    }
    if (!usable) {
      console::print("此面样条数等于0   -------\n");
      continue;
    }

    const std::int64_t block = shape_vertices * static_cast<std::int64_t>(f);
    for (int k = 0; k < shape->totpoly; ++k) {
      const MPoly& polygon = shape->mpoly[k];
      if (polygon.totloop > kMostCorners) {
        console::narrow_line("!!!!i环数总>20 = %d", polygon.totloop);
        return false;
      }
      for (int l = 0; l < polygon.totloop; ++l) {
        const int v = mesh::corner_vertex(shape, polygon, l);
        const 卍Vector q = (shape_axes * 卍Vector(shape->mvert[v].co)) * scale;
        const std::int64_t at = block + v;
        transform_point(frame.v, q).copy_to(out.vertices + 3 * at);
        out.polygons[kMostCorners * placed + l] = static_cast<int>(at);
      }
      ++placed;
    }
    console::print("-------------------------------------------------->>>>    \n");
  }
  return true;
}

}  // namespace clib::strands

extern "C" {

CLIB_EXPORT bool bΔΔ收集面法Γ样条矩阵(void* /*unused*/, const Object* base,
                                      const Object* template_object, float scale,
                                      const Object* curve, float /*unused_value*/,
                                      float /*ignored_window*/, int key_index, float* vertices,
                                      int* polygons, float* directions, float* normals) {
  const char* export_name = __func__;
  return clib::guarded(export_name, false, [&] {
    if (!clib::all_present(export_name, {{base, "base object"},
                                         {template_object, "template object"},
                                         {curve, "curve object"},
                                         {vertices, "vertices"},
                                         {polygons, "polygons"},
                                         {directions, "directions"},
                                         {normals, "normals"}})) {
      return false;
    }
    constexpr unsigned kRead = clib::host::kVertexArray | clib::host::kSoundPolygons;
    if (clib::host::checked_mesh(export_name, base, "base object", kRead) == nullptr ||
        clib::host::checked_mesh(export_name, template_object, "template object", kRead) ==
            nullptr ||
        clib::host::checked_curve(export_name, curve, "curve object") == nullptr) {
      return false;
    }
    return clib::strands::place_template_on_faces(base, template_object, scale, curve, key_index,
                                                  {vertices, polygons, directions, normals});
  });
}
}

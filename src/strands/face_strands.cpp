#include "strands/face_strands.h"

#include <algorithm>

#include "strands/z_order.h"

namespace clib::strands {
namespace {

// The stored results of a run (64K entries, about 1.1 MB) are bounded, so runs hold fewer faces
// when there are many splines (at least a batch). Longer runs gain nothing: their results no
// longer stay in the cache between the searches that write them and the weighing that reads
// them, and a heap that maps large blocks afresh at each call makes every page of them a fault.
constexpr std::size_t kResultsPerRun = std::size_t{1} << 16;

std::size_t faces_per_run(std::size_t spline_count, std::size_t face_count) {
  const std::size_t batches_per_run =
      std::clamp<std::size_t>(kResultsPerRun / kBatch / std::max<std::size_t>(spline_count, 1), 1,
                              std::max<std::size_t>((face_count + kBatch - 1) / kBatch, 1));
  return batches_per_run * kBatch;
}

}  // namespace

FaceStrands::FaceStrands(const Vec<Vv>& splines, const Vv& centres, SplineSearch search,
                         std::size_t kept_face)
    : splines_(splines),
      centres_(centres),
      kept_face_(kept_face),
      spline_count_(splines.size()),
      faces_per_run_(faces_per_run(spline_count_, centres.size())),
      neighbours_(splines, search),
      parts_(faces_per_run_ / kBatch * spline_count_),
      ordered_three_(faces_per_run_ / kBatch),
      strands_(faces_per_run_ / kBatch),
      kept_(spline_count_) {
  queries_.reserve(faces_per_run_ / kBatch);
}

FaceStrands::Face FaceStrands::face(std::size_t f) {
  const std::size_t slot = f % faces_per_run_;
  if (slot == 0) {
    const std::size_t run = std::min(faces_per_run_, centres_.size() - f);
    order_run(f, run);
    for (std::size_t s = 0; s < spline_count_; ++s) {
      search_spline(f, run, s);
      measure_spline(run, s);  // once the whole run is ordered (its stores long done)
    }
    weigh_run(run);
  }
  const std::size_t at = searched_at_[slot];
  return {parts_.data() + at / kBatch * spline_count_, &strands_[at / kBatch], at % kBatch};
}

// The run's faces in Z order of their centres, in batches of queries.
void FaceStrands::order_run(std::size_t first, std::size_t run) {
  z_order(centres_.first + first, run, search_order_);
  searched_at_.resize(run), searched_centres_.resize(run);
  for (std::size_t i = 0; i < run; ++i) {
    searched_at_[search_order_[i]] = i;
    searched_centres_[i] = centres_.first[first + search_order_[i]];
  }
  queries_.clear();
  for (std::size_t g = 0; g < run; g += kBatch) {
    queries_.emplace_back(searched_centres_.data() + g, std::min(kBatch, run - g));
  }
}

// Spline s's three nearest points to each face of the run, in strand order.
void FaceStrands::search_spline(std::size_t first, std::size_t run, std::size_t s) {
  const Vv& points = splines_.first[s];
  for (std::size_t g = 0; g < run; g += kBatch) {
    const std::size_t n = std::min(kBatch, run - g);
    ThreeNearest three[kBatch];
    bool usable[kBatch] = {};
    neighbours_.find(s, queries_[g / kBatch], three, usable);
    BatchParts& batch = parts_[g / kBatch * spline_count_ + s];
    BatchThree& ordered = ordered_three_[g / kBatch];
    for (std::size_t k = 0; k < kBatch; ++k) {
      batch.state[k] = k < n && usable[k] ? order_three(points, three[k], k, ordered) : kNotFound;
      if (k < n && first + search_order_[g + k] == kept_face_) kept_[s] = three[k];
    }
  }
}

// Spline s's direction and mean distance for each face of the run.
void FaceStrands::measure_spline(std::size_t run, std::size_t s) {
  for (std::size_t g = 0; g < run; g += kBatch) {
    BatchThree in = ordered_three_[g / kBatch];
    BatchParts& batch = parts_[g / kBatch * spline_count_ + s];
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

// Every face's strand direction from the parts of all splines.
void FaceStrands::weigh_run(std::size_t run) {
  for (std::size_t g = 0; g < run; g += kBatch) {
    weigh_batch(parts_.data() + g / kBatch * spline_count_, spline_count_, strands_[g / kBatch]);
  }
}

}  // namespace clib::strands

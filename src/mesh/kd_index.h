// A k-d tree over candidate points and the k-slot selection of the nearest searches run on it.
//
// The selection step of the searches (fill the empty slots in order, then replace the farthest
// slot, the last of equal farthest, by a nearer candidate) depends on the order in which
// candidates arrive, so the indexed search still takes candidates in index order. It only
// skips candidates that cannot change a slot any more: once the slots are full, a candidate
// enters only when its distance is below the current farthest slot distance, and that
// distance never grows. The tree finds the candidates inside that bound; they are taken in
// index order together with every candidate that came before, so slots, their order and
// their distances are those of the exhaustive search, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace clib::mesh {

struct SearchPoint {
  float x, y, z;
};

class KdIndex {
 public:
  // One tree over all candidates, or one tree per block of consecutive indices: [0, 256),
  // [256, 512), [512, 1024)... doubling, for searches that take candidates in index order.
  enum class Blocks { single, doubling };

  // The candidates as they are measured (already carried by their matrix), by index.
  explicit KdIndex(std::vector<SearchPoint> points, Blocks blocks = Blocks::single);

  std::size_t size() const { return points_.size(); }
  const SearchPoint& at(std::size_t index) const { return points_[index]; }

  struct Block {
    std::size_t begin, end;  // candidate indices
    int root;                // -1 when the block has no finite candidate
  };
  const std::vector<Block>& blocks() const { return blocks_; }

  // Appends to out, in no particular order, the index of every candidate of the block with a
  // finite position, an index >= from, a squared distance to q (in the searches' float
  // arithmetic) below bound_squared, and, when windowed, inside the window around q.
  void collect(const Block& block, const SearchPoint& q, double bound_squared, bool windowed,
               float window, std::size_t from, std::vector<int>& out) const;

  struct Neighbour {
    float squared;  // squared distance to the query, in the searches' float arithmetic
    int index;
  };

  // Up to k candidates inside the window around q, nearest first by squared distance
  // (candidates at equal squared distance in no particular order), written to out; returns
  // how many. Only candidates with a squared distance <= limit_squared are considered, so a
  // limit at or above the k-th smallest squared distance changes nothing but the work done.
  // The set of squared distances returned is exactly that of the k smallest.
  std::size_t nearest_in_window(const SearchPoint& q, float window, std::size_t k, Neighbour* out,
                                float limit_squared) const;

  // The candidates with a coordinate that is not finite, ascending; the tree leaves them out.
  const std::vector<int>& non_finite() const { return non_finite_; }

 private:
  struct Node {
    float lo[3], hi[3];
    int begin, end;   // range of ordered_
    int left, right;  // children, -1 for a leaf
  };
  struct Entry {
    SearchPoint point;
    int index;
  };
  int build(std::vector<Entry>& entries, int begin, int end);
  std::vector<Block> blocks_;

  std::vector<SearchPoint> points_;
  std::vector<SearchPoint> ordered_;
  std::vector<float> xs_, ys_, zs_;  // ordered_ by coordinate, for leaf scans
  std::vector<int> ordered_index_;
  std::vector<Node> nodes_;
  std::vector<int> non_finite_;
};

// The slots of one search: a distance and a candidate index per slot, and the slot numbers the
// search may use, in the order it tries them (every slot, or the open slots of a fill pass).
// Every slot of the scope is empty when the search starts.
struct SlotScope {
  float* distance;
  int* index;
  const int* slots;
  std::size_t count;
};

// Working storage of select_in_index_order that a caller may keep from one search to the next.
struct SearchScratch {
  std::vector<int> found;
  std::vector<std::uint64_t> marks;
};

// The selection step over candidates 0 .. size - 1 in index order, skipping those listed in
// taken (few) and, when windowed, those outside the window. Gives the slots exactly as the
// exhaustive walk gives them. Returns true when every slot of the scope received a candidate.
bool select_in_index_order(const KdIndex& index, const SearchPoint& q, bool windowed, float window,
                           const int* taken, std::size_t taken_count, const SlotScope& scope,
                           SearchScratch& scratch);

}  // namespace clib::mesh

// A k-d tree over candidate points, measured in the float arithmetic of the nearest
// searches: the candidates of a block of indices within a distance bound (and a window), and
// the k nearest candidates inside a window.
#pragma once

#include <cstddef>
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

}  // namespace clib::mesh

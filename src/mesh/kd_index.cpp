/*
 * Builds bounding-box trees over the finite candidates and answers two queries by skipping boxes
 * that cannot hold a result. The constructor sorts out non-finite points, cuts the indices into
 * blocks and builds one tree per block, all in one shared node array. It then copies the permuted
 * points back, so that a leaf's range addresses points, coordinates and original indices alike.
 * Both queries only read these arrays and keep their own stacks; collect searches one block,
 * nearest_in_window all of them.
 */
#include "mesh/kd_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace clib::mesh {
namespace {

// Also the size of the distance buffer in nearest_in_window, so build must not leave a leaf with
// more entries than this.
constexpr int kLeafSize = 32;
constexpr float kOutside = std::numeric_limits<float>::quiet_NaN();

// A coordinate that is not a number would break the strict ordering nth_element needs, so such
// points must not reach build.
bool finite(const SearchPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The smallest |c - q| on one axis over [lo, hi], in the float subtraction the searches use:
// the subtraction is monotone, so no point of the box gives a smaller difference.
float gap(float lo, float hi, float q) {
  if (q < lo) return lo - q;
  if (q > hi) return q - hi;
  return 0.0f;
}

}  // namespace

KdIndex::KdIndex(std::vector<SearchPoint> points, Blocks blocks) : points_(std::move(points)) {
  ordered_.reserve(points_.size());
  ordered_index_.reserve(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (finite(points_[i])) {
      ordered_.push_back(points_[i]);
      ordered_index_.push_back(static_cast<int>(i));
    } else {
      non_finite_.push_back(static_cast<int>(i));
    }
  }
  nodes_.reserve(2 * (ordered_.size() / kLeafSize + 1) + 64);
  std::vector<Entry> entries(ordered_.size());
  for (std::size_t i = 0; i < ordered_.size(); ++i) entries[i] = {ordered_[i], ordered_index_[i]};
  // Finite candidates are in index order in entries, so each block's are a contiguous range.
  std::size_t first = 0;
  // With doubling, 600 points give [0, 256), [256, 512) and [512, 600). The test for empty blocks_
  // lets the body run once without points, which leaves one block [0, 0) with root -1.
  for (std::size_t begin = 0; begin < points_.size() || blocks_.empty();) {
    std::size_t end = points_.size();
    if (blocks == Blocks::doubling) end = std::min(end, std::max<std::size_t>(256, 2 * begin));
    std::size_t last = first;
    while (last < entries.size() && static_cast<std::size_t>(entries[last].index) < end) ++last;
    const int root =
        last > first ? build(entries, static_cast<int>(first), static_cast<int>(last)) : -1;
    blocks_.push_back({begin, end, root});
    first = last, begin = end;
    if (end == points_.size()) break;
  }
  // build has permuted entries within each block, so the points and their indices are written back
  // in that order; until then the node ranges do not match ordered_.
  xs_.resize(entries.size()), ys_.resize(entries.size()), zs_.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ordered_[i] = entries[i].point, ordered_index_[i] = entries[i].index;
    xs_[i] = entries[i].point.x, ys_[i] = entries[i].point.y, zs_[i] = entries[i].point.z;
  }
}

// Splits entries[begin, end) at the median of the box's longest axis; the entries are
// contiguous so that every level reads memory in order.
int KdIndex::build(std::vector<Entry>& entries, int begin, int end) {
  Node node{};
  node.begin = begin, node.end = end, node.left = node.right = -1;
  // The box starts inverted, so the first point sets both ends on every axis.
  for (int a = 0; a < 3; ++a) {
    node.lo[a] = std::numeric_limits<float>::infinity();
    node.hi[a] = -std::numeric_limits<float>::infinity();
  }
  for (int i = begin; i < end; ++i) {
    const SearchPoint& p = entries[i].point;
    node.lo[0] = std::min(node.lo[0], p.x), node.hi[0] = std::max(node.hi[0], p.x);
    node.lo[1] = std::min(node.lo[1], p.y), node.hi[1] = std::max(node.hi[1], p.y);
    node.lo[2] = std::min(node.lo[2], p.z), node.hi[2] = std::max(node.hi[2], p.z);
  }
  const int at = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  if (end - begin <= kLeafSize) return at;

  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (node.hi[a] - node.lo[a] > node.hi[axis] - node.lo[axis]) axis = a;
  }
  // The split goes by count, not by coordinate: 33 entries become 16 and 17. Both halves are
  // therefore never empty, and the recursion ends even when all points coincide. Points equal on
  // the axis may land on either side, which is harmless because each child computes its own box.
  const int middle = begin + (end - begin) / 2;
  const auto first = entries.begin() + begin, nth = entries.begin() + middle,
             last = entries.begin() + end;
  switch (axis) {  // one comparison per axis, without a branch on the axis inside it
    case 0:
      std::nth_element(first, nth, last,
                       [](const Entry& a, const Entry& b) { return a.point.x < b.point.x; });
      break;
    case 1:
      std::nth_element(first, nth, last,
                       [](const Entry& a, const Entry& b) { return a.point.y < b.point.y; });
      break;
    default:
      std::nth_element(first, nth, last,
                       [](const Entry& a, const Entry& b) { return a.point.z < b.point.z; });
  }
  const int left = build(entries, begin, middle);
  const int right = build(entries, middle, end);
  // The node is reached through its number because the recursive calls append to nodes_ and may
  // move its storage, which would leave a reference dangling.
  nodes_[at].left = left, nodes_[at].right = right;
  return at;
}

// Walks the block's tree depth first with an explicit stack. The bound is strict for boxes and
// points alike, and stays fixed during the walk.
void KdIndex::collect(const Block& block, const SearchPoint& q, double bound_squared, bool windowed,
                      float window, std::size_t from, std::vector<int>& out) const {
  if (block.root < 0) return;
  const float qc[3] = {q.x, q.y, q.z};
  // An inner node gives back one place and takes two, so the stack grows by one per level; halving
  // an int-sized range down to 32 takes at most 26 levels.
  int stack[64];
  int depth = 0;
  stack[depth++] = block.root;
  while (depth > 0) {
    const Node& node = nodes_[stack[--depth]];
    if (windowed) {
      bool outside = false;
      for (int a = 0; a < 3; ++a) {
        if (node.lo[a] - qc[a] > window || qc[a] - node.hi[a] > window) outside = true;
      }
      if (outside) continue;
    }
    const float gx = gap(node.lo[0], node.hi[0], qc[0]);
    const float gy = gap(node.lo[1], node.hi[1], qc[1]);
    const float gz = gap(node.lo[2], node.hi[2], qc[2]);
    // Same float operations in the same order as for the points below, so rounding cannot lift the
    // box's value above that of a point inside it.
    const float nearest_squared = gx * gx + gy * gy + gz * gz;
    if (static_cast<double>(nearest_squared) >= bound_squared) continue;

    if (node.left >= 0) {
      stack[depth++] = node.right;
      stack[depth++] = node.left;
      continue;
    }
    for (int i = node.begin; i < node.end; ++i) {
      const int index = ordered_index_[i];
      if (static_cast<std::size_t>(index) < from) continue;
      const SearchPoint& c = ordered_[i];
      const float dx = c.x - q.x, dy = c.y - q.y, dz = c.z - q.z;
      // Written as a negated conjunction so that a difference that is not a number is rejected
      // too.
      if (windowed &&
          !(std::fabs(dx) <= window && std::fabs(dy) <= window && std::fabs(dz) <= window)) {
        continue;
      }
      const float squared = dx * dx + dy * dy + dz * dz;
      if (!(static_cast<double>(squared) < bound_squared)) continue;
      out.push_back(index);
    }
  }
}

// Best-first within each tree: out is kept sorted while leaves are scanned, and its last entry
// tightens the threshold once k are found. The caller provides room for k entries.
std::size_t KdIndex::nearest_in_window(const SearchPoint& q, float window, std::size_t k,
                                       Neighbour* out, float limit_squared) const {
  // Without this, k - 1 below would wrap around and index far outside out.
  if (k == 0) return 0;
  const float qx = q.x, qy = q.y, qz = q.z;
  std::size_t found = 0;
  // Squared distances that may still enter: up to the limit (inclusive) while fewer than k
  // were found, then below the k-th found (equal ones are not needed: their value is there).
  float threshold = limit_squared;
  bool inclusive = true;
  const Node* nodes = nodes_.data();
  auto box_squared = [qx, qy, qz](const Node& node) {
    const float gx = gap(node.lo[0], node.hi[0], qx);
    const float gy = gap(node.lo[1], node.hi[1], qy);
    const float gz = gap(node.lo[2], node.hi[2], qz);
    return gx * gx + gy * gy + gz * gz;
  };
  struct Pending {
    int node;
    float squared;
  };
  Pending stack[128];  // a root per block (at most 24) and two per level below
  int depth = 0;
  for (const Block& block : blocks_) {
    if (block.root >= 0) stack[depth++] = {block.root, box_squared(nodes[block.root])};
  }
  while (depth > 0) {
    const Pending pending = stack[--depth];
    // Tested when popped, not when pushed, because the threshold may have shrunk while the entry
    // waited.
    if (inclusive ? !(pending.squared <= threshold) : !(pending.squared < threshold)) continue;
    const Node& node = nodes[pending.node];
    if ((node.lo[0] - qx > window) | (qx - node.hi[0] > window) | (node.lo[1] - qy > window) |
        (qy - node.hi[1] > window) | (node.lo[2] - qz > window) | (qz - node.hi[2] > window)) {
      continue;
    }
    if (node.left >= 0) {
      Pending left{node.left, box_squared(nodes[node.left])};
      Pending right{node.right, box_squared(nodes[node.right])};
      // After the swap the names no longer tell the side: right holds the nearer child, which is
      // popped first and tends to lower the threshold early.
      if (left.squared < right.squared) std::swap(left, right);
      stack[depth++] = left;  // the farther child waits below the nearer one
      stack[depth++] = right;
      continue;
    }
    // The leaf's squared distances in one branch-free pass (not a number outside the
    // window, which no comparison admits), then the few that can enter.
    float squared_of[kLeafSize];
    const int n = node.end - node.begin;
    const float* xs = xs_.data() + node.begin;
    const float* ys = ys_.data() + node.begin;
    const float* zs = zs_.data() + node.begin;
    for (int i = 0; i < n; ++i) {
      const float dx = xs[i] - qx, dy = ys[i] - qy, dz = zs[i] - qz;
      const bool inside = static_cast<bool>(static_cast<int>(std::fabs(dx) <= window) &
                                            static_cast<int>(std::fabs(dy) <= window) &
                                            static_cast<int>(std::fabs(dz) <= window));
      const float squared = dx * dx + dy * dy + dz * dz;
      squared_of[i] = inside ? squared : kOutside;
    }
    for (int j = 0; j < n; ++j) {
      const float squared = squared_of[j];
      if (inclusive ? !(squared <= threshold) : !(squared < threshold)) continue;
      // Insertion into the sorted list; when it is full, the last entry is overwritten. With k = 3
      // and squares 1, 4, 9, a 2 shifts 4 into the last slot, drops 9 and leaves 1, 2, 4, so the
      // threshold falls from 9 to 4.
      std::size_t at = found < k ? found++ : k - 1;
      while (at > 0 && out[at - 1].squared > squared) out[at] = out[at - 1], --at;
      out[at] = {squared, ordered_index_[node.begin + j]};
      if (found == k) inclusive = false, threshold = out[k - 1].squared;
    }
  }
  return found;
}

}  // namespace clib::mesh

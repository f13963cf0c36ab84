// The console lines the face frames print for one face, face 224, to show how its strand was
// found: its centre, every spline point with its difference from the centre, and per spline
// the three nearest points in strand order with their distances.
#pragma once

#include <cstddef>
#include <string>

#include "math/container.h"
#include "math/vector.h"
#include "strands/spline_neighbours.h"
#include "text/plain_format.h"

namespace clib::strands {

constexpr std::size_t kDebugFaceIndex = 224;

// The centre, as the vector printer prints it, under "v元素位thisΠ".
void print_debug_centre(const 卍Vector& centre);

// Face 224's two lines per spline point: each point as the vector printer prints it, then
// its difference from the centre and the length of that. Labels are the library's own text:
// printed in the console's code page like its messages. The literal form goes through the
// printer and printf line by line; the quick form writes the same bytes, formatted without
// printf, a block at a time.
class PointDiagnostics {
 public:
  explicit PointDiagnostics(bool quick);

  void print(const Vv& points, const 卍Vector& centre) const;

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  const std::string& label_;
  text::PlainFormat vector_, difference_;
  bool quick_;
};

// Spline s's three nearest points n: the point indices Hi, Mid and Lo and their distances.
void print_strand_order(const ThreeNearest& n, std::size_t s);

}  // namespace clib::strands

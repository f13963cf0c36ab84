/*
 * Turns one face's centre and the spline points tried against it into console text.
 * PointDiagnostics settles in its constructor which of two routes print takes: one printer and one
 * printf call per point, or text gathered in a string and written in blocks. The other two
 * functions each print a single record.
 */
#include "strands/face_frame_diagnostics.h"

#include "frame/console.h"
#include "printers/printers.h"
#include "strands/strand_batches.h"

namespace clib::strands {
namespace {

constexpr const char* kPointLabel = "V样条序Vv点位[i样条ξ][i]";
constexpr const char* kDifferenceFormat =
    "(V样条序Vv点位[i样条ξ][i]-v元素位thisΠ)  length  =    %f    %f     %f     %f  \n";

}  // namespace

void print_debug_centre(const 卍Vector& centre) {
  ΔΔ打印vLIB(console::literal("v元素位thisΠ").c_str(), centre);
}

// Both formats must be usable before the quick route is taken; if either is not, print falls back
// to the line-by-line route even when quick was asked for.
PointDiagnostics::PointDiagnostics(bool quick)
    : label_(console::literal(kPointLabel)),
      vector_(console::literal(printers::kVectorFormat)),
      difference_(console::literal(kDifferenceFormat)),
      quick_(quick && vector_.usable() && difference_.usable()) {}

void PointDiagnostics::print(const Vv& points, const 卍Vector& centre) const {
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
    // Tested after both lines of a point, so a point's pair is not split between blocks and a
    // block can run slightly past 65536 bytes.
    if (text.size() >= kBlock) console::write_out(text, false), text.clear();
  }
  console::write_out(text, false);
}

// Each distance is read from the same slot as its index, so the distances follow strand order and
// need not rise or fall.
void print_strand_order(const ThreeNearest& n, std::size_t s) {
  int hi, mid, lo;
  order_slots(n, hi, mid, lo);
  console::print(
      "i样条ξ= %d  i点ξ前 %d   i点ξ中 %d  i点ξ后 %d     f距离前 %f  f距离中 %f   f距离后 %f   \n",
      static_cast<int>(s), n.index[hi], n.index[mid], n.index[lo],
      static_cast<double>(n.distance[hi]), static_cast<double>(n.distance[mid]),
      static_cast<double>(n.distance[lo]));
}

}  // namespace clib::strands

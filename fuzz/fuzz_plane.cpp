// Plane geometry: distances, the angle of a triangle, the circle through three points and the
// arc direction, on any coordinates (coincident and collinear points, infinities, NaN).
#include "fuzz_input.h"
#include "math/exports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  float p[4][3];
  for (auto& point : p) in.fill(point, 3);
  if (in.ConsumeBool()) std::copy(p[0], p[0] + 3, p[1]);  // coincident points
  if (in.ConsumeBool()) {                                 // collinear points
    for (int i = 0; i < 3; ++i) p[2][i] = 2 * p[1][i] - p[0][i];
  }
  float angle = in.number();
  bool add = in.ConsumeBool();
  float out[4][3] = {};
  (void)fΔΔ求两点UV长(p[0], p[1]);
  (void)fΔΔ知三点求对角弧(p[0], p[1], p[2]);
  (void)bΔΔ求圆心与半径坐标给f3四(p[0], p[1], p[2], &out[0][0]);
  (void)fΔΔ求加弧正真(p[3], p[0], angle, add);
  (void)fΔΔ求加弧正真(p[3], out[0], angle, !add);
  return 0;
}

// The B-spline path: key counts that disagree with the containers, any times (zero and
// negative included), any output size and limit.
#include "fuzz_input.h"

extern "C" void ΔΔB3Line(int key_count, int limit, const Vv* keys, const Vi* times, Vv* out);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  Vv keys = in.vectors(12);
  Vi times = in.ints(12, 40);
  int key_count = in.ConsumeBool() ? static_cast<int>(keys.size()) : in.integer(14);
  int limit = in.ConsumeBool() ? 1000 : in.integer(600);
  Vv out{};
  out.resize(static_cast<std::size_t>(in.count(600)));
  ΔΔB3Line(key_count, limit, &keys, &times, &out);
  keys.release();
  times.release();
  out.release();
  return 0;
}

// What every fuzz target shares: the fuzzer's bytes read as the values the add-on hands over,
// and the console kept in memory (each input's output is dropped with it).
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "frame/console.h"
#include "math/container.h"
#include "math/vector.h"

namespace clib::fuzz {

class Input : public FuzzedDataProvider {
 public:
  using FuzzedDataProvider::FuzzedDataProvider;

  // A number as Blender data holds it: mostly of a modest size, sometimes zero, tiny, huge,
  // infinite or not a number.
  float number() {
    switch (ConsumeIntegralInRange<int>(0, 15)) {
      case 0:
        return 0.0f;
      case 1:
        return std::numeric_limits<float>::infinity() * (ConsumeBool() ? 1 : -1);
      case 2:
        return std::numeric_limits<float>::quiet_NaN();
      case 3:
        return ConsumeFloatingPoint<float>();  // the whole range
      case 4:
        return std::ldexp(ConsumeFloatingPointInRange<float>(-1, 1), -120);
      default:
        return ConsumeFloatingPointInRange<float>(-100, 100);
    }
  }
  // Only finite numbers: what a transform or a vertex normally holds.
  float finite() {
    float value = number();
    return std::isfinite(value) ? value : 1.0f;
  }
  卍Vector vector() { return 卍Vector(number(), number(), number()); }
  void fill(float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] = number();
  }
  // A count from 0 to most, smaller ones more likely.
  int count(int most) {
    int limit = ConsumeIntegralInRange<int>(0, most);
    return ConsumeIntegralInRange<int>(0, limit);
  }
  // Mostly small, now and then any int (negative and extreme ones included).
  int integer(int small) {
    return ConsumeIntegralInRange<int>(0, 7) == 0 ? ConsumeIntegral<int>()
                                                  : ConsumeIntegralInRange<int>(-2, small);
  }
  Vv vectors(int most) {
    Vv values{};
    for (int i = count(most); i > 0; --i) values.push_back(vector());
    return values;
  }
  Vi ints(int most, int small) {
    Vi values{};
    for (int i = count(most); i > 0; --i) values.push_back(integer(small));
    return values;
  }
  std::string name(std::size_t most = 80) { return ConsumeRandomLengthString(most); }
};

// Console output goes to memory for the life of the object.
struct QuietConsole {
  console::Capture capture;
};

}  // namespace clib::fuzz

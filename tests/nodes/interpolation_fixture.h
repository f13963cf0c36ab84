// Shared set-up of the interpolation tests: a test host, an empty registry, console capture,
// one call of ΔΔPSR插值 with named arguments, and the start node's cache collections.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frame/console.h"
#include "hierarchy/registry.h"
#include "support/console_bytes.h"
#include "support/host.h"
#include "support/node_cache_builder.h"

namespace clib::test {

struct ChannelArgs {
  const char* kind = "P";
  int frame = 0;
  int total = 10;
  int start_frame = 0;
  std::vector<float> start{0, 0, 0};
  std::vector<float> end{10, 0, 0};
  int exponent = 2;
  bool four = false;
  bool hold = false;
  bool cache = false;
  bNode* node = nullptr;
  int location_segment = 0;
  int rotation_segment = 0;
};

// The result array after the call (pre-filled with -99 so untouched floats show).
std::vector<float> run_channel(Object* object, const ChannelArgs& args);

using Rows = std::array<std::array<float, 4>, 4>;
Rows rows_of(const float (&matrix)[4][4]);
Matrix4 translation(float x, float y, float z);

class InterpolationTest : public ::testing::Test {
 protected:
  void SetUp() override { Do父Vpare子相对父ιGG.clear(); }
  void TearDown() override { Do父Vpare子相对父ιGG.clear(); }

  console::Capture console;
  Host host;
  Scene* scene = host.scene();
};

}  // namespace clib::test

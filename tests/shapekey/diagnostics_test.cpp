// What the shape-key exports say on standard error when they refuse an input: one line that
// begins with the export's own name, so that the add-on's author knows which call it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shapekey/associated_object.h"
#include "shapekey/brush.h"
#include "shapekey/object_printouts.h"
#include "shapekey/positions.h"
#include "shapekey/recorded_sets.h"
#include "shapekey/vertex_count_record.h"
#include "shapekey_fixture.h"

namespace clib::test {
namespace {

using Diagnostics = ShapeKeyFixture;

TEST_F(Diagnostics, EveryRefusalNamesTheExport) {
  float position[3] = {1, 2, 3};
  float out[4][3];
  float* addresses[4] = {out[0], out[1], out[2], out[3]};
  struct Case {
    const char* export_name;
    std::function<void()> call;
  } cases[] = {
      {"fΔΔ根据ξ返回SK位置", [&] { fΔΔ根据ξ返回SK位置(4, 0, ob, 1); }},
      {"ΔΔ把记录的位置应用到SK", [&] { ΔΔ把记录的位置应用到SK(ob, 4, position, 1); }},
      {"ΔΔ把记录的位置应用到SK2", [&] { ΔΔ把记录的位置应用到SK2(nullptr, 1); }},
      {"Δ根据SKξ返回网点coLIB", [&] { Δ根据SKξ返回网点coLIB(nullptr, 1, out); }},
      {"ΔΔ根据点ξ返回网点coL", [&] { ΔΔ根据点ξ返回网点coL(nullptr, 1, addresses); }},
      {"oΔΔ返回记录另一物体指针", [&] { oΔΔ返回记录另一物体指针(nullptr); }},
      {"ΔΔ物记录点数", [&] { ΔΔ物记录点数(nullptr); }},
      {"ΔΔ删除记录点数", [&] { ΔΔ删除记录点数(nullptr); }},
      {"bΔΔ网格点是否改变", [&] { bΔΔ网格点是否改变(nullptr); }},
      {"ΔΔ物体笔刷应用到SK", [&] { ΔΔ物体笔刷应用到SK(ob, -1, 1.0f, ob); }},
      {"ΔΔ打印多边形", [&] { ΔΔ打印多边形(nullptr); }},
      {"ΔΔ打印物f44", [&] { ΔΔ打印物f44(nullptr); }},
      {"ΔΔ打印数组属性记录", [&] { ΔΔ打印数组属性记录(nullptr); }},
      {"ΔΔ打印SKco", [&] { ΔΔ打印SKco(ob, -1); }},
      {"ΔΔ打印另物名", [&] { ΔΔ打印另物名(nullptr); }},
  };
  for (const Case& c : cases) {
    capture.clear();
    c.call();
    EXPECT_EQ(capture.err().rfind(gbk(c.export_name) + ": ", 0), 0u)
        << c.export_name << " said: " << capture.err();
  }
}

}  // namespace
}  // namespace clib::test

#include <algorithm>
#include <climits>
#include <cstdint>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "nodes/ease.h"
#include "nodes/euler.h"
#include "nodes/interpolation.h"
#include "nodes/object_placement.h"
#include "nodes/socket_values.h"

namespace clib::nodes {

namespace {

// start + the eased difference to end, n components.
void eased_value(const float* start, const float* end, int e, int total, bool four, int exponent,
                 float* value) {
  const int n = four ? 4 : 3;
  float difference[4] = {};
  for (int q = 0; q < n; ++q) difference[q] = end[q] - start[q];
  // The ease returns only the share of the difference, so the start is added afterwards. From 100
  // to 110 over 10 frames with exponent 2, frame 2 gives 5 * (2 / 5)^2 = 0.8, hence 100.8.
  ease_in_out_delta(difference, e, total, total % 2 != 0, four, exponent, value);
  for (int q = 0; q < n; ++q) value[q] += start[q];
}

void show_in_socket(const char* export_name, bNodeSocket* socket, const char* which,
                    const float value[3]) {
  if (socket == nullptr || socket->default_value == nullptr) {
    report_null_argument(export_name, which);
    return;
  }
  float* shown = socket_vector_value(socket);
  if (shown == nullptr) {
    console::error("%s: %s holds no vector value\n", console::literal(export_name).c_str(), which);
    return;
  }
  for (int j = 0; j < 3; ++j) shown[j] = value[j];
}

}  // namespace

}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT int ΔΔPSR插值3(Object* object, int frame, int total, int start_frame,
                           clib::Flag four_flag, const float* location_start,
                           const float* location_end, const float* rotation_start,
                           const float* rotation_end, const float* /*scale_start*/,
                           const float* /*scale_end*/, int exponent, bNodeSocket* location_socket,
                           bNodeSocket* rotation_socket, bNodeSocket* third_socket) {
  using namespace clib::nodes;
  const char* export_name = __func__;
  const bool four = clib::is_set(four_flag);
  return clib::guarded(export_name, 0, [&] {
    if (!clib::all_present(export_name, {{object, "object"},
                                         {location_start, "location start"},
                                         {location_end, "location end"},
                                         {rotation_start, "rotation start"},
                                         {rotation_end, "rotation end"}})) {
      return 0;
    }
    const std::int64_t elapsed = std::int64_t{frame} - start_frame;
    const int e = static_cast<int>(std::clamp<std::int64_t>(elapsed, INT_MIN, INT_MAX));
    float location[4] = {};
    float rotation[4] = {};
    eased_value(location_start, location_end, e, total, false, exponent, location);
    eased_value(rotation_start, rotation_end, e, total, four, exponent, rotation);

    for (int j = 0; j < 3; ++j) {
      object->loc[j] = location[j];
      object->rot[j] = rotation[j];
      object->obmat[3][j] = location[j];
    }
    float axes[3][3];
    euler_matrix(rotation, axes);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) object->obmat[i][j] = axes[i][j];
    scale_axis_rows(*object);

    show_in_socket(export_name, location_socket, "location socket", location);
    show_in_socket(export_name, rotation_socket, "rotation socket", rotation);
    show_in_socket(export_name, third_socket, "third socket", rotation);
    return 0;
  });
}

}  // extern "C"

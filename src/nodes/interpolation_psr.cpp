#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "frame/arguments.h"
#include "frame/guard.h"
#include "nodes/ease.h"
#include "nodes/interpolation.h"
#include "nodes/interpolation_cache.h"
#include "nodes/object_placement.h"
#include "nodes/propagation.h"

namespace clib::nodes {

namespace {

enum class Kind { location, rotation, scale, other };

Kind kind_of(const char* kind) {
  if (std::strcmp(kind, "P") == 0) return Kind::location;
  if (std::strcmp(kind, "R") == 0) return Kind::rotation;
  if (std::strcmp(kind, "S") == 0) return Kind::scale;
  return Kind::other;
}

int elapsed_frames(int frame, int start_frame) {
  const std::int64_t e = std::int64_t{frame} - start_frame;
  return static_cast<int>(std::clamp<std::int64_t>(e, INT_MIN, INT_MAX));
}

struct ChannelCall {
  int location_segment;
  int rotation_segment;
  bNode* node;
  Object* object;
  int frame;
  int total;
  int start_frame;
  bool four;
  bool hold;
  bool cache;
  const float* start;
  const float* end;
  int exponent;
  const char* kind;
  float* result;
};

// The value of the channel for the call's frame (start + eased difference, or the cached
// point), written into the object; false when nothing may be written or reported.
bool move_channel(const char* export_name, const ChannelCall& call, float value[4]) {
  const int n = call.four ? 4 : 3;
  if (!all_present(export_name, {{call.end, "end"}, {call.kind, "kind"}})) return false;
  const int e = elapsed_frames(call.frame, call.start_frame);
  const bool odd = call.total % 2 != 0;

  float difference[4] = {};
  for (int q = 0; q < n; ++q) difference[q] = call.end[q] - call.start[q];
  const bool unchanged = difference[0] == 0.0f && difference[1] == 0.0f && difference[2] == 0.0f &&
                         (!call.four || difference[3] == 0.0f);
  if (unchanged) {
    for (int q = 0; q < n; ++q) call.result[q] = call.start[q];
    return false;
  }

  if (e >= 0 && e >= call.total) {
    // The node's last frame, or a frame after it: the end value itself, which start + (end -
    // start) does not always give back in floats. Frames before the node (e < 0) hold the
    // start through the ease, even for a node of no frames.
    for (int q = 0; q < n; ++q) value[q] = call.end[q];
  } else {
    ease_in_out_delta(difference, e, call.total, odd, call.four, call.exponent, value);
    for (int q = 0; q < n; ++q) value[q] += call.start[q];
  }

  const Kind kind = kind_of(call.kind);
  if (call.cache && (kind == Kind::location || kind == Kind::rotation)) {
    if (!all_present(export_name, {{call.node, "node"}})) return false;
    // Frames outside the node read its first or last point.
    const int e_in_node = std::clamp(e, 0, std::max(call.total, 0));
    const bool location = kind == Kind::location;
    float cached[3];
    switch (cached_point(
        export_name, *call.node, location ? CacheChannel::location : CacheChannel::rotation,
        location ? call.location_segment : call.rotation_segment, e_in_node, cached)) {
      case CachedPoint::stop:
        return false;
      case CachedPoint::found:
        for (int j = 0; j < 3; ++j) value[j] = cached[j];
        break;
      case CachedPoint::no_curve:  // the eased value stands in for the missing path
        break;
    }
  }

  switch (kind) {
    case Kind::location:
      place_location(*call.object, value);
      break;
    case Kind::rotation:
      place_rotation(*call.object, value);
      break;
    case Kind::scale:
      place_scale(*call.object, value);
      break;
    case Kind::other:
      break;
  }
  return true;
}

void interpolate_channel(const char* export_name, const ChannelCall& call) {
  if (!all_present(export_name,
                   {{call.object, "object"}, {call.start, "start"}, {call.result, "result"}})) {
    return;
  }
  const int n = call.four ? 4 : 3;
  float value[4] = {};
  if (call.hold) {
    for (int q = 0; q < n; ++q) value[q] = call.start[q];
  } else if (!move_channel(export_name, call, value)) {
    return;
  }
  for (int q = 0; q < n; ++q) call.result[q] = value[q];
  propagate_to_registered_children(call.object);
}

}  // namespace

}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT int ΔΔPSR插值(void* /*context*/, int location_segment, int rotation_segment,
                          bNode* node, Object* object, int frame, int total, int start_frame,
                          bool four, bool hold, bool cache, const float* start, const float* end,
                          int exponent, void* /*unused*/, const char* kind, float* result) {
  const char* export_name = __func__;
  return clib::guarded(export_name, 0, [&] {
    clib::nodes::interpolate_channel(
        export_name, {location_segment, rotation_segment, node, object, frame, total, start_frame,
                      four, hold, cache, start, end, exponent, kind, result});
    return 0;
  });
}

}  // extern "C"

// Moving an object frame by frame between the start and end values of a chain node.
//
// ΔΔPSR插值 moves one channel, "P" (Object.loc), "R" (Object.rot) or "S" (Object.size), along
// the ease curve (nodes/ease.h) or, in cache mode, along the per-frame path cached on the
// chain's start node (nodes/interpolation_cache.h), writes it into the object's fields and
// world matrix, reports the value in result (3 floats, or 4 with four set) and carries the
// new placement down to the object's registered children (nodes/propagation.h).
//
// ΔΔPSR插值3 moves location and rotation together along the ease curve, with no parent, cache
// or propagation, and shows the values in three vector sockets.
//
// Both answer frames outside the node with its ends (the start value before it, the end value
// after it; a node of 0 frames gives its end value), and scale the axis rows of the world
// matrix by Object.size (row i by size[i]). Both return 0, which means nothing.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

extern "C" {

CLIB_EXPORT int ΔΔPSR插值(void* context, int location_segment, int rotation_segment, bNode* node,
                          Object* object, int frame, int total, int start_frame, bool four,
                          bool hold, bool cache, const float* start, const float* end, int exponent,
                          void* unused, const char* kind, float* result);

CLIB_EXPORT int ΔΔPSR插值3(Object* object, int frame, int total, int start_frame, bool four,
                           const float* location_start, const float* location_end,
                           const float* rotation_start, const float* rotation_end,
                           const float* scale_start, const float* scale_end, int exponent,
                           bNodeSocket* location_socket, bNodeSocket* rotation_socket,
                           bNodeSocket* third_socket);

}  // extern "C"

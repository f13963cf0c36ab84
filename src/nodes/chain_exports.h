// The chain exports: the timeline of a chain, the count of its path keys into the
// process-wide containers (nodes/chain_globals.h), and the sampling of those keys into the
// start node's cache collections.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

extern "C" {

// Finds the start node of the chain holding node and recomputes the start and end frame of
// every node below it (integer properties on the nodes and their "INPUT" sockets, and the
// values of "start_frame" sockets).
CLIB_EXPORT void ΔΔUPDATE本链节点时刻(bNodeTree* tree, bNode* node);

// Collects the chain's location and rotation keys with their node times and start moments;
// loc[0] and rot[0] become the key counts, loc[1] and rot[1] grow by the chain's frames.
CLIB_EXPORT void ΔΔ计算链节点数与路径点数(bNodeTree* tree, bNode* node, int* loc, int* rot);

// Samples the counted keys at one point per frame into the caller's arrays (3 floats per
// element) and into node's cache collections.
CLIB_EXPORT void ΔΔ计算本链节点曲线loc(bNode* node, int location_count, int rotation_count,
                                       float* location_keys, float* location_curve,
                                       float* rotation_keys, float* rotation_curve);

}  // extern "C"

// The process-wide containers of the last counted chain and its two sampled curves, handed
// from one export call to the next: ΔΔ计算链节点数与路径点数 fills the keys, node times and
// start moments; ΔΔ计算本链节点曲线loc reads them and keeps the curves. Empty at load, their
// storage released at unload; used from Blender's main thread only.
#pragma once

#include "math/container.h"

// Element 0 the start node's transfer location (rotation), element k + 1 the target of the
// k-th counted node.
extern clib::GlobalVec<卍Vector> Vv关键loc;
extern clib::GlobalVec<卍Vector> Vv关键euler;
// Node time of the k-th counted node (the frames of segment k).
extern clib::GlobalVec<int> Vi节点时间loc;
extern clib::GlobalVec<int> Vi节点时间euler;
// Start moment of segment k: 1, then the previous start plus the previous node time.
extern clib::GlobalVec<int> Vi开始时刻loc;
extern clib::GlobalVec<int> Vi开始时刻euler;
// One sampled point per frame, then the last key.
extern clib::GlobalVec<卍Vector> Vv曲线loc;
extern clib::GlobalVec<卍Vector> Vv曲线euler;

// Reading the per-frame path that the curve sampling stored on a chain's start node: the
// start moment of each segment in a time-index collection ("cp缓存时刻索loc" / "...euler",
// elements holding "idx") and one point per frame in a curve collection ("cp缓存曲线loc" /
// "...euler", elements holding "fvp3缓存loc" / "fvp3缓存euler"). A node whose segment has start
// moment m finds its point e frames in at curve element m - 1 + e.
#pragma once

#include "frame/host.h"

namespace clib::nodes {

enum class CacheChannel { location, rotation };

enum class CachedPoint {
  found,     // out holds the point
  no_curve,  // the node keeps no curve collection for the channel; out is untouched
  stop,      // nothing may be written (missing time index, segment -1, a bad element)
};

// The cached point of the channel for the node's segment, e frames into the node. Segment
// -1 of the location channel prints "ip从开始第几个loc==-1 "; a missing time-index collection
// or rotation segment -1 stop silently; a segment outside the time index, an element without
// an int "idx", or a collection of another kind are reported on standard error (export_name
// first); a curve element that does not exist (below 0 or past the end, or without its
// vector of three floats) prints "没有  fvp3缓存loc 属性  %d   i=%d    \n" (or the euler
// form) with 0 and m.
CachedPoint cached_point(const char* export_name, const bNode& node, CacheChannel channel,
                         int segment, int e, float out[3]);

}  // namespace clib::nodes

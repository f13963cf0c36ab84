// The cubic path through a chain's keys: a uniform cubic B-spline whose curve passes through
// every key, sampled once per frame.
#pragma once

#include "math/container.h"

namespace clib::nodes {

// Fits the spline through keys[0 .. key_count - 1] and samples it into out from element 0:
// times[k] samples for the segment from key k to key k + 1, at t = s / times[k]. The first
// sample of a segment is its starting key; the last key itself is never sampled. Writing stops
// after `limit` samples, and at the end of out (out is never resized; running past its end is
// reported once with the container's out-of-range diagnostic).
//
// Nothing is written when key_count < 2 or key_count + 1 > limit, and nothing either when keys
// holds fewer than key_count elements or times fewer than key_count - 1 (both reported with
// the out-of-range diagnostic). A key whose y exceeds 100000 is traced on the console.
void sample_bspline(int key_count, int limit, const Vv& keys, const Vi& times, Vv& out);

// The same path with the same contract, its control points solved from the band of the
// system instead of the dense matrix: O(key_count) time and memory. The rows solved are those
// of sample_bspline; they are solved in double precision and rounded to float, so the samples
// agree with sample_bspline's to within the rounding of its single-precision elimination.
void sample_bspline_banded(int key_count, int limit, const Vv& keys, const Vi& times, Vv& out);

}  // namespace clib::nodes

// The corner vertices of every polygon of a mesh as plain index lists. The output container
// must hold malloc'd storage or none; it stays the caller's.
#pragma once

#include "frame/export.h"
#include "frame/host.h"
#include "math/container.h"

extern "C" {

// Resizes out to one entry per polygon (existing entries are reused) and fills entry p with
// the vertices of the first corners of polygon p, at most 5 of them. What the checks of
// frame/host_checks.h refuse, and a null output, is reported on standard error and out is
// left as it was.
CLIB_EXPORT void Δ收集面点ξLIB(const Object* object, clib::Vec<Vi>* out);
}

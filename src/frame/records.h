// The C form of the records that cross the boundary by value, from include/clib.h: the exports
// whose results are 卍Vector, m3 or m values return these plain records instead, because the
// C++ value types have constructors and so are not C types. Each has the size and layout of
// its C++ value and is trivially copyable, so the platform passes it exactly as the value; the
// conversions (卍Vector::record(), to_record(m3), ...) are byte copies.
#pragma once

#ifndef CLIB_RECORDS_ONLY
#define CLIB_RECORDS_ONLY
#endif
#include "clib.h"

// The boundary of CLIB: every function the add-on calls is declared with CLIB_EXPORT inside
// extern "C", under its exact UTF-8 name. Everything else in the library is hidden: on Linux
// the linker's version script (exports.map) keeps it that way, in CLIB.dll the module
// definition (exports.def) names the whole export table.
#pragma once

#ifdef _WIN32
#define CLIB_EXPORT
#else
#define CLIB_EXPORT __attribute__((visibility("default")))
#endif

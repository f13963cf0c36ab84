// The boundary of CLIB: every function the add-on calls is declared with CLIB_EXPORT inside
// extern "C", under its exact UTF-8 name. Everything else in the library is hidden, and the
// linker's version script (exports.map) keeps it that way.
#pragma once

#define CLIB_EXPORT __attribute__((visibility("default")))

// The boundary of CLIB: every function the add-on calls is declared with CLIB_EXPORT inside
// extern "C", under its exact UTF-8 name. Everything else in the library is hidden, and the
// linker's version script (exports.map) keeps it that way.
#pragma once

#define CLIB_EXPORT __attribute__((visibility("default")))

// Exports that return 卍Vector, m3 or m by value are declared between these two marks. Those
// records are C++ classes (their constructors set up a value inside the library), so Clang
// warns that a C-linkage function returns a type C does not know. At the boundary each is the
// plain C record of include/clib.h: trivially copyable, of the same size and layout
// (static_asserts beside each class and in the header's layout test), and the platform ABI
// passes it exactly as that C record, which the ctypes tests check. The warning is silenced
// for these declarations only.
#if defined(__clang__)
#define CLIB_RECORD_RESULTS_BEGIN \
  _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wreturn-type-c-linkage\"")
#define CLIB_RECORD_RESULTS_END _Pragma("clang diagnostic pop")
#else
#define CLIB_RECORD_RESULTS_BEGIN
#define CLIB_RECORD_RESULTS_END
#endif

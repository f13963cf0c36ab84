// No exception ever leaves an export into Blender. Every export body runs inside guarded():
// an exception that escapes the body is reported as one line on standard error and the export
// returns its neutral result instead.
//
//   CLIB_EXPORT int iΔ…(const Object* object) {
//     return clib::guarded(__func__, 0, [&] { return …; });
//   }
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace clib {

// "<export>: <what>; the call did nothing more\n" on standard error, without allocating.
void report_exception(const char* export_name, const char* what) noexcept;

template <class Result, class Body>
Result guarded(const char* export_name, Result neutral, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& failure) {
    report_exception(export_name, failure.what());
  } catch (...) {
    report_exception(export_name, "unknown exception");
  }
  return neutral;
}

template <class Body>
void guarded(const char* export_name, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& failure) {
    report_exception(export_name, failure.what());
  } catch (...) {
    report_exception(export_name, "unknown exception");
  }
}

}  // namespace clib

// Printers of containers: Vf, Vi and Vv, the elements in order after the caption line.
#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "printers/printers.h"

namespace {

using clib::label_or_null;
using clib::console::print;

constexpr const char* kVectorHeader = "----vector %s＝ ------------------------\n ";

// The caption line, then each element through print_element; a missing container prints the
// caption alone (with a note on standard error), as an empty one would.
template <class Container, class PrintElement>
void print_container(const char* header, const char* label, const Container* values,
                     const char* export_name, PrintElement print_element) {
  print(header, label_or_null(label));
  if (values == nullptr) {
    clib::report_null_argument(export_name, "container");
    return;
  }
  for (const auto& element : *values) print_element(element);
}

}  // namespace

extern "C" {

CLIB_EXPORT void ΔΔ打印VfLIB(const char* label, const Vf* values) {
  clib::guarded(__func__, [&] {
    print_container(kVectorHeader, label, values, "ΔΔ打印VfLIB",
                    [](float f) { print("Vi=   %f   ", static_cast<double>(f)); });
    clib::console::narrow_line("--------------------");
  });
}

CLIB_EXPORT void ΔΔ打印ViLIB(const char* label, const Vi* values) {
  clib::guarded(__func__, [&] {
    print_container(kVectorHeader, label, values, "ΔΔ打印ViLIB",
                    [](int i) { print("Vi=   %d  ", i); });
    clib::console::narrow_line("--------------------");
  });
}

CLIB_EXPORT void ΔΔ打印VvLIB(const char* label, const Vv* values) {
  clib::guarded(__func__, [&] {
    print_container("----Vv %s＝ ------------------------\n ", label, values, "ΔΔ打印VvLIB",
                    [](const 卍Vector& v) {
                      print(" Vv =  %f   %f   %f   \n", static_cast<double>(v.x),
                            static_cast<double>(v.y), static_cast<double>(v.z));
                    });
  });
}

}  // extern "C"

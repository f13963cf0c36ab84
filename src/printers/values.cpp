// Printers of single values: the float and double arrays, 卍Vector, q, m3 and m.
#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "printers/printers.h"

namespace {

using clib::label_or_null;
using clib::console::print;

// Prints the caption line; false (with a note on standard error) when the array is missing.
bool header_and_check(const char* format, const char* label, const void* array,
                      const char* export_name, const char* argument) {
  // format must hold a single %s and no other conversion.
  print(format, label_or_null(label));
  if (array != nullptr) return true;
  clib::report_null_argument(export_name, argument);
  return false;
}

// Rows of a row-major array, each value printed with value_format and the row closed by "\n".
template <class T>
void print_rows(const T* values, int rows, int columns, const char* value_format) {
  // values must hold rows * columns contiguous elements; with 3 columns, row 1 column 2 is element
  // 5. value_format must take one double, since elements are widened before printing.
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j)
      print(value_format, static_cast<double>(values[i * columns + j]));
    print("\n");
  }
}

}  // namespace

extern "C" {

// Treats the array as one row of three, so the values share a line and print_rows supplies the
// newline.
CLIB_EXPORT void ΔΔ打印f3LIB(const char* label, const float* f3) {
  clib::guarded(__func__, [&] {
    if (!header_and_check("----f3--%s＝----------------------\n", label, f3, "ΔΔ打印f3LIB", "f3"))
      return;
    print_rows(f3, 1, 3, "%f  ");
  });
}

// print_rows is instantiated for double here, so the values are not narrowed to float on the way.
CLIB_EXPORT void ΔΔ打印d3LIB(const char* label, const double* d3) {
  clib::guarded(__func__, [&] {
    if (!header_and_check("----d3--%s＝----------------------\n", label, d3, "ΔΔ打印d3LIB", "d3"))
      return;
    print_rows(d3, 1, 3, "%f  ");
  });
}

CLIB_EXPORT void ΔΔ打印vLIB(const char* label, 卍Vector v) {
  clib::guarded(__func__, [&] {
    // A record passed by value cannot be null, so caption and components go out in a single call.
    print(clib::printers::kVectorFormat, label_or_null(label), static_cast<double>(v.x),
          static_cast<double>(v.y), static_cast<double>(v.z));
  });
}

CLIB_EXPORT void ΔΔ打印qLIB(const char* label, q quaternion) {
  clib::guarded(__func__, [&] {
    // w is printed first, so the output reads w, x, y, z.
    print("----Q%s＝ ------------------------\n%f  %f   %f  %f \n", label_or_null(label),
          static_cast<double>(quaternion.w), static_cast<double>(quaternion.x),
          static_cast<double>(quaternion.y), static_cast<double>(quaternion.z));
  });
}

CLIB_EXPORT void ΔΔ打印f33LIB(const char* label, const float* f33) {
  clib::guarded(__func__, [&] {
    if (!header_and_check("----f33--%s＝----------------------\n", label, f33, "ΔΔ打印f33LIB",
                          "f33"))
      return;
    // The comma belongs to the value format, so each row also ends with one: 1, 0, 0 prints as "
    // 1.000000  , 0.000000  , 0.000000  ,".
    print_rows(f33, 3, 3, " %f  ,");
  });
}

CLIB_EXPORT void ΔΔ打印f44LIB(const char* label, const float* f44) {
  clib::guarded(__func__, [&] {
    if (!header_and_check("----f44 %s＝------------------------\n", label, f44, "ΔΔ打印f44LIB",
                          "f44"))
      return;
    // Sixteen contiguous floats are read, with row 3 starting at element 12.
    print_rows(f44, 4, 4, " %f  ,");
  });
}

CLIB_EXPORT void ΔΔ打印Matrix3X3LIB(const char* label, const float* f33) {
  clib::guarded(__func__, [&] {
    if (!header_and_check("----Matrix3X3 %s＝------------------------\n", label, f33,
                          "ΔΔ打印Matrix3X3LIB", "f33"))
      return;
    // Reads the same nine-float layout as ΔΔ打印f33LIB but prints no commas, hence its own loop; row
    // 2 takes elements 6, 7 and 8.
    for (int i = 0; i < 3; ++i) {
      print("%f   %f   %f  \n", static_cast<double>(f33[3 * i]),
            static_cast<double>(f33[3 * i + 1]), static_cast<double>(f33[3 * i + 2]));
    }
  });
}

CLIB_EXPORT void ΔΔ打印m3LIB(const char* label, m3 matrix) {
  clib::guarded(__func__, [&] {
    const auto& r = matrix.v;
    // The caption and row 0 share one format, which is why the loop below starts at row 1.
    print("----m3 %s= ------------------------\n %f  %f   %f \n", label_or_null(label),
          static_cast<double>(r[0][0]), static_cast<double>(r[0][1]), static_cast<double>(r[0][2]));
    for (int i = 1; i < 3; ++i) {
      print("%f  %f   %f \n", static_cast<double>(r[i][0]), static_cast<double>(r[i][1]),
            static_cast<double>(r[i][2]));
    }
  });
}

CLIB_EXPORT void ΔΔ打印mLIB(const char* label, m matrix) {
  clib::guarded(__func__, [&] {
    print("----%s＝------------------------\n", label_or_null(label));
    // The row count comes from matrix.v itself, while four columns are read from each row.
    for (const auto& row : matrix.v) {
      print("%f   %f   %f    %f \n", static_cast<double>(row[0]), static_cast<double>(row[1]),
            static_cast<double>(row[2]), static_cast<double>(row[3]));
    }
  });
}

}  // extern "C"

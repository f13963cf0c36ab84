// Formatting many lines of one printf format quickly: a format of plain text with %s, %d
// and %f only, written byte for byte as the C runtime's printf writes it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace clib::text {

class PlainFormat {
 public:
  // One value for a conversion: a text for %s, an int for %d, a double for %f.
  struct Value {
    Value(const char* text) : text(text) {}  // NOLINT: as printf takes them
    Value(int number) : number(number) {}    // NOLINT
    Value(double real) : real(real) {}       // NOLINT
    const char* text = nullptr;
    int number = 0;
    double real = 0.0;
  };

  // format: the bytes printf would receive (already in the console's code page).
  explicit PlainFormat(std::string_view format);

  // False when the format holds another conversion (or a flag, width or precision), or when
  // the C runtime's %f would differ from this one's: a decimal point other than "." in the
  // current numeric locale, or a rounding mode other than to nearest. Then the caller
  // formats with printf itself.
  bool usable() const { return usable_; }

  // Appends the formatted text; values in the order of the conversions, of their kinds.
  void append(std::string& out, std::initializer_list<Value> values) const;

 private:
  enum class Kind { text, number, real };
  std::vector<std::string> pieces_;  // the text before each conversion, and after the last
  std::vector<Kind> kinds_;
  bool usable_ = true;
};

// Appends what printf's "%f" writes for v (six decimals, rounded to nearest, ties to even
// on the exact binary value), in the "C" numeric locale.
void append_fixed6(std::string& out, double v);

}  // namespace clib::text

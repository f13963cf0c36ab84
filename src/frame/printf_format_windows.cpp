// MinGW's runtime writes a NaN without its sign: a '-' is put in front of each plain
// floating conversion whose value is a NaN with its sign bit set, as glibc writes it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/printf_format.h"

namespace clib::printf_format::platform {
namespace {

enum class Length { none, hh, h, l, ll, z, j, t, L };

// Moves p past the modifier and leaves it on the conversion letter: "lld" returns ll with p on
// 'd'. Without a modifier p stays put.
Length length_modifier(const char*& p) {
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') return ++p, Length::hh;
      return Length::h;
    case 'l':
      ++p;
      if (*p == 'l') return ++p, Length::ll;
      return Length::l;
    case 'z':
      return ++p, Length::z;
    case 'j':
      return ++p, Length::j;
    case 't':
      return ++p, Length::t;
    case 'L':
      return ++p, Length::L;
    default:
      return Length::none;
  }
}

// Steps args past one integer by reading it at the type it was passed as; a wrong type would
// misplace every later argument. h and hh fall to int, since variadic arguments narrower than int
// are promoted to it.
void skip_integer(va_list& args, Length length) {
  switch (length) {
    case Length::l:
      (void)va_arg(args, long);
      break;
    case Length::ll:
      (void)va_arg(args, long long);
      break;
    case Length::z:
      (void)va_arg(args, std::size_t);
      break;
    case Length::j:
      (void)va_arg(args, std::intmax_t);
      break;
    case Length::t:
      (void)va_arg(args, std::ptrdiff_t);
      break;
    default:
      (void)va_arg(args, int);
      break;
  }
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

const char* runtime_format(const char* format, va_list args, std::string& storage) {
  // Reading advances a va_list, so the walk uses a copy and args stays usable for the formatting
  // itself.
  va_list walk;
  va_copy(walk, args);
  std::size_t taken = 0;  // bytes of format already copied into storage
  bool mended = false;
  bool known = true;
  const char* p = format;
  while (known && *p != '\0') {
    if (*p++ != '%') continue;
    const char* start = p - 1;
    if (*p == '%') {
      ++p;
      continue;
    }
    // With a width, a '-' put in front would be parted from the value by the padding. A precision
    // leaves plain true, so "%.3f" is still mended.
    bool plain = true;  // no flags, no width
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) plain = false, ++p;
    if (*p == '*') {
      plain = false, ++p;
      (void)va_arg(walk, int);
    }
    while (is_digit(*p)) plain = false, ++p;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        (void)va_arg(walk, int);
      }
      while (is_digit(*p)) ++p;
    }
    const Length length = length_modifier(p);
    const char conversion = *p;
    if (conversion == '\0') break;
    ++p;
    switch (conversion) {
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X':
      case 'c':
        skip_integer(walk, length);
        break;
      case 's':
      case 'p':
      case 'n':
        (void)va_arg(walk, void*);
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        if (length == Length::L) {
          (void)va_arg(walk, long double);
          break;
        }
        const double value = va_arg(walk, double);
        if (plain && std::isnan(value) && std::signbit(value)) {
          // Copies the text before the '%' and adds the sign; taken stays at the '%', so the
          // conversion follows with the next append. For "a %f", at is 2 and the result is "a
          // -%f".
          const auto at = static_cast<std::size_t>(start - format);
          storage.append(format + taken, at - taken);
          storage += '-';
          taken = at;
          mended = true;
        }
        break;
      }
      default:  // a conversion this walk does not know: the rest is left as it is
        // Without this argument's type the later ones cannot be located; mends already made are
        // kept.
        known = false;
        break;
    }
  }
  va_end(walk);
  // After a mend the result points into storage, which must stay unchanged while it is used.
  if (!mended) return format;
  storage.append(format + taken);
  return storage.c_str();
}

}  // namespace clib::printf_format::platform

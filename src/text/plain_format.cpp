/*
 * Formats in two stages: the constructor cuts a format once into literal pieces and conversion
 * kinds, and append then joins the pieces with the values. Reals go through append_fixed6, which
 * turns the double into a whole count of millionths in integers, so that rounding is exact, and
 * leaves non-finite and very large values to printf. usable() must be checked before append,
 * because an unsupported conversion adds a piece without a kind.
 */
#include "text/plain_format.h"

#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/printf_format.h"

namespace clib::text {
namespace {

using Wide = unsigned __int128;

void append_digits(std::string& out, Wide value) {
  if (value <= UINT64_MAX) {  // the usual case, without 128-bit divisions
    char digits[20];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(value));
    out.append(digits, end.ptr);
    return;
  }
  // 128 bits need at most 39 digits; they come out lowest first and are appended in reverse.
  char digits[40];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

void append_printf(std::string& out, double v) {
  out += printf_format::print("%f", v);
}

}  // namespace

void append_fixed6(std::string& out, double v) {
  if (!std::isfinite(v)) return append_printf(out, v);
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);
  // |v| = mantissa * 2^shift exactly, mantissa < 2^53.
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;
  if (shift > 10) return append_printf(out, v);  // above 2^63: rare, left to printf
  // Taken from the sign bit before rounding, so -0.0 gives "-0.000000", as printf does.
  if (std::signbit(v)) out.push_back('-');
  Wide millionths;
  if (shift >= 0) {
    millionths = static_cast<Wide>(mantissa << shift) * 1000000u;
  } else if (shift <= -128) {
    millionths = 0;  // below 2^-75: rounds to 0
  } else {
    const Wide scaled = static_cast<Wide>(mantissa) * 1000000u;  // below 2^73
    const int k = -shift;
    millionths = scaled >> k;
    const Wide rest = scaled - (millionths << k);
    const Wide half = static_cast<Wide>(1) << (k - 1);
    // 0.0078125 is 7812.5 millionths: rest equals half and 7812 is even, so it stays 0.007812;
    // 0.0234375 (23437.5) goes up to 0.023438.
    if (rest > half || (rest == half && (millionths & 1u) != 0)) ++millionths;
  }
  unsigned decimals;
  if (millionths <= UINT64_MAX) {
    const auto narrow = static_cast<std::uint64_t>(millionths);
    append_digits(out, narrow / 1000000u);
    decimals = static_cast<unsigned>(narrow % 1000000u);
  } else {
    append_digits(out, millionths / 1000000u);
    decimals = static_cast<unsigned>(millionths % 1000000u);
  }
  out.push_back('.');
  char six[6];
  // Filling all six places from the right keeps leading zeros: 7812 becomes "007812".
  for (int i = 5, d = static_cast<int>(decimals); i >= 0; --i, d /= 10) {
    six[i] = static_cast<char>('0' + d % 10);
  }
  out.append(six, 6);
}

PlainFormat::PlainFormat(std::string_view format) {
  std::string piece;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      piece.push_back(format[i]);
      continue;
    }
    // A lone '%' at the end reads as '\0' and so makes the format unusable.
    const char c = i + 1 < format.size() ? format[i + 1] : '\0';
    ++i;
    if (c == '%') {
      piece.push_back('%');
      continue;
    }
    if (c == 's') {
      kinds_.push_back(Kind::text);
    } else if (c == 'd') {
      kinds_.push_back(Kind::number);
    } else if (c == 'f') {
      kinds_.push_back(Kind::real);
    } else {
      usable_ = false;
    }
    // In a usable format pieces_ holds one entry more than kinds_: "%s: %d!" gives "", ": " and
    // "!".
    pieces_.push_back(std::move(piece));
    piece.clear();
  }
  pieces_.push_back(std::move(piece));
  const lconv* numeric = std::localeconv();
  // Locale and rounding mode are read only here, so the answer holds while neither changes.
  if (numeric == nullptr || numeric->decimal_point == nullptr ||
      std::strcmp(numeric->decimal_point, ".") != 0 || std::fegetround() != FE_TONEAREST) {
    usable_ = false;
  }
}

void PlainFormat::append(std::string& out, std::initializer_list<Value> values) const {
  const Value* value = values.begin();
  for (std::size_t i = 0; i < kinds_.size(); ++i, ++value) {
    out += pieces_[i];
    if (value == values.end()) return;  // the caller's mistake: stop short
    switch (kinds_[i]) {
      case Kind::text:
        out += value->text != nullptr ? value->text : "(null)";
        break;
      case Kind::number: {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value->number).ptr;
        out.append(digits, end);
        break;
      }
      case Kind::real:
        append_fixed6(out, value->real);
        break;
    }
  }
  out += pieces_.back();
}

}  // namespace clib::text

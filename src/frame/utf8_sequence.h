// Reading UTF-8 one sequence at a time, as every conversion of CLIB takes it apart: a valid
// sequence gives its code point; an invalid one spans its lead byte and the continuation bytes
// that follow it, up to the length the lead announces (1 for a stray byte).
#pragma once

#include <cstddef>
#include <string_view>

namespace clib::text {

struct Utf8Sequence {
  char32_t code_point;  // meaningful only when valid
  std::size_t length;   // at least 1
  bool valid;
};

// The sequence that starts at text[at] (at < text.size()).
inline Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t expected = 1;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    expected = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    expected = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    expected = 4, c = lead & 0x07, minimum = 0x10000;
  }
  std::size_t length = 1;
  while (length < expected && at + length < text.size() && (byte(at + length) & 0xC0) == 0x80) {
    c = (c << 6) | (byte(at + length) & 0x3F);
    ++length;
  }
  const bool valid = expected > 1 && length == expected && c >= minimum && c <= 0x10FFFF &&
                     !(c >= 0xD800 && c <= 0xDFFF);
  return {c, length, valid};
}

}  // namespace clib::text

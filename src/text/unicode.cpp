// UTF-8 <-> wide text, written out by hand so that no locale is involved.
#include <cstdint>
#include <type_traits>

#include "frame/codepage.h"
#include "frame/utf8_sequence.h"

namespace clib::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void append_utf8(std::string& out, char32_t c) {
  // Callers may pass any value: surrogates and numbers above 0x10FFFF come out as U+FFFD, so what
  // is appended is well-formed UTF-8.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void append_wide(std::wstring& out, char32_t c) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
      // 0x200, give 0xDE00.
      c -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
      return;
    }
  }
  out += static_cast<wchar_t>(c);
}

// Decodes one UTF-8 sequence starting at text[i]; advances i past it.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const Utf8Sequence sequence = utf8_sequence_at(text, i);
  // The loop in utf8_to_wide ends only if length is at least 1, for an invalid sequence too.
  i += sequence.length;
  return sequence.valid ? sequence.code_point : kReplacement;
}

}  // namespace

std::string wide_to_utf8(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // The unsigned type of the same width prevents sign extension where wchar_t is signed. A
    // negative 32-bit unit turns into a value above 0x10FFFF, which append_utf8 replaces.
    char32_t c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(wide[i]));
    if constexpr (sizeof(wchar_t) == 2) {
      // A high surrogate without a low one after it stays as it is and append_utf8 writes U+FFFD;
      // the next unit is then read on its own.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
        char32_t low = static_cast<char16_t>(wide[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    append_utf8(out, c);
  }
  return out;
}

std::wstring utf8_to_wide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) append_wide(out, next_code_point(utf8, i));
  return out;
}

}  // namespace clib::text

// Code pages through the C library's iconv (Linux and other POSIX systems).
#include "frame/codepage.h"

#include <iconv.h>

#include <cerrno>

#include "frame/utf8_sequence.h"

namespace clib::text {
namespace {

// Converts text between two iconv encodings. A sequence iconv rejects is copied through as
// it was (one UTF-8 sequence when converting from UTF-8, one byte otherwise).
std::string convert(std::string_view text, const char* to, const char* from, bool from_utf8) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  // Closed however the conversion ends: a string that cannot grow throws std::bad_alloc.
  struct Closer {
    iconv_t cd;
    ~Closer() { iconv_close(cd); }
  } closer{cd};
  std::string out;
  out.reserve(text.size() * 2 + 8);
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    std::size_t result = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, dst - buffer);
    if (result != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: keep the offending bytes unconverted and go on after them.
    std::size_t skip = from_utf8 ? utf8_sequence_at({in, in_left}, 0).length : 1;
    out.append(in, skip);
    in += skip;
    in_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer;
  std::size_t dst_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dst_left);
  out.append(buffer, dst - buffer);
  return out;
}

bool is_utf8_name(const std::string& encoding) {
  return encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8" || encoding == "utf8";
}

}  // namespace

bool codepage_known(const std::string& encoding) {
  if (is_utf8_name(encoding)) return true;
  iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::string utf8_to_codepage(std::string_view utf8, const std::string& encoding) {
  if (is_utf8_name(encoding)) return std::string(utf8);
  return convert(utf8, encoding.c_str(), "UTF-8", true);
}

std::string codepage_to_utf8(std::string_view text, const std::string& encoding) {
  if (is_utf8_name(encoding)) return std::string(text);
  return convert(text, "UTF-8", encoding.c_str(), false);
}

}  // namespace clib::text

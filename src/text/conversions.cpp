// The exported conversions between wide text, UTF-8 and the code pages of the settings.
#include "text/conversions.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "frame/arguments.h"
#include "frame/codepage.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/settings.h"

namespace {

// A malloc'd copy of bytes followed by extra_zeros zero bytes; null when memory is exhausted.
char* new_buffer(const std::string& bytes, std::size_t extra_zeros) {
  // calloc has already zeroed the tail, so copying the text leaves it terminated: 3 bytes with 2
  // extra zeros take 5 bytes. An empty text skips the copy.
  auto* buffer = static_cast<char*>(std::calloc(bytes.size() + extra_zeros, 1));
  if (buffer != nullptr && !bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  return buffer;
}

// A null text becomes the empty result (after the note on standard error).
std::wstring_view wide_or_empty(const wchar_t* w, const char* export_name) {
  if (w != nullptr) return w;
  clib::report_null_argument(export_name, "text");
  return {};
}

// The text of a string record up to its first zero unit, as c_str() presents it.
template <class C>
std::basic_string_view<C> c_str_view(const clib::StringRecord<C>& s) {
  // Without a zero unit find gives npos, and substr then keeps the whole text.
  std::basic_string_view<C> text = s.view();
  return text.substr(0, text.find(C{}));
}

clib::NarrowString utf8_to_console_string(std::string_view utf8) {
  return clib::NarrowString::from(clib::text::wide_to_console(clib::text::utf8_to_wide(utf8)));
}

}  // namespace

extern "C" {

// A null w gives null without a note, unlike the other buffer exports. Null is also the result
// when the allocation fails.
CLIB_EXPORT char* c__WCHAR_Utf8(const wchar_t* w) {
  return clib::guarded(__func__, static_cast<char*>(nullptr), [&]() -> char* {
    if (w == nullptr) return nullptr;
    return new_buffer(clib::text::wide_to_utf8(w), 1);
  });
}

CLIB_EXPORT char* c__unicode_UTF8(const clib::WideString* s) {
  return clib::guarded(__func__, static_cast<char*>(nullptr), [&]() -> char* {
    if (s == nullptr) {
      clib::report_null_argument("c__unicode_UTF8", "string");
      return new_buffer({}, 2);
    }
    return new_buffer(clib::text::wide_to_utf8(c_str_view(*s)), 2);
  });
}

CLIB_EXPORT char* c__wchar_char(const wchar_t* w) {
  return clib::guarded(__func__, static_cast<char*>(nullptr), [&]() -> char* {
    // The text goes through UTF-8 first, because the code page conversion below starts from UTF-8.
    std::string utf8 = clib::text::wide_to_utf8(wide_or_empty(w, "c__wchar_char"));
    std::string encoding = clib::settings::ansi_encoding();
    if (!clib::text::codepage_known(encoding)) {
      // The key contains the code page's name, so a different unknown name counts as a separate
      // message.
      clib::console::error_once("CLIB_ANSI_ENCODING=" + encoding,
                                "CLIB_ANSI_ENCODING: the code page \"" + encoding +
                                    "\" is not known to this system; c__wchar_char returns "
                                    "UTF-8\n");
    }
    return new_buffer(clib::text::utf8_to_codepage(utf8, encoding), 1);
  });
}

CLIB_EXPORT char* c__wstring_UTF8(const clib::WideString* s) {
  return clib::guarded(__func__, static_cast<char*>(nullptr), [&]() -> char* {
    if (s == nullptr) {
      clib::report_null_argument("c__wstring_UTF8", "string");
      return new_buffer({}, 1);
    }
    // The view needs no cut at a zero unit, since the conversion stops there itself. The size in
    // units serves as the limit in bytes: with 5 units of 2 bytes each, two characters (4 bytes)
    // are kept, because a third would make 6.
    std::string converted = clib::text::wide_to_current_locale(s->view(), s->size());
    // Large enough because the conversion was held to s->size() bytes; the extra byte is for the
    // terminator.
    auto* buffer = static_cast<char*>(std::malloc(s->size() + 1));
    if (buffer == nullptr) return nullptr;
    std::memcpy(buffer, converted.data(), converted.size());
    buffer[converted.size()] = '\0';
    return buffer;
  });
}

CLIB_EXPORT void wchar_string(const wchar_t* w, clib::NarrowString* out) {
  clib::guarded(__func__, [&] {
    if (!clib::all_present("wchar_string", {{w, "text"}, {out, "string"}})) return;
    // assign may free the heap text that out already holds, so out must be a valid record on
    // entry, not raw memory.
    out->assign(clib::text::wide_to_console(w));
  });
}

CLIB_EXPORT clib::NarrowString s__UTF8_unicode(const char* utf8) {
  return clib::guarded(__func__, clib::NarrowString::empty(), [&]() -> clib::NarrowString {
    if (utf8 == nullptr) {
      clib::report_null_argument("s__UTF8_unicode", "text");
      return clib::NarrowString::empty();
    }
    return utf8_to_console_string(utf8);
  });
}

CLIB_EXPORT clib::NarrowString s__UTF8S_unicode(const clib::NarrowString* utf8) {
  return clib::guarded(__func__, clib::NarrowString::empty(), [&]() -> clib::NarrowString {
    if (utf8 == nullptr) {
      clib::report_null_argument("s__UTF8S_unicode", "string");
      return clib::NarrowString::empty();
    }
    // Cutting at the first zero unit makes a record convert just as the same text passed to
    // s__UTF8_unicode would.
    return utf8_to_console_string(c_str_view(*utf8));
  });
}

}  // extern "C"

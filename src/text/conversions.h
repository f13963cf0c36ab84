// The text conversions of the boundary, also called inside CLIB (wide property names become
// UTF-8 before every lookup).
//
// The char* results are new buffers from malloc: the caller owns them and may release them
// with free(); no export does. The narrow string results are records returned by value whose
// heap text (capacity 16 and above) also comes from malloc.
//
// Code pages: UTF-8 for c__WCHAR_Utf8 and c__unicode_UTF8; the ANSI code page of the settings
// for c__wchar_char; the console code page of the settings for wchar_string, s__UTF8_unicode
// and s__UTF8S_unicode (unset, both are GBK on Linux and the system's ANSI and OEM code pages
// on Windows); the C runtime's current locale for c__wstring_UTF8. Wide text is UTF-16 on
// Windows: a surrogate pair is one character, a lone surrogate becomes U+FFFD.
//
// A null text (or string object) is reported on standard error: the buffer exports then
// return a buffer holding only a terminator, the string exports an empty string, and
// wchar_string leaves its output as it was.
#pragma once

#include "frame/export.h"
#include "frame/flag.h"
#include "text/string_record.h"

extern "C" {

// UTF-8 of w with its terminator; null when w is null.
CLIB_EXPORT char* c__WCHAR_Utf8(const wchar_t* w);
// UTF-8 of the text up to the first zero unit, followed by two zero bytes.
CLIB_EXPORT char* c__unicode_UTF8(const clib::WideString* s);
// w in the ANSI code page, terminated.
CLIB_EXPORT char* c__wchar_char(const wchar_t* w);
// At most s.size() bytes of the current locale's conversion, terminated; it stops at the
// first unit the locale does not convert.
CLIB_EXPORT char* c__wstring_UTF8(const clib::WideString* s);
// Writes w in the console code page into out.
CLIB_EXPORT void wchar_string(const wchar_t* w, clib::NarrowString* out);
// UTF-8 text (by way of wide text) in the console code page.
CLIB_EXPORT clib::NarrowString s__UTF8_unicode(const char* utf8);
CLIB_EXPORT clib::NarrowString s__UTF8S_unicode(const clib::NarrowString* utf8);

// Traces the scan for the first byte of separator ("c找  %c" per byte looked at, then
// "i位置  %d" with its position) and returns the text before it (left) or after it. Without
// the separator the whole text is before it and nothing after. left is tested on its low
// byte.
CLIB_EXPORT clib::NarrowString sΔ找分隔左右LIB(char* text, const char* separator, clib::Flag left);

}  // extern "C"

// Code pages through the system's conversions (MultiByteToWideChar, WideCharToMultiByte).
// A setting names a code page the way CLIB's other builds accept it ("GBK", "CP1252",
// "ISO-8859-1", any letter case) or by its number ("936"); the table maps the names to
// numbers.
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "frame/codepage.h"
#include "frame/utf8_sequence.h"

namespace clib::text {
namespace {

struct NamedCodePage {
  std::string_view name;  // upper case
  UINT number;
};

constexpr NamedCodePage kNamedCodePages[] = {
    {"UTF-8", CP_UTF8},   {"UTF8", CP_UTF8},  {"GBK", 936},
    {"GB2312", 936},      {"EUC-CN", 936},    {"EUCCN", 936},
    {"GB18030", 54936},   {"BIG5", 950},      {"BIG-5", 950},
    {"SHIFT_JIS", 932},   {"SHIFT-JIS", 932}, {"SJIS", 932},
    {"EUC-JP", 20932},    {"EUC-KR", 51949},  {"UHC", 949},
    {"JOHAB", 1361},      {"KOI8-R", 20866},  {"KOI8-U", 21866},
    {"US-ASCII", 20127},  {"ASCII", 20127},   {"ANSI_X3.4-1968", 20127},
    {"LATIN1", 28591},    {"LATIN2", 28592},  {"TIS-620", 874},
    {"MACINTOSH", 10000},
};

// Prefixes followed by a code-page number: "CP936", "WINDOWS-1252", "IBM437".
constexpr std::string_view kNumberPrefixes[] = {"CP", "WINDOWS-", "IBM"};
// "ISO-8859-n" and its spellings; the system numbers them 28590 + n.
constexpr std::string_view kIso8859Prefixes[] = {"ISO-8859-", "ISO8859-", "ISO_8859-", "ISO8859"};

std::string upper_case(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::optional<UINT> number_of(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  UINT number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<UINT>(c - '0');
  }
  return number;
}

std::optional<UINT> named_number(const std::string& encoding) {
  const std::string name = upper_case(encoding);
  for (const NamedCodePage& entry : kNamedCodePages)
    if (entry.name == name) return entry.number;
  for (std::string_view prefix : kIso8859Prefixes) {
    if (name.rfind(prefix, 0) != 0) continue;
    std::optional<UINT> part = number_of(std::string_view(name).substr(prefix.size()));
    if (part && *part >= 1 && *part <= 16) return 28590 + *part;
    return std::nullopt;
  }
  for (std::string_view prefix : kNumberPrefixes)
    if (name.rfind(prefix, 0) == 0) return number_of(std::string_view(name).substr(prefix.size()));
  return number_of(name);
}

// The code page a setting names, when the system can convert with it. The pseudo code
// pages 0 to 3 (ANSI, OEM, Mac, thread) are not accepted as numbers: a setting names a real
// one.
std::optional<UINT> usable_codepage(const std::string& encoding) {
  std::optional<UINT> number = named_number(encoding);
  if (!number || *number < 37) return std::nullopt;
  if (*number != CP_UTF8 && !IsValidCodePage(*number)) return std::nullopt;
  return number;
}

// Code pages whose conversions take no flags at all (the system rejects them otherwise).
bool takes_no_flags(UINT codepage) {
  return codepage == 42 || codepage == 50220 || codepage == 50221 || codepage == 50222 ||
         codepage == 50225 || codepage == 50227 || codepage == 50229 || codepage == 65000 ||
         (codepage >= 57002 && codepage <= 57011);
}

DWORD to_wide_flags(UINT codepage) {
  return takes_no_flags(codepage) ? 0 : MB_ERR_INVALID_CHARS;
}

DWORD to_narrow_flags(UINT codepage) {
  return takes_no_flags(codepage) || codepage == 54936 ? 0 : WC_NO_BEST_FIT_CHARS;
}

// Appends wide text in the code page; false (and nothing appended) when a character has no
// form there.
bool append_narrow(std::string& out, std::wstring_view wide, UINT codepage) {
  if (wide.empty()) return true;
  BOOL used_default = FALSE;
  BOOL* detect = codepage == 65000 ? nullptr : &used_default;
  const int units = static_cast<int>(wide.size());
  int needed = WideCharToMultiByte(codepage, to_narrow_flags(codepage), wide.data(), units, nullptr,
                                   0, nullptr, detect);
  if (needed <= 0 || used_default) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(needed));
  int written = WideCharToMultiByte(codepage, to_narrow_flags(codepage), wide.data(), units,
                                    out.data() + start, needed, nullptr, nullptr);
  if (written != needed) {
    out.resize(start);
    return false;
  }
  return true;
}

// Valid UTF-8 in the code page; a character the code page cannot hold keeps its UTF-8 bytes.
void append_valid_utf8(std::string& out, std::string_view utf8, UINT codepage) {
  if (append_narrow(out, utf8_to_wide(utf8), codepage)) return;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::string_view character = utf8.substr(i, utf8_sequence_at(utf8, i).length);
    if (!append_narrow(out, utf8_to_wide(character), codepage)) out.append(character);
    i += character.size();
  }
}

// Stretches of valid UTF-8 are converted at most this many bytes at a time.
constexpr std::size_t kStretchBytes = 4096;

}  // namespace

bool codepage_known(const std::string& encoding) {
  return usable_codepage(encoding).has_value();
}

std::string utf8_to_codepage(std::string_view utf8, const std::string& encoding) {
  std::optional<UINT> codepage = usable_codepage(encoding);
  if (!codepage || *codepage == CP_UTF8) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t stretch = 0;  // start of the valid text not yet converted
  std::size_t i = 0;
  while (i < utf8.size()) {
    Utf8Sequence sequence = utf8_sequence_at(utf8, i);
    if (sequence.valid && i - stretch < kStretchBytes) {
      i += sequence.length;
      continue;
    }
    append_valid_utf8(out, utf8.substr(stretch, i - stretch), *codepage);
    if (!sequence.valid) {
      out.append(utf8.substr(i, sequence.length));
      i += sequence.length;
    }
    stretch = i;
  }
  append_valid_utf8(out, utf8.substr(stretch), *codepage);
  return out;
}

std::string codepage_to_utf8(std::string_view text, const std::string& encoding) {
  std::optional<UINT> codepage = usable_codepage(encoding);
  if (!codepage || *codepage == CP_UTF8) return std::string(text);
  const DWORD flags = to_wide_flags(*codepage);
  if (text.size() < kStretchBytes * 1024) {
    const int bytes = static_cast<int>(text.size());
    int needed = MultiByteToWideChar(*codepage, flags, text.data(), bytes, nullptr, 0);
    if (needed > 0) {
      std::wstring wide(static_cast<std::size_t>(needed), L'\0');
      if (MultiByteToWideChar(*codepage, flags, text.data(), bytes, wide.data(), needed) == needed)
        return wide_to_utf8(wide);
    }
  }
  // Character by character: the shortest run of bytes that decodes, else one byte as it is.
  CPINFO info;
  const std::size_t longest = GetCPInfo(*codepage, &info) ? info.MaxCharSize : 4;
  std::string out;
  std::array<wchar_t, 8> wide;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t taken = 0;
    for (std::size_t length = 1; length <= longest && i + length <= text.size(); ++length) {
      int units = MultiByteToWideChar(*codepage, flags, text.data() + i, static_cast<int>(length),
                                      wide.data(), static_cast<int>(wide.size()));
      if (units > 0) {
        out += wide_to_utf8(std::wstring_view(wide.data(), static_cast<std::size_t>(units)));
        taken = length;
        break;
      }
    }
    if (taken == 0) {
      out += text[i];
      taken = 1;
    }
    i += taken;
  }
  return out;
}

}  // namespace clib::text

/*
 * Formats console text and routes it to the C streams or into a capture. Formatted output passes
 * through format_text, which converts the format with literal before values are inserted, so %s
 * arguments keep their own bytes. The resulting bytes end in write_out or write_err, which both
 * consult the shared active_capture pointer first. Captures nest as a stack through previous_, so
 * they must be destroyed in reverse order of construction.
 */
#include "frame/console.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "frame/codepage.h"
#include "frame/printf_format.h"
#include "frame/settings.h"

namespace clib::console {
namespace {

Capture* active_capture = nullptr;

std::string format_text(const char* format, va_list args) {
  return printf_format::format(literal(format).c_str(), args);
}

}  // namespace

void write_out(std::string_view bytes, bool flush) {
  if (active_capture != nullptr) {
    active_capture->out_.append(bytes);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  if (flush) std::fflush(stdout);
}

void write_err(std::string_view bytes) {
  if (active_capture != nullptr) {
    active_capture->err_.append(bytes);
    return;
  }
  // Buffered standard output goes out first, so that text printed earlier also appears earlier
  // when both streams share a terminal.
  std::fflush(stdout);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

// The reference stays valid for later calls, because a std::map does not move its elements on
// insertion. With the encoding in the key, a changed setting gets its own conversion.
const std::string& literal(const char* utf8) {
  static std::map<std::pair<std::string, std::string>, std::string> cache;
  std::pair<std::string, std::string> key{settings::message_encoding(), utf8};
  auto found = cache.find(key);
  if (found == cache.end()) {
    if (!text::codepage_known(key.first)) {
      // This cannot recurse: error_once hands its line straight to write_err without calling
      // literal.
      error_once("CLIB_CONSOLE_ENCODING=" + key.first,
                 "CLIB_CONSOLE_ENCODING: the code page \"" + key.first +
                     "\" is not known to this system; console text stays in UTF-8\n");
    }
    std::string converted = text::utf8_to_codepage(key.second, key.first);
    // The key is moved from here, so the conversion above has to read it first.
    found = cache.emplace(std::move(key), std::move(converted)).first;
  }
  return found->second;
}

void vprint(const char* format, va_list args) {
  write_out(format_text(format, args), false);
}

void print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprint(format, args);
  va_end(args);
}

void narrow_line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  text += '\n';
  write_out(text, true);
}

void wide_line(const char* literal_text, const wchar_t* wide) {
  std::string text = literal(literal_text);
  // The wide text joins the literal in its code page (what a "chs" wide stream gives),
  // converted here: the process's locale is never touched.
  if (wide != nullptr)
    text += text::utf8_to_codepage(text::wide_to_utf8(wide), settings::message_encoding());
  text += '\n';
  write_out(text, true);
}

void error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  write_err(text);
}

void error_once(std::string_view key, std::string_view line) {
  // The transparent comparator lets find take the string_view without building a std::string.
  static std::set<std::string, std::less<>> reported;
  if (reported.find(key) != reported.end()) return;
  reported.emplace(key);
  write_err(line);
}

void assertion_failed(const char* module, int line, const char* function, const char* condition) {
  error("BLI_assert failed: %s:%d, %s(), at '%s'\n", module, line, function, condition);
}

Capture::Capture() : previous_(active_capture) {
  // Text still buffered from before the capture is written now, ahead of anything printed after it
  // ends.
  std::fflush(stdout);
  active_capture = this;
}

Capture::~Capture() {
  active_capture = previous_;
}

void Capture::clear() {
  out_.clear();
  err_.clear();
}

}  // namespace clib::console

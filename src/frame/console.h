// The console of the host process: every line CLIB prints goes through here.
//
// Message literals are written in the source as UTF-8. Before formatting, the literal text of
// a format is converted to the console's code page (GBK by default), once per literal; values
// inserted through %s are written as the bytes they hold, so Blender names stay UTF-8.
//
// Channels: print() is printf on standard output; narrow_line() is a line of the narrow output
// stream (same file, line end and flush); wide_line() is the one line of wide text; error() is
// standard error. Nothing here changes the process's locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace clib::console {

void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vprint(const char* format, va_list args);

// A line of the narrow stream: the formatted text, "\n", then a flush.
void narrow_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The wide stream's line: literal (UTF-8) and wide text, both in the code page of the
// message literals.
void wide_line(const char* literal, const wchar_t* wide);

void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line about the host's environment (a setting that cannot be used), written as it is on
// standard error the first time this key is seen in the process, and never again: a console
// that prints a line per frame is not drowned by the same complaint. A new key (another
// value of the setting) is reported again.
void error_once(std::string_view key, std::string_view line);

// "BLI_assert failed: %s:%d, %s(), at '%s'\n" on standard error; the caller goes on.
void assertion_failed(const char* module, int line, const char* function, const char* condition);

// A UTF-8 literal in the console's code page (cached per text and code page).
const std::string& literal(const char* utf8);

// While a Capture lives, console output is collected in it instead of being written.
// Standard output (print, narrow and wide lines, in order) and standard error are kept apart.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  void clear();

 private:
  friend void write_out(std::string_view bytes, bool flush);
  friend void write_err(std::string_view bytes);
  std::string out_;
  std::string err_;
  Capture* previous_;
};

void write_out(std::string_view bytes, bool flush);
void write_err(std::string_view bytes);

}  // namespace clib::console

// Text conversions and the separator split: arbitrary bytes and arbitrary wide units (lone
// surrogates, units past U+10FFFF, embedded zeros), through every conversion export under
// the console and ANSI code pages the add-on may meet.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "text/conversions.h"

namespace {

const char* const kCodePages[] = {"GBK", "UTF-8", "CP1252", "SHIFT_JIS", "NO-SUCH-CODEPAGE"};

void take(char* buffer) {
  std::free(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  setenv("CLIB_ANSI_ENCODING", kCodePages[in.ConsumeIntegralInRange<int>(0, 4)], 1);
  setenv("CLIB_CONSOLE_ENCODING", kCodePages[in.ConsumeIntegralInRange<int>(0, 4)], 1);

  std::wstring wide;
  for (int i = in.count(64); i > 0; --i) {
    wide.push_back(static_cast<wchar_t>(in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 0x7F)
                                                         : in.ConsumeIntegral<std::uint32_t>()));
  }
  std::string separator = in.name(3);
  bool left = in.ConsumeBool();
  std::string bytes = in.ConsumeRemainingBytesAsString();

  take(c__WCHAR_Utf8(wide.c_str()));
  take(c__wchar_char(wide.c_str()));
  clib::WideString wide_record = clib::WideString::from(wide);
  take(c__unicode_UTF8(&wide_record));
  take(c__wstring_UTF8(&wide_record));
  wide_record.release();

  clib::NarrowString out = clib::NarrowString::from(bytes);
  wchar_string(wide.c_str(), &out);
  out.release();

  clib::NarrowString from_bytes = s__UTF8_unicode(bytes.c_str());
  clib::NarrowString from_record = s__UTF8S_unicode(&from_bytes);
  from_bytes.release();
  from_record.release();

  std::vector<char> text(bytes.begin(), bytes.end());
  text.push_back('\0');
  clib::NarrowString side = sΔ找分隔左右LIB(text.data(), separator.c_str(), left);
  side.release();
  return 0;
}

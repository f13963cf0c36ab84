// The narrow and wide string records that cross the boundary.
//
// Record (five 64-bit words): a bookkeeping word (null here); 16 bytes holding the text itself
// while the capacity is below 16 bytes' worth of units, otherwise the address of the text in
// their first 8 bytes; the length in units; the capacity in units (terminator excluded).
// For narrow text the text is inline up to 15 bytes; for wide text up to 16 / sizeof(wchar_t)
// - 1 units. Heap text comes from malloc, so a caller that receives a string may release it
// with free() of the text address when the capacity is at or above the inline limit.
// Strings handed to CLIB to be written must hold inline text or malloc'd text.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace clib {

template <class C>
struct StringRecord {
  static constexpr std::size_t kInlineUnits = 16 / sizeof(C);

  void* bookkeeping;
  union {
    C inline_text[kInlineUnits];
    C* heap_text;
  };
  std::size_t length;
  std::size_t capacity_units;

  static StringRecord from(std::basic_string_view<C> text) {
    StringRecord s = empty();
    s.assign(text);
    return s;
  }
  static StringRecord empty() {
    StringRecord s;
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.capacity_units = kInlineUnits - 1;
    return s;
  }

  bool is_inline() const { return capacity_units < kInlineUnits; }
  const C* c_str() const { return is_inline() ? inline_text : heap_text; }
  C* data() { return is_inline() ? inline_text : heap_text; }
  std::size_t size() const { return length; }
  std::basic_string_view<C> view() const { return {c_str(), length}; }

  // Replaces the text; heap text that no longer fits is freed. Text that fits inline stays
  // inline (an inline record always reports the full inline capacity). False when memory is
  // exhausted (the string is left as it was).
  bool assign(std::basic_string_view<C> text) {
    const bool fits = is_inline() ? text.size() < kInlineUnits : text.size() <= capacity_units;
    if (fits) {
      if (is_inline()) capacity_units = kInlineUnits - 1;
      write(data(), text);
      return true;
    }
    C* grown = static_cast<C*>(std::malloc((text.size() + 1) * sizeof(C)));
    if (grown == nullptr) return false;
    write(grown, text);
    if (!is_inline()) std::free(heap_text);
    heap_text = grown;
    capacity_units = text.size();
    return true;
  }

  // Frees heap text; the record becomes the empty string.
  void release() {
    if (!is_inline()) std::free(heap_text);
    *this = empty();
  }

 private:
  void write(C* target, std::basic_string_view<C> text) {
    if (!text.empty()) std::memmove(target, text.data(), text.size() * sizeof(C));
    target[text.size()] = C{};
    length = text.size();
  }
};

using NarrowString = StringRecord<char>;
using WideString = StringRecord<wchar_t>;

static_assert(sizeof(NarrowString) == 40 && std::is_trivially_copyable_v<NarrowString>);
static_assert(sizeof(WideString) == 40 && std::is_trivially_copyable_v<WideString>);
static_assert(offsetof(NarrowString, length) == 24 && offsetof(NarrowString, capacity_units) == 32);

}  // namespace clib

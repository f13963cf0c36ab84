// A bool flag argument of the boundary. A caller may set only the flag's low byte and leave
// the rest of its register as it was, so a flag parameter is the register-wide clib::Flag and
// is read through is_set(). Declared bool or unsigned char, Clang assumes the caller cleared
// the bits above the byte and may test the whole register.
#pragma once

namespace clib {

using Flag = unsigned int;

inline bool is_set(Flag flag) {
  return (flag & 0xFFu) != 0;
}

}  // namespace clib

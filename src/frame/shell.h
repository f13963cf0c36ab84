// Asking the desktop to open a path (a folder or a document), the platform service behind
// OPEN_FLODER. Results follow the Windows shell's convention, which the add-on tests:
// above 32 success, 32 or below failure.
#pragma once

#include <cstdint>

namespace clib::shell {

inline constexpr std::intptr_t kOpened = 42;
inline constexpr std::intptr_t kFileNotFound = 2;    // the path does not exist
inline constexpr std::intptr_t kNoAssociation = 31;  // no program could be started for it

// Asks the desktop to open the UTF-8 path, never through a command line built from it. On
// Windows the shell's "open" verb and its result; elsewhere the opener program (setting
// CLIB_OPENER) started with path as its one argument and not waited for (kOpened, or one of
// the failures above).
std::intptr_t open_path(const char* path);

}  // namespace clib::shell

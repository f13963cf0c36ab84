// The sample .blend files the tests read, and the names tests use for the reader
// (blendfile/file.h).
#pragma once

#include <string>
#include <vector>

#include "blendfile/file.h"

namespace clib::test::blend {

using clib::blendfile::Block;
using clib::blendfile::Field;
using clib::blendfile::File;
using clib::blendfile::Struct;

// The sample files' folder (CLIB_SHARED_DIR/blend) and its .blend files, sorted; empty when
// the folder is absent.
std::string shared_blend_dir();
std::vector<std::string> shared_blend_files();

}  // namespace clib::test::blend

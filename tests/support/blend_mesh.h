// A mesh of a real .blend file rebuilt in test-host memory by the reader (blendfile/host_build.h):
// ID name, mvert (co, no, flag, bweight), medge, mpoly, mloop, their counts and the shape keys,
// copied field by field through the file's struct catalogue.
#pragma once

#include <string>
#include <string_view>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

// file is a path, or a file name in the sample folder (CLIB_SHARED_DIR/blend). mesh_name is
// the mesh's name without "ME"; empty takes the file's first mesh. Returns null when the
// file or the mesh is not available (callers GTEST_SKIP()); *why then tells the reason.
Mesh* load_blend_mesh(Host& host, std::string_view file, std::string_view mesh_name = "",
                      std::string* why = nullptr);

}  // namespace clib::test

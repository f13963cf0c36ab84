// clib-blend: lists the objects of a Blender .blend file and runs chosen exports of libCLIB.so
// on its meshes, rebuilt in memory as Blender lays them out. `clib-blend --help` tells how.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "blendfile/file.h"
#include "options.h"
#include "session.h"

namespace {

using clib::tool::Session;

const std::map<std::string, int (*)(Session&)> kCommands = {
    {"triangles", clib::tool::run_triangles}, {"normals", clib::tool::run_normals},
    {"faces", clib::tool::run_faces},         {"lengths", clib::tool::run_lengths},
    {"frames", clib::tool::run_frames},       {"keys", clib::tool::run_keys},
};

int fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "clib-blend: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    clib::tool::Options options = clib::tool::parse_options(argc, argv);
    if (options.help) {
      std::fputs(clib::tool::kUsage, stdout);
      return 0;
    }
    auto command = kCommands.find(options.command);
    if (!options.command.empty() && command == kCommands.end())
      throw clib::tool::UsageError("unknown command \"" + options.command + "\"");
    // The library's console lines read on a terminal unless the caller chose an encoding.
    setenv("CLIB_CONSOLE_ENCODING", "UTF-8", 0);
    clib::blendfile::File file = clib::blendfile::File::load(options.file);
    Session session(options, file);
    int status =
        options.command.empty() ? clib::tool::list_objects(session) : command->second(session);
    std::fflush(stdout);
    return status;
  } catch (const clib::tool::UsageError& e) {
    return fail(2, std::string(e.what()) + " (clib-blend --help tells how)");
  } catch (const clib::blendfile::Error& e) {
    return fail(1, e.what());
  } catch (const clib::tool::LibraryError& e) {
    return fail(3, e.what());
  } catch (const std::exception& e) {
    return fail(1, e.what());
  }
}

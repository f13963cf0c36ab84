/*
 * Turns argv into an Options value, or throws UsageError. One pass over the arguments handles
 * options wherever they stand and collects the remaining words, which are then split by position
 * into file, command and operands. Numeric values go through two parsers that refuse text with
 * anything left after the number. Command names and operand counts are not checked here.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace clib::tool {
namespace {

int parse_int(const std::string& text, const char* option) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test because strtol then leaves end on the terminator, just as after
  // a full parse. The bounds matter where long is wider than int: 3000000000 parses there but is
  // refused.
  if (text.empty() || *end != '\0' || errno != 0 || value < -2147483647L - 1 || value > 2147483647L)
    throw UsageError(std::string(option) + " needs an integer, not \"" + text + "\"");
  return static_cast<int>(value);
}

float parse_float(const std::string& text, const char* option) {
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  // Overflow comes back from strtof as infinity, so isfinite refuses 1e99 along with the texts inf
  // and nan; zero and negative numbers pass.
  if (text.empty() || *end != '\0' || !std::isfinite(value))
    throw UsageError(std::string(option) + " needs a number, not \"" + text + "\"");
  return value;
}

}  // namespace

const char* const kUsage =
    "usage: clib-blend [options] FILE [COMMAND [OPERANDS]]\n"
    "\n"
    "Without a command, lists the objects of FILE (a Blender 2.7x .blend file): name, type,\n"
    "data, and for meshes vertex, polygon and triangle counts and shape keys. Commands run\n"
    "exports of libCLIB.so on the file's objects rebuilt in memory:\n"
    "\n"
    "  triangles [OBJECT...]          fan triangle count of each mesh object\n"
    "  normals OBJECT                 per polygon: centre, unit normal, in-plane direction\n"
    "  faces OBJECT                   face centres and normals in world space\n"
    "                                 (--triangles: per fan triangle; --local: object space)\n"
    "  lengths OBJECT                 per polygon path length through its corners, and the mean\n"
    "  frames BASE TEMPLATE OUT.obj   the template mesh placed on every face of BASE, oriented\n"
    "                                 by the strands of --curve OBJECT (default: one straight\n"
    "                                 strand down through BASE), written as an OBJ file\n"
    "  keys OBJECT                    shape-key positions through both readers; with --key N\n"
    "                                 every position of key N (-1 the mesh, -2 the reference)\n"
    "\n"
    "options:\n"
    "  --library PATH   libCLIB.so to load (default: CLIB_LIBRARY, then beside clib-blend)\n"
    "  --key N          shape key for faces, lengths, frames and keys (default -1: none)\n"
    "  --curve OBJECT   strands for frames      --scale S   template scale for frames\n"
    "  --with-base      frames: write BASE into the OBJ file as well\n"
    "  --quiet          drop the library's own console lines\n"
    "\n"
    "Exit status: 0 done, 1 the file cannot be read or holds damaged data, 2 bad command line,\n"
    "3 libCLIB.so cannot be loaded or lacks an export the command needs.\n";

Options parse_options(int argc, char** argv) {
  Options options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it. The next argument is
    // taken as it stands, which lets "--key -1" work despite the dash.
    auto value = [&](const char* option) -> std::string {
      if (i + 1 >= argc) throw UsageError(std::string(option) + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h")
      options.help = true;
    else if (arg == "--library")
      options.library = value("--library");
    else if (arg == "--key")
      options.key = parse_int(value("--key"), "--key");
    else if (arg == "--curve")
      options.curve = value("--curve");
    else if (arg == "--scale")
      options.scale = parse_float(value("--scale"), "--scale");
    else if (arg == "--quiet" || arg == "-q")
      options.quiet = true;
    else if (arg == "--triangles")
      options.triangles = true;
    else if (arg == "--local")
      options.local = true;
    else if (arg == "--with-base")
      options.with_base = true;
    else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
      throw UsageError("unknown option " + std::string(arg));
    else
      words.emplace_back(arg);
  }
  // Comes before the file check so that --help works alone; a bad option on the same line has
  // already thrown.
  if (options.help) return options;
  if (words.empty()) throw UsageError("no .blend file given");
  options.file = words[0];
  if (words.size() > 1) options.command = words[1];
  // For "a.blend normals Cube" the operands are just Cube. With a file alone the offset is 1,
  // giving an empty list; 2 would start past the end.
  options.operands.assign(words.begin() + (words.size() > 1 ? 2 : 1), words.end());
  return options;
}

}  // namespace clib::tool

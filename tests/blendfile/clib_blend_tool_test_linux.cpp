// Linux only: clib-blend is a developer tool of the Linux build, which loads libCLIB.so.
// clib-blend as a person runs it: the listing, each command on a small written scene and on
// the sample files, and a clear message with its own exit status for every file, command line
// or library it cannot use. Commands whose exports this libCLIB.so lacks say so; their tests
// then skip.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/blend_file.h"
#include "support/blend_quad_scene.h"
#include "support/blend_sample_bytes.h"

namespace clib::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quote(const std::string& word) {
  std::string quoted = "'";
  // A quote inside the word closes the quoting, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Each test works in a folder of its own, made before it and removed after it. run() starts the
// tool through the shell and keeps its two output streams there as files; quad_file() writes its
// scene to the same folder.
class Tool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    dir = fs::temp_directory_path() /
          ("clib-blend-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    // With an error_code, a failed removal does not throw and so does not fail the test.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  Outcome run(const std::vector<std::string>& args, bool with_library = true) {
    // The assignment before the program's name sets the variable for this one command.
    std::string command = "CLIB_CONSOLE_ENCODING=UTF-8 " + quote(CLIB_BLEND_PATH);
    if (with_library) command += " --library " + quote(CLIB_LIBRARY_PATH);
    for (const std::string& a : args) command += " " + quote(a);
    // Both files are overwritten by the next run, so Outcome takes copies of their text.
    command += " >" + quote((dir / "out").string()) + " 2>" + quote((dir / "err").string());
    int status = std::system(command.c_str());
    // A command that did not end by exiting gives -1, which matches no expected status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_all(dir / "out"),
            read_all(dir / "err")};
  }

  // The written quad scene as a file; empty when the sample catalogue is absent.
  std::string quad_file() {
    std::optional<SampleBytes> sample = SampleBytes::load();
    if (!sample) return "";
    BlendWriter w(*sample->file);
    QuadScene scene(w);
    std::vector<unsigned char> bytes = w.bytes();
    std::string path = (dir / "quad.blend").string();
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // tool opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }

  std::string sample_file(const char* name) {
    std::string path = blend::shared_blend_dir() + "/" + name;
    return fs::exists(path) ? path : "";
  }

  fs::path dir;
};

// GTEST_SKIP returns from the function it stands in, so these are macros used directly in the test
// body.
#define SKIP_WITHOUT(path) \
  if ((path).empty()) GTEST_SKIP() << "sample .blend files not available"
// Status 3 also means that the library could not be loaded, so the message is checked as well;
// without that, a failed load would pass as a skip.
#define SKIP_WHEN_MISSING_EXPORT(result)                                          \
  if ((result).status == 3 &&                                                     \
      (result).err.find("is not available in this library") != std::string::npos) \
  GTEST_SKIP() << (result).err

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Tool, RefusesWhatItCannotUseWithOneLineAndItsExitStatus) {
  std::string garbage = (dir / "garbage.blend").string();
  std::ofstream(garbage) << "this is not a blend file";
  std::string empty = (dir / "empty.blend").string();
  // Braces are needed: with parentheses this would be read as the declaration of a variable named
  // empty, not as creating the file.
  std::ofstream{empty};
  std::string cut = (dir / "cut.blend").string();
  // Half of a real file keeps the header but lacks data. Without the sample, no cut file exists
  // and its case is left out below.
  if (std::string sphere = sample_file("sphere-2.79.blend"); !sphere.empty()) {
    std::string bytes = read_all(sphere);
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Status 2 is for a command line that cannot be used, 1 for a file that cannot be used.
  std::vector<Case> cases = {
      {{}, 2, "clib-blend: no .blend file given (clib-blend --help tells how)"},
      {{"--frobnicate", garbage}, 2, "unknown option --frobnicate"},
      {{"--key", "two", garbage}, 2, "--key needs an integer, not \"two\""},
      {{"--scale"}, 2, "--scale needs a value"},
      {{garbage, "explode"}, 2, "unknown command \"explode\""},
      {{garbage}, 1, "clib-blend: not a .blend file (no BLENDER header)"},
      {{empty}, 1, "not a .blend file"},
      {{(dir / "absent.blend").string()}, 1, "cannot open"},
  };
  if (fs::exists(cut)) cases.push_back({{cut}, 1, "truncated file"});
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    std::string label = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << label << ": " << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << label << ": " << r.err;
    // Exactly one line break: the message is one line, with no usage text or second error after
    // it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << label << ": " << r.err;
  }
}

TEST_F(Tool, HelpNamesEveryCommand) {
  Outcome r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  // The spaces around the name make it match an entry of the command list, not a longer word that
  // contains it.
  for (const char* command : {"triangles", "normals", "faces", "lengths", "frames", "keys"})
    EXPECT_TRUE(contains(r.out, std::string("  ") + command + " ")) << command;
}

TEST_F(Tool, ListsTheObjectsOfAFileWithTheirDataAndShapeKeys) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  Outcome r = run({quad}, /*with_library=*/false);  // listing reads the file alone
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "Blender 2.79 file, 8-byte pointers")) << r.out;
  EXPECT_TRUE(contains(r.out, "2 objects")) << r.out;
  std::istringstream lines(r.out);
  std::string line;
  bool quad_seen = false, strands_seen = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    // Splitting at white space makes the comparison independent of column widths; the comma after
    // Basis stays part of its word.
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (!w.empty() && w[0] == "Quad") {
      quad_seen = true;
      EXPECT_EQ(
          w, (std::vector<std::string>{"Quad", "mesh", "Quad", "4", "1", "2", "Basis,", "Smile"}));
    }
    if (!w.empty() && w[0] == "Strands") {
      strands_seen = true;
      EXPECT_EQ(w, (std::vector<std::string>{"Strands", "curve", "Strands", "3", "-", "-", "2",
                                             "splines"}));
    }
  }
  // The comparisons above run only on lines that were found, so both flags have to be set for them
  // to count.
  EXPECT_TRUE(quad_seen && strands_seen) << r.out;
}

TEST_F(Tool, NamesTheObjectsThereAreWhenOneIsAbsentOrOfTheWrongType) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  // A name the file lacks gives status 1, an object of the wrong type 2.
  Outcome absent = run({quad, "normals", "Cube"});
  EXPECT_EQ(absent.status, 1);
  EXPECT_TRUE(contains(absent.err, "no object named \"Cube\" (the file has: Quad, Strands)"))
      << absent.err;
  Outcome curve = run({quad, "normals", "Strands"});
  EXPECT_EQ(curve.status, 2);
  EXPECT_TRUE(contains(curve.err, "Strands is a curve object, not a mesh object")) << curve.err;
}

TEST_F(Tool, SaysWhichExportALibraryLacks) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  // This library can be loaded but lacks the export. run() must not add its own --library here, as
  // the command line would then name two.
  std::vector<std::string> args = {"--library", CLIB_FAKE_HOST_ALLOCATOR_PATH, quad, "triangles"};
  Outcome r = run(args, /*with_library=*/false);
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(contains(r.err, "export iΔ收集三角面点ξLIB is not available in this library"))
      << r.err;
  Outcome none = run({"--library", (dir / "libNothing.so").string(), quad, "triangles"}, false);
  EXPECT_EQ(none.status, 3);
  EXPECT_TRUE(contains(none.err, "cannot load libCLIB.so")) << none.err;
}

TEST_F(Tool, TrianglesAndNormalsOfTheWrittenQuad) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  Outcome triangles = run({quad, "triangles"});
  EXPECT_EQ(triangles.status, 0) << triangles.err;
  EXPECT_TRUE(contains(triangles.out, "Quad: 2 triangles\n")) << triangles.out;
  Outcome normals = run({quad, "normals", "Quad"});
  EXPECT_EQ(normals.status, 0) << normals.err;
  // The centre is the mean of the corners (0,0), (1,0), (1,1) and (0,1).
  EXPECT_TRUE(contains(normals.out, "polygon 0 centre 0.5 0.5 0 normal 0 0 1")) << normals.out;
}

TEST_F(Tool, PathLengthsOfTheQuadFollowTheChosenShapeKey) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  Outcome r = run({"--quiet", quad, "lengths", "Quad"});
  SKIP_WHEN_MISSING_EXPORT(r);
  EXPECT_EQ(r.status, 0) << r.err;
  // Three unit sides of the square add up to 3, where the closed outline would give 4. With one
  // polygon the mean equals its length.
  EXPECT_TRUE(contains(r.out, "polygon 0 length 3\nmean 3\n")) << r.out;
}

TEST_F(Tool, FaceCentresInWorldSpaceAndWithAShapeKey) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  Outcome world = run({"--quiet", quad, "faces", "Quad"});
  SKIP_WHEN_MISSING_EXPORT(world);
  EXPECT_EQ(world.status, 0) << world.err;
  // The object stands 7 along x, so the local centre 0.5 becomes 7.5.
  EXPECT_TRUE(contains(world.out, "face 0 centre 7.5 0.5 0 normal 0 0 1")) << world.out;
  // --local leaves that shift out, so x is 0.5 again; key 1 lifts z to 0.5.
  Outcome lifted = run({"--quiet", "--key", "1", "--local", quad, "faces", "Quad"});
  EXPECT_EQ(lifted.status, 0) << lifted.err;
  EXPECT_TRUE(contains(lifted.out, "face 0 centre 0.5 0.5 0.5")) << lifted.out;
  // The fan of the quad: (0, 1, 2) and (0, 2, 3).
  Outcome fan = run({"--quiet", "--triangles", quad, "faces", "Quad"});
  EXPECT_EQ(fan.status, 0) << fan.err;
  EXPECT_TRUE(contains(fan.out, "Quad: 2 triangles (world space)\n")) << fan.out;
  // Corners 0, 1 and 2 have the mean x (0 + 1 + 1) / 3 = 0.66667 and y 1 / 3, with 7 added to x.
  EXPECT_TRUE(contains(fan.out, "face 0 centre 7.66667 0.333333 0 normal 0 0 1")) << fan.out;
  EXPECT_TRUE(contains(fan.out, "face 1 centre 7.33333 0.666667 0 normal 0 0 1")) << fan.out;
}

TEST_F(Tool, BothKeyReadersAgreeOnEveryKey) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  Outcome r = run({"--quiet", quad, "keys", "Quad"});
  SKIP_WHEN_MISSING_EXPORT(r);
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* line : {"key -1 mesh vertices: mean position 0.5 0.5 0, the two readers agree",
                           "key -2 \"Basis\": mean position 0.5 0.5 0, the two readers agree",
                           "key 0 \"Basis\": mean position 0.5 0.5 0, the two readers agree",
                           "key 1 \"Smile\": mean position 0.5 0.5 0.5, the two readers agree"})
    EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
  Outcome one = run({"--quiet", "--key", "1", quad, "keys", "Quad"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_TRUE(contains(one.out, "vertex 2 1 1 0.5\nvertex 3 0 1 0.5\n")) << one.out;
  // The scene has no key 5; the tool then falls back to the mesh vertices and does not refuse.
  Outcome none = run({"--quiet", "--key", "5", quad, "keys", "Quad"});
  EXPECT_TRUE(contains(none.out, "key 5 no key block (mesh vertices)")) << none.out;
}

// The OBJ file's vertex and face lines; every face index must name a vertex line.
void expect_valid_obj(const std::string& text, std::size_t* vertices, std::size_t* faces) {
  // A failed ASSERT leaves this function only, not the test that called it; *faces is then still
  // 0.
  std::istringstream lines(text);
  std::string line;
  std::vector<std::vector<long>> face_lines;
  *vertices = *faces = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("v ", 0) == 0) {
      float x, y, z;
      ASSERT_EQ(std::sscanf(line.c_str(), "v %f %f %f", &x, &y, &z), 3) << line;
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << line;
      ++*vertices;
    } else if (line.rfind("f ", 0) == 0) {
      std::istringstream words(line.substr(2));
      // Reading stops at the first text that is not a number, so a corner written as 1/2/3 would
      // leave one index and fail the size check.
      face_lines.push_back({std::istream_iterator<long>(words), {}});
      EXPECT_GE(face_lines.back().size(), 3u) << line;
    }
  }
  // Checked after the last line, when the number of vertices is final. OBJ indices count from 1.
  for (const std::vector<long>& f : face_lines)
    for (long index : f) EXPECT_TRUE(index >= 1 && std::size_t(index) <= *vertices) << index;
  *faces = face_lines.size();
}

TEST_F(Tool, FramesPlaceTheTemplateOnEveryFaceAsAnObjFile) {
  std::string quad = quad_file();
  SKIP_WITHOUT(quad);
  std::string out = (dir / "frames.obj").string();
  Outcome r =
      run({"--quiet", "--curve", "Strands", "--with-base", quad, "frames", "Quad", "Quad", out});
  SKIP_WHEN_MISSING_EXPORT(r);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "Quad: 1 of 1 faces framed, 1 polygons of Quad placed (4 vertices)"))
      << r.out;
  std::string obj = read_all(out);
  EXPECT_TRUE(contains(obj, "o frames\n") && contains(obj, "o Quad\n")) << obj;
  std::size_t vertices = 0, faces = 0;
  expect_valid_obj(obj, &vertices, &faces);
  // Four vertices of the base and four of the placed quad, with one face each.
  EXPECT_EQ(vertices, 8u);
  EXPECT_EQ(faces, 2u);
}

TEST_F(Tool, FramesOnASampleMeshWithTheStraightStrand) {
  std::string suzanne = sample_file("suzanne-2.79.blend");
  SKIP_WITHOUT(suzanne);
  std::string out = (dir / "torus.obj").string();
  Outcome r = run({"--quiet", "--scale", "0.05", suzanne, "frames", "Icosphere", "Cube", out});
  SKIP_WHEN_MISSING_EXPORT(r);
  EXPECT_EQ(r.status, 0) << r.err;
  std::size_t vertices = 0, faces = 0;
  expect_valid_obj(read_all(out), &vertices, &faces);
  EXPECT_GT(faces, 0u);
  // At most three placed polygons on each of 1280 base faces, 3840 in all; fewer when some faces
  // get no frame.
  EXPECT_LE(faces, 1280u * 3u);  // the Cube of this file has three polygons
}

TEST_F(Tool, EveryMeshOfTheSampleFilesIsReadAndTriangulated) {
  for (const char* name : {"sphere-2.79.blend", "suzanne-2.79.blend"}) {
    std::string path = sample_file(name);
    SKIP_WITHOUT(path);
    Outcome r = run({path, "triangles"});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    // Both names begin with s; the second letter tells the sphere file from the other.
    EXPECT_TRUE(contains(r.out, name[0] == 's' && name[1] == 'p' ? "PbrtSphere: 1024 triangles"
                                                                 : "Suzanne: 968 triangles"))
        << r.out;
  }
}

}  // namespace
}  // namespace clib::test

// What a user's selection can hand the face collection, the path lengths, the face frames and
// the curve listing in place of a mesh object or a curve object: each gets one line on
// standard error naming the export, the neutral result, and nothing written or printed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/host_checks.h"
#include "mesh/triangles.h"
#include "strands/curve_walk.h"
#include "strands/face_collection.h"
#include "strands/face_frames.h"
#include "strands/path_lengths.h"
#include "support/bad_input.h"
#include "support/console_bytes.h"
#include "support/curve_builder.h"
#include "support/mesh_builder.h"
#include "support/shapekey_builder.h"

namespace clib::test {
namespace {

// 7.5 is exact in binary, so untouched() can compare with != and no tolerance. The index is
// negative, so it cannot be mistaken for a vertex number.
constexpr float kUntouched = 7.5f;
constexpr int kUntouchedIndex = -77;

// Two quads and a triangle: every damage of mesh_damages() applies to it.
MeshSpec two_quads_and_a_triangle() {
  // The counts are part of the expected messages further down: "for 7 vertices" and "has 3".
  // Changing this mesh means changing those texts too.
  return {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}},
          .polys = {{0, 1, 2, 3}, {1, 4, 5, 2}, {4, 6, 5}}};
}

// Runs along x at constant y and z. The test of surface and text objects relies on this when it
// expects a direction with no y part.
CurveSpec strand_over_the_quads() {
  return {.splines = {{.points = {{0, 0.5f, 1}, {1, 0.5f, 1}, {2, 0.5f, 1}, {3, 0.5f, 1}}}}};
}

// The arrays are far larger than the sound scene needs: three faces with a template of seven
// vertices take 3 * 7 * 3 = 63 floats, and nine placed polygons of 20 slots take 180 integers.
struct Outputs {
  std::vector<float> floats = std::vector<float>(4096, kUntouched);
  std::vector<float> more = std::vector<float>(4096, kUntouched);
  std::vector<float> directions = std::vector<float>(4096, kUntouched);
  std::vector<int> indices = std::vector<int>(4096, kUntouchedIndex);

  // Scans the arrays to their full length, so a stray write far behind the expected results is
  // noticed as well. A written NaN counts too, because it differs from the sentinel.
  bool untouched() const {
    for (const auto* v : {&floats, &more, &directions}) {
      for (float f : *v) {
        if (f != kUntouched) return false;
      }
    }
    for (int i : indices) {
      if (i != kUntouchedIndex) return false;
    }
    return true;
  }
};

// An export with the object under test in one of its object arguments; the others are sound.
// run() is true when the export gave its neutral result.
struct Call {
  std::string export_name;
  std::string slot;  // the argument, as a null one is reported
  std::string variant;
  // Receives the host so that a call with several object arguments can build its sound ones beside
  // the object under test.
  std::function<bool(Host& host, Object* object, Outputs& out)> run;
};

Object* sound_mesh(Host& host) {
  return add_mesh_object(host, two_quads_and_a_triangle());
}

Object* sound_curve(Host& host) {
  return add_curve_object(host, strand_over_the_quads());
}

// The face frames' result, negated: true for the neutral false.
bool frames_refused(Object* base, Object* shape, Object* curve, Outputs& out) {
  return !bΔΔ收集面法Γ样条矩阵(nullptr, base, shape, 1.0f, curve, 0, 0, -1, out.floats.data(),
                               out.indices.data(), out.directions.data(), out.more.data());
}

// Each entry puts the tested object into one argument. An export that takes two mesh objects
// appears twice, so that a check missing on either argument would show.
std::vector<Call> calls_taking_a_mesh_object() {
  return {
      {"ΔΔΔ收集面位法", "object", "per polygon",
       [](Host&, Object* ob, Outputs& out) {
         // This export returns nothing, so run() has no result to judge and gives true; the proof
         // of refusal is the untouched arrays and the message.
         ΔΔΔ收集面位法(ob, false, true, -1, out.floats.data(), out.more.data());
         return true;
       }},
      {"ΔΔΔ收集面位法", "object", "per triangle",
       [](Host&, Object* ob, Outputs& out) {
         // The triangle list is global and may hold triangles from an earlier call. Emptying it
         // first means that an empty list afterwards shows that the refused call collected
         // nothing.
         V三角面序Vi面点ξtemp.v.clear();
         ΔΔΔ收集面位法(ob, true, false, -1, out.floats.data(), out.more.data());
         return V三角面序Vi面点ξtemp.v.empty();
       }},
      {"fΔΔ收集面边长毛点序毛长", "object", "with centres",
       [](Host&, Object* ob, Outputs& out) {
         // -1 is the neutral result, a value that no sum of edge lengths can take.
         return fΔΔ收集面边长毛点序毛长(ob, 3, 0, -1, true, out.floats.data(), out.more.data()) ==
                -1.0f;
       }},
      {"bΔΔ收集面法Γ样条矩阵", "base object", "",
       [](Host& host, Object* ob, Outputs& out) {
         return frames_refused(ob, sound_mesh(host), sound_curve(host), out);
       }},
      {"bΔΔ收集面法Γ样条矩阵", "template object", "",
       [](Host& host, Object* ob, Outputs& out) {
         return frames_refused(sound_mesh(host), ob, sound_curve(host), out);
       }},
  };
}

// The common check for every refusal. It builds fresh outputs and starts the capture before the
// call, then tests the result, the error text, the silence on standard output and the sentinels.
// The trace line identifies the table entry, since many combinations pass through here.
void expect_refused(const Call& call, const std::string& what, const std::string& message,
                    Host& host, Object* object) {
  SCOPED_TRACE(call.export_name + " " + call.variant + " with " + what + " as " + call.slot);
  Outputs out;
  console::Capture capture;
  EXPECT_TRUE(call.run(host, object, out));
  EXPECT_EQ(line_count(capture.err()), 1) << capture.err();
  // With a start position of 0, rfind can match only at the very beginning, so this asks whether
  // the error text starts with the export's name.
  EXPECT_EQ(capture.err().rfind(gbk(call.export_name + ": "), 0), 0u) << capture.err();
  EXPECT_NE(capture.err().find(message), std::string::npos) << capture.err();
  EXPECT_EQ(capture.out(), "");
  EXPECT_TRUE(out.untouched());
}

TEST(StrandsBadInput, ObjectsThatAreNotMeshObjectsAreRefused) {
  for (const Call& call : calls_taking_a_mesh_object()) {
    Host host;
    for (const WrongObject& wrong : wrong_mesh_objects(host)) {
      // The text for a null object depends on the argument it was passed in, for example "base
      // object is null"; for the other wrong objects the message comes with the list entry.
      const std::string message = wrong.object == nullptr ? call.slot + " is null" : wrong.message;
      expect_refused(call, wrong.what, message, host, wrong.object);
    }
  }
}

TEST(StrandsBadInput, BrokenMeshesAreRefusedBeforeAnythingIsWritten) {
  for (const Call& call : calls_taking_a_mesh_object()) {
    for (const MeshDamage& damage : mesh_damages()) {
      // Damage is done to the mesh in place, so each one gets a new host and a new mesh and cannot
      // hide behind an earlier one.
      Host host;
      Object* ob = sound_mesh(host);
      damage.apply(*static_cast<Mesh*>(ob->data));
      expect_refused(call, damage.what, damage.message, host, ob);
    }
  }
}

TEST(StrandsBadInput, FaceFramesWantACurveInTheCurveObject) {
  Host host;
  const Call call{"bΔΔ收集面法Γ样条矩阵", "curve object", "",
                  [](Host& h, Object* ob, Outputs& out) {
                    return frames_refused(sound_mesh(h), sound_mesh(h), ob, out);
                  }};
  for (const WrongObject& wrong : wrong_curve_objects(host)) {
    const std::string message = wrong.object == nullptr ? "curve object is null" : wrong.message;
    expect_refused(call, wrong.what, message, host, wrong.object);
  }
  // The type is right but there is no curve data behind it, which a check of the type alone would
  // let through. The message gives the name with its two-letter prefix, "OB".
  Object* hollow = host.object({.name = "Hollow", .type = clib::host::kObjectCurve});
  expect_refused(call, "curve object without curve", "OBHollow has no curve", host, hollow);
}

// The counterpart to the refusals: the three types all carry curve data, so each must give a real
// result with no error text. Only the type field differs between the runs.
TEST(StrandsBadInput, SurfaceAndTextObjectsServeAsTheCurveObject) {
  for (short type :
       {clib::host::kObjectCurve, clib::host::kObjectSurface, clib::host::kObjectText}) {
    Host host;
    Object* curve = add_curve_object(host, strand_over_the_quads());
    curve->type = type;
    Outputs out;
    console::Capture capture;
    EXPECT_FALSE(frames_refused(sound_mesh(host), sound_mesh(host), curve, out)) << "type " << type;
    EXPECT_EQ(capture.err(), "") << "type " << type;
    EXPECT_EQ(out.directions[1], 0.0f) << "type " << type;  // a strand along x: no y
  }
}

TEST(StrandsBadInput, CurveListingOfAnObjectInsteadOfItsCurve) {
  Host host;
  Object* curve = add_curve_object(host, strand_over_the_quads(), {.name = "Strand"});
  console::Capture capture;
  // The cast imitates a caller that passes the object's own address where the address of its curve
  // belongs.
  ΔΔtest_squawa(reinterpret_cast<const Curve*>(curve));
  EXPECT_EQ(capture.err(),
            gbk("ΔΔtest_squawa: curve is object OBStrand, not its curve; nothing printed\n"));
  EXPECT_EQ(capture.out(), "");
  Object* mesh = add_mesh_object(host, two_quads_and_a_triangle());
  ΔΔtest_squawa(static_cast<const Curve*>(mesh->data));
  // The capture was not cleared, so the expected text holds the line of the first call followed by
  // the new one.
  EXPECT_EQ(capture.err(),
            gbk("ΔΔtest_squawa: curve is object OBStrand, not its curve; nothing printed\n"
                "ΔΔtest_squawa: curve is MEMesh, not a curve; nothing printed\n"));
  EXPECT_EQ(capture.out(), "");
  // A sound curve does print, which shows that the two calls above were silent because of their
  // argument.
  ΔΔtest_squawa(static_cast<const Curve*>(curve->data));
  EXPECT_NE(capture.out().find("iBp"), std::string::npos);
}

// What the face exports report of a sound mesh they read only in part (a key block shorter
// than the mesh, more polygons asked for than it has, a triangle list of another mesh) names
// the export that was called, whichever inner step found it.
TEST(StrandsBadInput, PartialReadsNameTheExportCalled) {
  // No neutral result is kept here: these calls carry on with the part they can read, and only the
  // single error line is checked.
  struct Case {
    std::string export_name;
    std::string message;
    std::function<void(Host& host, Object* ob, Outputs& out)> run;
  };
  // The block is made at full size and its count is then cut to 2, so it disagrees with the mesh's
  // 7 vertices. It is the second block, hence key index 1 in the calls below.
  const auto short_key_block = [](Host& host, Object* ob) {
    Mesh* me = static_cast<Mesh*>(ob->data);
    add_key_block(host, me, "Basis");
    add_key_block(host, me, "Short")->totelem = 2;
  };
  const Case cases[] = {
      {"ΔΔΔ收集面位法", "key block Short holds 2 positions for 7 vertices",
       [&](Host& host, Object* ob, Outputs& out) {
         short_key_block(host, ob);
         ΔΔΔ收集面位法(ob, false, false, 1, out.floats.data(), out.more.data());
       }},
      {"fΔΔ收集面边长毛点序毛长", "key block Short holds 2 positions for 7 vertices",
       [&](Host& host, Object* ob, Outputs& out) {
         short_key_block(host, ob);
         fΔΔ收集面边长毛点序毛长(ob, 3, 0, 1, false, out.floats.data(), out.more.data());
       }},
      {"fΔΔ收集面边长毛点序毛长", "5 polygons asked for, mesh Mesh has 3; 3 measured",
       [](Host&, Object* ob, Outputs& out) {
         fΔΔ收集面边长毛点序毛长(ob, 5, 0, -1, false, out.floats.data(), out.more.data());
       }},
      {"ΔΔΔ收集面位法", "the triangle list names vertices that mesh Mesh (3 vertices)",
       [](Host& host, Object* ob, Outputs& out) {
         // Fills the global list from the seven-vertex mesh. The next call reads the list for a
         // mesh of three vertices, where the indices 3 to 6 have no vertex.
         iΔ收集三角面点ξLIB(ob);
         Object* small = add_mesh_object(
             host, {.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .polys = {{0, 1, 2}}});
         ΔΔΔ收集面位法(small, true, false, -1, out.floats.data(), out.more.data());
       }},
  };
  for (const Case& c : cases) {
    Host host;
    Object* ob = sound_mesh(host);
    Outputs out;
    console::Capture capture;
    c.run(host, ob, out);
    EXPECT_EQ(line_count(capture.err()), 1) << c.export_name << ": " << capture.err();
    EXPECT_EQ(capture.err().rfind(gbk(c.export_name + ": " + c.message), 0), 0u) << capture.err();
    // The list outlives the host, so without this the next case or test would start with triangles
    // of a mesh that is gone.
    V三角面序Vi面点ξtemp.v.clear();
  }
}

}  // namespace
}  // namespace clib::test

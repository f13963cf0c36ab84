// The rebuild of objects, meshes, shape keys and curves in host layout: pointers relinked from
// old addresses, and every damaged record refused with a clear error before an export sees it.
#include "blendfile/host_build.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "blendfile/objects.h"
#include "mesh/polygon.h"
#include "mesh/triangles.h"
#include "shapekey/key_blocks.h"
#include "support/blend_quad_scene.h"
#include "support/blend_sample_bytes.h"
#include "support/blend_writer.h"

namespace clib::blendfile {
namespace {

using clib::test::BlendWriter;
using clib::test::QuadScene;
using clib::test::SampleBytes;

// The sample file lends its struct catalogue to the synthetic file that each test writes. A skip
// in SetUp keeps the test body from running, so write() can use the optional without testing it
// again.
class HostBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    sample = SampleBytes::load();
    if (!sample) GTEST_SKIP() << "sample .blend files not available (their catalogue is needed)";
  }

  // The synthetic file after damage; parse errors propagate.
  File write(const std::function<void(BlendWriter&, const QuadScene&)>& damage = {}) {
    BlendWriter w(*sample->file);
    QuadScene scene(w);
    // Damage comes after the whole scene is in place and before the bytes are taken, so it alters
    // finished records at known addresses. An empty function must not be called, as it would throw
    // std::bad_function_call.
    if (damage) damage(w, scene);
    return File::parse(w.bytes());
  }

  std::optional<SampleBytes> sample;
};

// Found by its name alone, so that damage elsewhere in the object does not stop the search.
const Block& object_block(const File& file, const std::string& name) {
  for (const Block& b : file.blocks())
    if (b.code == "OB" && file.record(b).text("id.name") == "OB" + name) return b;
  // A std::logic_error is not caught by the handlers for Error, so a misspelt name in a test
  // cannot pass for a refused record.
  throw std::logic_error("no object " + name);
}

TEST_F(HostBuild, RebuildsAMeshWithItsShapeKeysRelinked) {
  File file = write();
  Arena arena;
  HostBuilder builder(file, arena);
  Object* ob = builder.object(object_block(file, "Quad"));
  EXPECT_STREQ(ob->id.name, "OBQuad");
  EXPECT_EQ(ob->type, 1);
  EXPECT_EQ(ob->obmat[3][0], 7.0f);
  const Mesh* me = static_cast<const Mesh*>(ob->data);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->totvert, 4);
  EXPECT_EQ(me->mvert[2].co[0], 1.0f);
  EXPECT_EQ(me->mloop[3].v, 3);
  EXPECT_EQ(me->mpoly[0].totloop, 4);
  ASSERT_NE(me->key, nullptr);
  EXPECT_EQ(me->key->totkey, 2);
  // The link back from the key must hold the address of the rebuilt mesh, not the old one from the
  // file.
  EXPECT_EQ(me->key->from, &me->id);
  const KeyBlock* basis = static_cast<const KeyBlock*>(me->key->block.first);
  ASSERT_NE(basis, nullptr);
  EXPECT_EQ(me->key->refkey, basis);
  ASSERT_NE(basis->next, nullptr);
  EXPECT_STREQ(basis->next->name, "Smile");
  EXPECT_EQ(basis->next->prev, basis);
  EXPECT_EQ(me->key->block.last, basis->next);
  // Positions are three floats per vertex, so index 3 * 2 + 2 = 8 is the z of vertex 2.
  EXPECT_EQ(static_cast<const float*>(basis->next->data)[3 * 2 + 2], 0.5f);

  // CLIB's own lookup walks the rebuilt list as it walks Blender's.
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, -2), basis);
  // The list has two blocks: index 1 gives the second, and 2 lies past the end and must give null.
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, 1), basis->next);
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, 2), nullptr);

  // Built once: a second request hands out the same records.
  EXPECT_EQ(builder.object(object_block(file, "Quad")), ob);
  // Asking for the mesh by its own block must lead to the record that the object already points
  // to, whichever way it was first reached.
  EXPECT_EQ(builder.mesh(*find_object(file, "Quad").data), me);
}

TEST_F(HostBuild, RebuildsCurveSplinesInOrderWithBezierPointsLeftOut) {
  File file = write();
  Arena arena;
  // The builder is a temporary and is gone after this line, so the records read below must live in
  // the arena and not in the builder.
  Object* ob = HostBuilder(file, arena).object(object_block(file, "Strands"));
  const Curve* cu = static_cast<const Curve*>(ob->data);
  ASSERT_NE(cu, nullptr);
  const Nurb* poly = static_cast<const Nurb*>(cu->nurb.first);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->pntsu, 3);
  EXPECT_EQ(poly->flagu, 1);
  ASSERT_NE(poly->bp, nullptr);
  EXPECT_EQ(poly->bp[2].vec[0], 2.0f);
  const Nurb* bezier = poly->next;
  ASSERT_NE(bezier, nullptr);
  EXPECT_EQ(bezier->prev, poly);
  // The bezier spline keeps its place and its links in the list but has no bp array, so code that
  // walks the splines has to test bp before reading points.
  EXPECT_EQ(bezier->bp, nullptr);
  EXPECT_EQ(cu->nurb.last, bezier);
}

TEST_F(HostBuild, ListsObjectsWithTheirDataAndShapeKeys) {
  File file = write();
  std::vector<ObjectSummary> objects = list_objects(file);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].name, "Quad");
  EXPECT_EQ(objects[0].data_name, "Quad");
  EXPECT_EQ(objects[0].polygons, 1);
  EXPECT_EQ(objects[0].corners, 4);
  EXPECT_EQ(objects[0].shape_keys, (std::vector<std::string>{"Basis", "Smile"}));
  EXPECT_EQ(objects[1].name, "Strands");
  EXPECT_EQ(object_type_name(objects[1].type), "curve");
  EXPECT_EQ(objects[1].splines, 2);
  // Both splines are counted above, but only the three points of the poly spline are, since the
  // bezier spline adds none.
  EXPECT_EQ(objects[1].points, 3);
  try {
    find_object(file, "Nothing");
    ADD_FAILURE() << "found";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "no object named \"Nothing\" (the file has: Quad, Strands)");
  }
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The function is a plain pointer, so its lambda can capture nothing. The message
// need only be a part of the error's text.
struct Damage {
  const char* label;
  const char* object;
  void (*apply)(BlendWriter&, const QuadScene&);
  const char* message;
};

class DamagedRecord : public HostBuild, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecord, IsRefusedWithAClearErrorEveryTimeItIsAskedFor) {
  // Parsing stays outside the try block: the damaged file must still parse, and the refusal has to
  // come from the rebuild.
  File file = write(GetParam().apply);
  Arena arena;
  HostBuilder builder(file, arena);
  // The builder remembers what it has built. The second attempt shows that a failed build leaves
  // no half-finished record behind to be handed out as a good one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      builder.object(object_block(file, GetParam().object));
      ADD_FAILURE() << "built on attempt " << attempt;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
  }
}

// Each case breaks one value of a sound scene, so the error can only come from that value. The
// last argument of set_int picks the element: v = 4 in loop 2 is refused because four vertices
// allow 0..3. A loopstart of 2 with four corners would take loops 2..5 of 4. Shape key data for
// four vertices needs 4 * 3 floats of 4 bytes, the 48 bytes named in its message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecord,
    ::testing::Values(
        Damage{"data_to_nowhere", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_pointer(s.ob, "data", 0x7777); },
               "Object.data of OBQuad points to nowhere"},
        Damage{"vertices_to_nowhere", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_pointer(s.me, "mvert", 0x7777); },
               "Mesh.mvert of mesh MEQuad points to nowhere (0x7777 is no block's address)"},
        Damage{"more_vertices_than_stored", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.me, "totvert", 5); },
               "Mesh.mvert of mesh MEQuad: 5 x"},
        Damage{"negative_count", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.me, "totpoly", -1); },
               "totpoly is -1"},
        Damage{"loop_vertex_out_of_range", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.loops, "v", 4, 2); },
               "MLoop.v of element 2 is 4, outside 0..3"},
        Damage{"edge_vertex_negative", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.edges, "v2", -1, 1); },
               "MEdge.v2 of element 1 is -1"},
        Damage{"polygon_past_its_loops", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.polys, "loopstart", 2); },
               "polygon 0 takes loops 2..5 of 4"},
        Damage{"polygon_of_two_corners", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.polys, "totloop", 2); },
               "polygon 0 has 2 corners"},
        Damage{"key_to_nowhere", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_pointer(s.me, "key", 0x7777); },
               "Mesh.key of mesh MEQuad points to nowhere"},
        Damage{"key_blocks_in_a_loop", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_pointer(s.smile, "next", s.basis); },
               "its key blocks form a loop"},
        Damage{"reference_outside_the_list", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_pointer(s.key, "refkey", s.verts); },
               "Key.refkey points to no key block of its list"},
        Damage{"key_block_to_nowhere", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_pointer(s.basis, "next", 0x7777); },
               "a key block of mesh MEQuad points to nowhere"},
        Damage{"key_of_other_length", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.smile, "totelem", 3); },
               "shape key \"Smile\" holds 3 positions for 4 vertices"},
        Damage{"key_data_short", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_pointer(s.smile, "data", s.polys); },
               "the data of shape key \"Smile\": 48 x 1 bytes do not fit"},
        Damage{"key_elements_not_positions", "Quad",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.key, "elemsize", 16); },
               "16-byte elements, not 3 floats"},
        Damage{"splines_in_a_loop", "Strands",
               [](BlendWriter& w, const QuadScene& s) {
                 // The second spline leads back to the first, so a walk that only waits for a null
                 // pointer would never end.
                 w.set_pointer(s.bezier_spline, "next", s.poly_spline);
               },
               "its splines form a loop"},
        Damage{"more_points_than_stored", "Strands",
               [](BlendWriter& w, const QuadScene& s) { w.set_int(s.poly_spline, "pntsu", 4); },
               "Nurb.bp of curve CUStrands: 4 x"}),
    [](const auto& info) { return std::string(info.param.label); });

// Writing to a volatile makes the computed value count as used, so the calls that read the mesh
// arrays are not optimised away.
volatile float sink;

// Random damage to a real file: every outcome is a file read or an Error, never a crash, a
// foreign exception or a read outside the file (the sanitizer run checks the last).
TEST(DamagedSample, RandomByteDamageEndsInDataOrAnError) {
  std::optional<SampleBytes> sample = SampleBytes::load();
  if (!sample) GTEST_SKIP() << "sample .blend files not available";
  // The fixed start value gives the same damage in every run, so the round number in a failure is
  // enough to repeat it. It must not be zero, because shifts and exclusive-ors would then yield
  // zero for ever.
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  // Damage lands where it matters: the catalogue and the records CLIB reads.
  std::vector<std::pair<std::size_t, std::size_t>> targets;
  // Each range runs from the block's header to the end of its data, so lengths and codes in
  // headers get damaged too. A target is picked before a byte within it, so a small record is hit
  // as often as a large one.
  for (const Block& b : sample->file->blocks())
    if (b.code == "DNA1" || b.code == "OB" || b.code == "ME" || b.code == "DATA")
      targets.emplace_back(b.header_offset, b.data_offset + b.length);
  int read = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    // A fresh copy in each round keeps damage from piling up over the rounds.
    std::vector<unsigned char> bytes = sample->bytes;
    // One to six bytes are overwritten; two of them may fall on the same place, and a new value
    // may equal the old one.
    for (int n = 1 + next() % 6; n > 0; --n) {
      auto [begin, end] = targets[next() % targets.size()];
      bytes[begin + next() % (end - begin)] = static_cast<unsigned char>(next());
    }
    try {
      File file = File::parse(std::move(bytes));
      Arena arena;
      HostBuilder builder(file, arena);
      for (const ObjectSummary& object : list_objects(file)) {
        // What the rebuild accepts, CLIB's mesh exports walk without leaving the arrays.
        Object* ob = builder.object(*object.block);
        // The data pointer is cast only after the type is checked, because other kinds of object
        // keep other structs behind it.
        const Mesh* me =
            ob->type == host::kObjectMesh ? static_cast<const Mesh*>(ob->data) : nullptr;
        if (me == nullptr) continue;
        int fan = 0;
        for (int p = 0; p < me->totpoly; ++p) {
          // A polygon of n corners is cut into n - 2 triangles, so a quad and a triangle together
          // add 2 + 1 = 3. The export's own count is compared with this sum.
          fan += me->mpoly[p].totloop - 2;
          sink = vΔ求面位LIB(me, me->mvert, &me->mpoly[p]).x;
        }
        EXPECT_EQ(iΔ收集三角面点ξLIB(ob), fan) << "round " << round;
      }
      // Reached only when every object was listed and rebuilt; a single refused object makes the
      // whole round count as refused.
      ++read;
    } catch (const Error&) {
      ++refused;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
  // Each round has to end in exactly one of the two counts; a foreign exception adds to neither.
  EXPECT_EQ(read + refused, 300);
}

}  // namespace
}  // namespace clib::blendfile

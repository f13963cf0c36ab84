// The object inspectors: their console bytes, what they say when the data is not there, and
// the vertex flags reset by the last one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "math/inverse.h"
#include "prop/idproperty.h"
#include "shapekey/object_printouts.h"
#include "shapekey_fixture.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

// Compares the console text of the object inspectors byte for byte with expected strings, and
// checks that refusals leave standard output empty and say something on standard error. Each test
// alters the fixture's quad or builds a small mesh, calls an inspector and reads the captured
// streams. The capture accumulates across calls, so it is cleared wherever the next call has to be
// judged alone. The vertex flag printout also writes to the mesh, so its test calls it twice to
// see the effect.
const std::string kNullGroup = "  idp==NULL 0  \n";

// Builds the expected text of one matrix: a line per stored row, each value with two spaces on
// either side. The translation is stored in m[3], so it appears on the last line.
std::string matrix_lines(const Matrix4& m) {
  std::string out;
  // Room for any finite float: %f writes at most a sign, 39 digits, a point and 6 decimals, 47
  // characters, to which the format adds four spaces and the terminator.
  char value[64];
  for (const auto& row : m) {
    for (float v : row) {
      std::snprintf(value, sizeof value, "  %f  ", v);
      out += value;
    }
    out += "\n";
  }
  return out;
}

using Inspectors = ShapeKeyFixture;

TEST_F(Inspectors, PolygonPrintsTheCountsTheFirstVertexTheSecondEdgeAndTheFirstPolygon) {
  me->mvert[0].co[0] = 0.5f, me->mvert[0].co[1] = -2, me->mvert[0].co[2] = 3.25f;
  me->mpoly[0].mat_nr = 2;
  me->totselect = 0;
  ΔΔ打印多边形(ob);
  EXPECT_EQ(capture.out(), gbk("mesh->totvert＝4  totselect=0\n"
                               "Lmv->0.500000  -2.000000  3.250000\n"
                               "Lme->1  2\n"
                               "Lmp->0  4  2\n"));
  EXPECT_EQ(capture.err(), "");
}

TEST_F(Inspectors, PolygonLeavesOutTheLinesOfElementsTheMeshLacks) {
  // The mesh does have an edge, but the printout shows the one at index 1, so a single edge is not
  // enough for the "Lme" line.
  Object* single = add_mesh_object(host, {.verts = {{1, 2, 3}}, .edges = {{0, 0}}});
  ΔΔ打印多边形(single);
  EXPECT_EQ(capture.out(),
            gbk("mesh->totvert＝1  totselect=0\nLmv->1.000000  2.000000  3.000000\n"));
  EXPECT_NE(capture.err().find("second edge"), std::string::npos);
  EXPECT_NE(capture.err().find("polygon"), std::string::npos);
  capture.clear();
  Object* empty = add_mesh_object(host, {});
  ΔΔ打印多边形(empty);
  EXPECT_EQ(capture.out(), gbk("mesh->totvert＝0  totselect=0\n"));
  capture.clear();
  ob->type = 2;  // a curve's data is never read as a mesh
  ΔΔ打印多边形(ob);
  ΔΔ打印多边形(nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
}

TEST_F(Inspectors, MatricesOfAnObjectAtTheIdentityAreTheIdentityThreeTimes) {
  ΔΔ打印物f44(ob);
  std::string identity = matrix_lines(kIdentity);
  EXPECT_EQ(capture.out(), gbk("OBQuad o->obmat＝ \n") + identity + "OBQuad o->imat \n" + identity +
                               gbk("OBQuad f44反 \n") + identity +
                               gbk("－－－－－－－－－－－－－\n"));
}

TEST_F(Inspectors, MatricesPrintTheStoredInverseAsItIsAndTheComputedOne) {
  Matrix4 moved = kIdentity;
  moved[0][0] = 2, moved[3] = {4, 0, -2, 1};
  set_matrix(ob->obmat, moved);  // the stored inverse is stale: still the identity
  ΔΔ打印物f44(ob);
  Matrix4 inverse{};  // (0.5, 1, 1) and (-2, 0, 2), as the library's inversion gives it
  float computed[4][4];
  // The expected text comes from the library's own inversion because the comparison is textual,
  // and a negative zero would print as -0.000000. The two values checked below keep this from
  // being circular: scale 2 inverts to 0.5, and translation -2 on an unscaled axis to 2.
  ASSERT_TRUE(invert_f44(ob->obmat, computed));
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) inverse[r][k] = computed[r][k];
  EXPECT_EQ(inverse[0][0], 0.5f);
  EXPECT_EQ(inverse[3][2], 2.0f);
  EXPECT_EQ(capture.out(), gbk("OBQuad o->obmat＝ \n") + matrix_lines(moved) + "OBQuad o->imat \n" +
                               matrix_lines(kIdentity) + gbk("OBQuad f44反 \n") +
                               matrix_lines(inverse) + gbk("－－－－－－－－－－－－－\n"));
  EXPECT_EQ(capture.err(), "");
  capture.clear();
  set_matrix(ob->obmat, Matrix4{});  // singular: printed all the same, and said so
  ΔΔ打印物f44(ob);
  // Three headings, three matrices of four rows and the closing rule: 3 + 12 + 1 = 16 lines, so a
  // singular matrix shortens nothing.
  EXPECT_EQ(std::count(capture.out().begin(), capture.out().end(), '\n'), 16);
  EXPECT_NE(capture.err().find("singular"), std::string::npos);
  capture.clear();
  ΔΔ打印物f44(nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
}

class ArrayRecord : public ShapeKeyFixture {
 protected:
  // The inspector looks for "test" inside the group "f_oA" of the object's properties. The base
  // fixture is constructed first, so ob already exists when this initializer runs.
  IDProperty* records = add_member(id_properties(ob->id), new_group("f_oA"));
};

TEST_F(ArrayRecord, EveryDoubleOfTestIsPrintedWithTheNumberEight) {
  add_member(records, new_double_array("test", {1.5, -0.25, 1e6}));
  ΔΔ打印数组属性记录(ob);
  EXPECT_EQ(capture.out(), gbk("C_ΔΔ打印记录i维＝1.500000 8\n"
                               "C_ΔΔ打印记录i维＝-0.250000 8\n"
                               "C_ΔΔ打印记录i维＝1000000.000000 8\n"));
}

TEST_F(ArrayRecord, AnArrayOfPropertiesPrintsTheDoublesOfEachElement) {
  // The elements hold two, zero and one doubles. The empty one adds no line and is no error, so
  // three lines come out and standard error stays silent.
  add_member(records,
             new_collection("test", {new_double_array("", {1, 2}), new_double_array("", {}),
                                     new_double_array("", {3})}));
  ΔΔ打印数组属性记录(ob);
  EXPECT_EQ(capture.out(), gbk("C_ΔΔ打印记录pointer2＝1.000000\n"
                               "C_ΔΔ打印记录pointer2＝2.000000\n"
                               "C_ΔΔ打印记录pointer2＝3.000000\n"));
  EXPECT_EQ(capture.err(), "");
}

TEST_F(ArrayRecord, ElementsThatAreNotDoublesAreSkippedAndReported) {
  // The unsuitable element comes first, which shows that the walk goes on after skipping it.
  add_member(records,
             new_collection("test", {new_float_array("", {1, 2}), new_double_array("", {4})}));
  ΔΔ打印数组属性记录(ob);
  EXPECT_EQ(capture.out(), gbk("C_ΔΔ打印记录pointer2＝4.000000\n"));
  EXPECT_NE(capture.err(), "");
}

TEST_F(ArrayRecord, ATestOfAnotherTypeOrNoneIsReportedAsNotFound) {
  struct Case {
    const char* what;
    IDProperty* test;
  } cases[] = {{"float array: read as doubles it reads twice its buffer",
                new_float_array("test", {1, 2, 3})},
               {"int array", new_int_array("test", {1, 2})},
               {"int", new_int("test", 3)},
               {"another name", new_double_array("tests", {1})}};
  for (const Case& c : cases) {
    capture.clear();
    add_member(records, c.test);
    ΔΔ打印数组属性记录(ob);
    EXPECT_EQ(capture.out(), gbk("C_ΔΔ打印记录idp没有找到\n")) << c.what;
    // Renaming takes this property out of the next round's search; otherwise an earlier "test"
    // could be found in place of the one just added. The last case, "tests", shows that a longer
    // name with the same beginning does not match.
    std::strcpy(c.test->name, "done");
  }
  Object* bare = add_mesh_object(host, {.verts = kQuad});
  capture.clear();
  ΔΔ打印数组属性记录(bare);
  // With no properties at all, the searches for "f_oA" and then for "test" each meet a null group
  // and print one line before the final message.
  EXPECT_EQ(capture.out(), gbk(kNullGroup + kNullGroup + "C_ΔΔ打印记录idp没有找到\n"));
  capture.clear();
  ΔΔ打印数组属性记录(nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
}

TEST_F(Inspectors, KeyPositionsAreThreeFloatsPerElement) {
  ΔΔ打印SKco(ob, 1);
  std::string expected;
  char line[64];
  for (const Float3& p : kSmile) {
    for (float v : p) {
      std::snprintf(line, sizeof line, "C__kb->data=%f\n", v);
      expected += line;
    }
  }
  EXPECT_EQ(capture.out(), expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 12);
  // None of these indexes designates a block: -1 means no key, 3 is one past the last of the three
  // blocks, and -3 lies below the reference index -2.
  for (int index : {-1, 3, -3}) {
    capture.clear();
    ΔΔ打印SKco(ob, index);
    EXPECT_EQ(capture.out(), "") << index;
    EXPECT_NE(capture.err(), "") << index;
  }
  // Here the index does find its block, but the block has no positions to read.
  smile->data = nullptr;
  capture.clear();
  ΔΔ打印SKco(ob, 1);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
}

TEST_F(Inspectors, EveryVertexFlagIsPrintedThenSetToOne) {
  const char hidden = 0x10;
  Object* flagged = add_mesh_object(
      host, {.verts = {{0.5f, 0, 0}, {-1, 0, 0}, {2, 0, 0}}, .vertex_flags = {hidden, 0, 1 | 4}});
  Mesh* mesh = static_cast<Mesh*>(flagged->data);
  ΔΔ打印另物名(flagged);
  EXPECT_EQ(capture.out(), gbk("此点i旗16 0.500000\n此点i旗0 -1.000000\n此点i旗5 2.000000\n"
                               "－－－－－－－－－－－－－－－\n"));
  // The flag is replaced, not combined with 1: the hidden vertex goes from 16 to 1 rather than 17,
  // and 5 loses its bit 4. The hidden state is therefore gone after one printout.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mesh->mvert[i].flag, 1) << i;
  capture.clear();
  ΔΔ打印另物名(flagged);
  EXPECT_EQ(capture.out(), gbk("此点i旗1 0.500000\n此点i旗1 -1.000000\n此点i旗1 2.000000\n"
                               "－－－－－－－－－－－－－－－\n"));
  capture.clear();
  flagged->type = 2;
  ΔΔ打印另物名(flagged);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
}

}  // namespace
}  // namespace clib::test

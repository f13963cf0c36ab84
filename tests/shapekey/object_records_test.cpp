// The records the add-on keeps on an object: the recorded vertex count "iO" and the associated
// object "oA" / "oS".
#include <gtest/gtest.h>

#include <cstdint>

#include "prop/idproperty.h"
#include "shapekey/associated_object.h"
#include "shapekey/vertex_count_record.h"
#include "shapekey_fixture.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

// Exercises the integer records kept among an object's ID properties. The vertex count in "iO" is
// written, compared with the mesh and cleared, and writing it requires both a weight entry and a
// string "sO" on the object. The associated object is read from "oA", with "oS" as the fallback,
// and comes back as a pointer made from a 32-bit integer. The tests build the properties by hand
// and check the stored values together with the captured messages.
const std::string kNullGroup = "  idp==NULL 0  \n";

class VertexCountRecord : public ShapeKeyFixture {
 protected:
  IDProperty* group = id_properties(ob->id);
  // Creates the nested path "f_oA" / "fWeight" / "1" that recording requires. The entry's value is
  // 0 and recording still succeeds, so its presence is what counts.
  void add_weight_entry() {
    IDProperty* weights = add_member(group, new_group("f_oA"));
    add_member(add_member(weights, new_group("fWeight")), new_int("1", 0));
  }
};

TEST_F(VertexCountRecord, RecordClearAndCompareFollowTheMesh) {
  add_weight_entry();
  add_member(group, new_string("sO", "OBQuad"));
  EXPECT_EQ(find_member(group, "iO"), nullptr);
  ΔΔ物记录点数(ob);
  IDProperty* recorded = find_member(group, "iO");
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->type, IDP_INT);
  EXPECT_EQ(int_value(recorded), 4);
  EXPECT_FALSE(bΔΔ网格点是否改变(ob));
  // Changing totvert alone is enough: the comparison sets the recorded 4 against the mesh's
  // current count.
  me->totvert = 3;
  EXPECT_TRUE(bΔΔ网格点是否改变(ob));
  ΔΔ物记录点数(ob);  // the existing record is overwritten, never doubled
  EXPECT_EQ(find_member(group, "iO"), recorded);
  EXPECT_EQ(int_value(recorded), 3);
  EXPECT_FALSE(bΔΔ网格点是否改变(ob));
  // Clearing keeps the property and stores -1. No mesh has that many vertices, so the comparison
  // reports a change even for an empty mesh, which a cleared value of 0 would not do.
  ΔΔ删除记录点数(ob);
  EXPECT_EQ(int_value(recorded), -1);
  EXPECT_TRUE(bΔΔ网格点是否改变(ob));
  me->totvert = 0;
  EXPECT_TRUE(bΔΔ网格点是否改变(ob));
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
}

TEST_F(VertexCountRecord, WithoutTheWeightEntryOrSONothingIsRecorded) {
  ΔΔ物记录点数(ob);
  // The object has properties but no "f_oA", so that first search is silent and the two below it,
  // for "fWeight" and "1", each report a null group. The bare object further down has no
  // properties either, hence three such lines.
  EXPECT_EQ(capture.out(),
            gbk(kNullGroup + kNullGroup + "C__ΔΔ物记录点数没有idp找\n"));  // no "f_oA"
  add_weight_entry();
  capture.clear();
  ΔΔ物记录点数(ob);  // no "sO"
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(find_member(group, "iO"), nullptr);
  add_member(group, new_int("sO", 1));  // not a string
  ΔΔ物记录点数(ob);
  EXPECT_EQ(find_member(group, "iO"), nullptr);
  EXPECT_NE(capture.err(), "");

  Object* bare = add_mesh_object(host, {.verts = kQuad});
  capture.clear();
  ΔΔ物记录点数(bare);
  EXPECT_EQ(capture.out(),
            gbk(kNullGroup + kNullGroup + kNullGroup + "C__ΔΔ物记录点数没有idp找\n"));
}

TEST_F(VertexCountRecord, ClearAndCompareWithoutIOSayWhatIsMissing) {
  ΔΔ删除记录点数(ob);
  EXPECT_EQ(capture.out(), gbk("没有idp找\n"));
  capture.clear();
  EXPECT_FALSE(bΔΔ网格点是否改变(ob));
  EXPECT_EQ(capture.out(), gbk("没有idp找\n"));
  // A float "iO" counts as missing even though its value equals the vertex count. The capture is
  // not cleared between the two calls, so the message is expected twice.
  IDProperty* wrong = add_member(group, new_float("iO", 4.0f));
  capture.clear();
  EXPECT_FALSE(bΔΔ网格点是否改变(ob));
  ΔΔ删除记录点数(ob);
  EXPECT_EQ(capture.out(), gbk("没有idp找\n没有idp找\n"));
  EXPECT_EQ(float_value(wrong), 4.0f);
}

TEST_F(VertexCountRecord, AnIOOfAnotherTypeIsNeitherOverwrittenNorDoubled) {
  add_weight_entry();
  add_member(group, new_string("sO", "x"));
  IDProperty* wrong = add_member(group, new_float("iO", 2.5f));
  ΔΔ物记录点数(ob);
  EXPECT_EQ(find_member(group, "iO"), wrong);
  EXPECT_EQ(float_value(wrong), 2.5f);
  // Still just "f_oA", "sO" and "iO": no second "iO" was added beside the float.
  EXPECT_EQ(member_names(group).size(), 3u);
  EXPECT_NE(capture.err(), "");
}

TEST_F(VertexCountRecord, ObjectsThatAreNotMeshesAreReported) {
  add_weight_entry();
  add_member(group, new_string("sO", "x"));
  // Everything else that recording needs is in place, so only the object type can stop it.
  ob->type = 2;
  ΔΔ物记录点数(ob);
  EXPECT_FALSE(bΔΔ网格点是否改变(ob));
  EXPECT_EQ(find_member(group, "iO"), nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
  ΔΔ物记录点数(nullptr);
  ΔΔ删除记录点数(nullptr);
  EXPECT_FALSE(bΔΔ网格点是否改变(nullptr));
}

using AssociatedObject = ShapeKeyFixture;

TEST_F(AssociatedObject, TheValueIsWidenedWithItsSign) {
  IDProperty* group = id_properties(ob->id);
  IDProperty* oa = add_member(group, new_int("oA", 0x12345678));
  struct Case {
    std::uint32_t stored;
    std::uintptr_t expected;
  } cases[] = {{0x12345678u, 0x12345678u},         {0x80000000u, 0xFFFFFFFF80000000u},
               {0xDEADBEEFu, 0xFFFFFFFFDEADBEEFu}, {0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFu},
               {0x7FFFFFFFu, 0x7FFFFFFFu},         {0u, 0u}};
  for (const Case& c : cases) {
    // The conversion keeps the 32 bits. From 0x80000000 up the int is negative, and widening it to
    // 64 bits fills the upper half with ones; 0x7FFFFFFF stays as it is. The resulting pointers
    // are compared as numbers and never dereferenced.
    oa->data.val = static_cast<int>(c.stored);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(oΔΔ返回记录另一物体指针(ob)), c.expected);
  }
  EXPECT_EQ(capture.out(), "");
}

TEST_F(AssociatedObject, OSIsConsultedWhenOAIsMissingOrNotAnInt) {
  IDProperty* group = id_properties(ob->id);
  add_member(group, new_int("oS", 0x1000));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(oΔΔ返回记录另一物体指针(ob)), 0x1000u);
  // "oA" now exists but holds a string, so the answer still comes from "oS", this time with a note
  // on standard error.
  add_member(group, new_string("oA", "OBCube"));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(oΔΔ返回记录另一物体指针(ob)), 0x1000u);
  EXPECT_NE(capture.err(), "");
  EXPECT_EQ(capture.out(), "");
}

TEST_F(AssociatedObject, NeitherGivesNullAfterItsMessage) {
  EXPECT_EQ(oΔΔ返回记录另一物体指针(ob), nullptr);
  EXPECT_EQ(capture.out(), gbk(kNullGroup + kNullGroup + "C__oΔΔ返回物体指针没有idp找\n"));
  capture.clear();
  // An unrelated member gives the object a property group, so the two null-group lines for "oA"
  // and "oS" disappear and only the final message remains.
  add_member(id_properties(ob->id), new_int("oX", 1));
  EXPECT_EQ(oΔΔ返回记录另一物体指针(ob), nullptr);
  EXPECT_EQ(capture.out(), gbk("C__oΔΔ返回物体指针没有idp找\n"));
  EXPECT_EQ(oΔΔ返回记录另一物体指针(nullptr), nullptr);
}

}  // namespace
}  // namespace clib::test

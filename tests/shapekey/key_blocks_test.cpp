// Key block lookup: the list walk, the key list of mesh and curve objects, every key index.
#include <gtest/gtest.h>

#include <string>

#include "shapekey/key_blocks.h"
#include "shapekey_fixture.h"
#include "support/curve_builder.h"
#include "support/recorded_positions_builder.h"

namespace clib::test {
namespace {

// Follows a key index from the bare linked-list walk up to the lookup that starts at an object.
// The walk counts from the first link; the object lookup finds the key of a mesh or a curve and
// resolves the index in its block list, with -2 standing for the key's reference block. An index
// that designates nothing gives null. The fixture supplies a mesh with three blocks, and the
// captured output tells silent refusals from reported ones.
TEST(ListWalk, StepsFromTheFirstLinkAndStopsAtTheEnd) {
  Link links[3] = {};
  links[0].next = &links[1];
  links[1].next = &links[2];
  ListBase list{&links[0], &links[2]};
  struct Case {
    int index;
    Link* expected;
  } cases[] = {{0, &links[0]},
               {1, &links[1]},
               {2, &links[2]},
               {3, nullptr},
               {1000, nullptr},
               {-1, nullptr},
               {-2147483647 - 1, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(kbΔBLI_findlink(&list, c.index), c.expected) << c.index;
  ListBase empty{};
  EXPECT_EQ(kbΔBLI_findlink(&empty, 0), nullptr);
  EXPECT_EQ(kbΔBLI_findlink(nullptr, 0), nullptr);
}

TEST_F(ShapeKeyFixture, EveryKeyIndexOfAMeshDesignatesItsBlockOrNone) {
  struct Case {
    int index;
    KeyBlock* expected;
  } cases[] = {{-2, basis},  {-1, nullptr}, {0, basis},       {1, smile},           {2, frown},
               {3, nullptr}, {-3, nullptr}, {-1000, nullptr}, {2147483647, nullptr}};
  for (const Case& c : cases) {
    // The export and the internal lookup have to agree on each index, so both are held to the same
    // table.
    EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, c.index), c.expected) << c.index;
    EXPECT_EQ(shapekey::key_block(ob, c.index), c.expected) << c.index;
  }
  EXPECT_EQ(lbΔ返回KB的ListBaseLIB(ob), &me->key->block);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(ShapeKeyFixture, TheReferenceKeyIsKeyRefkeyWhereverItStandsInTheList) {
  // Only refkey moves; the list order stays basis, smile, frown. In the untouched fixture -2 and 0
  // both give basis, so this is what tells the two indexes apart.
  me->key->refkey = frown;
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, -2), frown);
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, 0), basis);
}

TEST_F(ShapeKeyFixture, AMeshWithoutShapeKeysHasNoBlockForAnyIndex) {
  Object* plain = add_mesh_object(host, {.verts = kQuad});
  for (int index : {-3, -2, -1, 0, 1}) EXPECT_EQ(kbΔ返回指定KeyBlockLIB(plain, index), nullptr);
  EXPECT_EQ(lbΔ返回KB的ListBaseLIB(plain), nullptr);
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(nullptr, 0), nullptr);
  EXPECT_EQ(lbΔ返回KB的ListBaseLIB(nullptr), nullptr);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(ShapeKeyFixture, ACurveKeyIsFoundThroughCurveKey) {
  Object* curve_object = add_curve_object(host, {.splines = {{.points = {{0, 0, 0}, {1, 0, 0}}}}});
  Curve* curve = static_cast<Curve*>(curve_object->data);
  // Before a block is added the curve has no reference key, so even -2 gives null.
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(curve_object, -2), nullptr);
  KeyBlock* first = add_curve_key_block(host, curve, "Basis", 2, 4);
  KeyBlock* second = add_curve_key_block(host, curve, "Bend", 2, 4);
  EXPECT_EQ(lbΔ返回KB的ListBaseLIB(curve_object), &curve->key->block);
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(curve_object, -2), first);
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(curve_object, 1), second);
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(curve_object, 2), nullptr);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(ShapeKeyFixture, AnotherObjectTypeIsReportedWhenItsKeyIsSought) {
  ob->type = 3;
  EXPECT_EQ(lbΔ返回KB的ListBaseLIB(ob), nullptr);
  EXPECT_EQ(capture.out(), gbk("error type   3 \n"));
  // The type is reported once per call, whether or not the index could exist. Clearing the capture
  // each round lets the exact comparison catch a missing or repeated message.
  for (int index : {-2, 0, 5, -3}) {
    capture.clear();
    EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, index), nullptr);
    EXPECT_EQ(capture.out(), gbk("error type   3 \n")) << index;
  }
  capture.clear();
  EXPECT_EQ(kbΔ返回指定KeyBlockLIB(ob, -1), nullptr);  // -1 never looks for the key
  EXPECT_EQ(capture.out(), "");
}

}  // namespace
}  // namespace clib::test

// One component, one position and the two readers of whole position sets.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shapekey/positions.h"
#include "shapekey_fixture.h"

namespace clib::test {
namespace {

using Positions = std::vector<Float3>;

// Every slot starts at -9, a value found in none of the fixture's coordinates, so an entry the
// reader leaves alone stays visible. The reader gets no length, so count has to cover all vertices
// of the mesh.
Positions read_into_array(const Object* ob, int key_index, int count) {
  Positions out(count, Float3{-9, -9, -9});
  Δ根据SKξ返回网点coLIB(ob, key_index, reinterpret_cast<float(*)[3]>(out.data()));
  return out;
}

// Hands over one pointer per vertex instead of one array. The pointers lead into out, which gets
// its full size first; growing it afterwards would leave them dangling.
Positions read_through_addresses(const Object* ob, int key_index, int count) {
  Positions out(count, Float3{-9, -9, -9});
  std::vector<float*> addresses;
  for (Float3& p : out) addresses.push_back(p.data());
  ΔΔ根据点ξ返回网点coL(ob, key_index, addresses.data());
  return out;
}

using SinglePosition = ShapeKeyFixture;

// Arguments run vertex, component, object, key index. Vertex 3, component 2 of key 1 is the z of
// kSmile[3], so 4; key 2 gives -3 for the z of kFrown[2]. Index -2 designates the reference key,
// Basis.
TEST_F(SinglePosition, ComponentIsFloat3VPlusCOfTheBlock) {
  EXPECT_EQ(fΔΔ根据ξ返回SK位置(3, 2, ob, 1), 4.0f);
  EXPECT_EQ(fΔΔ根据ξ返回SK位置(1, 0, ob, 2), 1.0f);
  EXPECT_EQ(fΔΔ根据ξ返回SK位置(2, 2, ob, 2), -3.0f);
  EXPECT_EQ(fΔΔ根据ξ返回SK位置(2, 1, ob, -2), 1.0f);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
}

// The three blocks have indices 0 to 2, and of the negative indices tried here only -2 finds a
// block. As -1 is also a real coordinate (the z of kFrown[0]), the printed line is what marks the
// failure.
TEST_F(SinglePosition, NoObjectOrNoBlockPrintsItsMessageAndGivesMinusOne) {
  for (int index : {-1, 3, -3}) {
    capture.clear();
    EXPECT_EQ(fΔΔ根据ξ返回SK位置(0, 0, ob, index), -1.0f) << index;
    EXPECT_EQ(capture.out(), gbk("没有!o||!kbA\n")) << index;
  }
  capture.clear();
  EXPECT_EQ(fΔΔ根据ξ返回SK位置(0, 0, nullptr, 0), -1.0f);
  EXPECT_EQ(capture.out(), gbk("没有!o||!kbA\n"));
}

TEST_F(SinglePosition, IndicesOutsideTheBlockAreReportedAndGiveMinusOne) {
  // Vertex and component need separate checks. {0, 3} would land on float 3 of the block, the x of
  // vertex 1, which exists but belongs to another vertex; {3, 3} is float 12, one past the end;
  // three times 2147483647 doesn't fit an int.
  struct Case {
    int vertex, component;
  } outside[] = {{4, 0}, {-1, 2},         {0, 3},           {0, -1},
                 {3, 3}, {2147483647, 0}, {-2147483647, 2}, {0, 2147483647}};
  for (const Case& c : outside) {
    capture.clear();
    EXPECT_EQ(fΔΔ根据ξ返回SK位置(c.vertex, c.component, ob, 1), -1.0f) << c.vertex;
    EXPECT_EQ(capture.out(), "");
    EXPECT_NE(capture.err(), "") << c.vertex << " " << c.component;
  }
  // A block without data gives the same -1 as an index outside it.
  smile->data = nullptr;
  EXPECT_EQ(fΔΔ根据ξ返回SK位置(0, 0, ob, 1), -1.0f);
}

TEST_F(SinglePosition, APositionIsWrittenOverOneVertexOnly) {
  float p[3] = {7, 8, 9};
  ΔΔ把记录的位置应用到SK(ob, 2, p, 1);
  // Starts from a copy of kSmile, so the comparison also proves that vertices 0, 1 and 3 kept
  // their values.
  Positions expected = kSmile;
  expected[2] = {7, 8, 9};
  EXPECT_EQ(key_block_coordinates(*smile), expected);
  EXPECT_EQ(key_block_coordinates(*frown), kFrown);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(SinglePosition, APositionWithoutBlockOrOutsideItWritesNothing) {
  float p[3] = {7, 8, 9};
  for (int index : {-1, 3}) {
    capture.clear();
    ΔΔ把记录的位置应用到SK(ob, 0, p, index);
    EXPECT_EQ(capture.out(), gbk("C==没有f3SK位置\n"));
  }
  // A bad vertex goes to the error stream only, unlike a missing block, which prints on the normal
  // output. 1 << 30 is in int range, but three times it is not.
  for (int vertex : {4, -1, 1 << 30}) {
    capture.clear();
    ΔΔ把记录的位置应用到SK(ob, vertex, p, 1);
    EXPECT_EQ(capture.out(), "");
    EXPECT_NE(capture.err(), "");
  }
  ΔΔ把记录的位置应用到SK(ob, 0, nullptr, 1);
  EXPECT_EQ(key_block_coordinates(*smile), kSmile);
  // The coordinates were compared just above because there is nothing left to read from here on. A
  // block with null data prints the same message as no block.
  smile->data = nullptr;
  capture.clear();
  ΔΔ把记录的位置应用到SK(ob, 0, p, 1);
  EXPECT_EQ(capture.out(), gbk("C==没有f3SK位置\n"));
}

using Readers = ShapeKeyFixture;

TEST_F(Readers, BothReadTheDesignatedBlockOrFallBackToTheMeshCoordinates) {
  basis->data = host.make<float>(12);  // the reference key apart from MVert.co
  // Vertex 0 becomes {0, 0.5, 1} and vertex 3 {4.5, 5, 5.5}, so values taken from Basis can't be
  // mistaken for the mesh's own coordinates in kQuad.
  for (int i = 0; i < 12; ++i) static_cast<float*>(basis->data)[i] = 0.5f * i;
  const Positions reference = key_block_coordinates(*basis);
  struct Case {
    int key_index;
    const Positions& expected;
    const char* shown_block;
  } cases[] = {{-2, reference, "Basis"}, {0, reference, "Basis"}, {1, kSmile, "Smile"},
               {2, kFrown, "Frown"},     {-1, kQuad, nullptr},    {3, kQuad, nullptr},
               {-7, kQuad, nullptr}};
  for (const Case& c : cases) {
    capture.clear();
    EXPECT_EQ(read_into_array(ob, c.key_index, 4), c.expected) << c.key_index;
    EXPECT_EQ(capture.out(), gbk("id名= MEQuad\n")) << c.key_index;
    capture.clear();
    EXPECT_EQ(read_through_addresses(ob, c.key_index, 4), c.expected) << c.key_index;
    // The address reader prints the block's name, or a placeholder after falling back, and then
    // the object's ID name; the array reader prints the mesh's ID name whichever block is used.
    std::string shown = c.shown_block != nullptr ? c.shown_block : "(no key block)";
    EXPECT_EQ(capture.out(), gbk("返回kbA==  ") + shown + " OBQuad\n") << c.key_index;
    EXPECT_EQ(capture.err(), "");
  }
}

TEST_F(Readers, AShortBlockIsReadAsFarAsItGoesAndTheRestComesFromTheMesh) {
  smile->totelem = 2;
  // With two elements left, z reads 1 and 2 from the block, then 0 and 0 from the mesh.
  Positions expected = {kSmile[0], kSmile[1], kQuad[2], kQuad[3]};
  EXPECT_EQ(read_into_array(ob, 1, 4), expected);
  EXPECT_NE(capture.err(), "");
  EXPECT_EQ(read_through_addresses(ob, 1, 4), expected);
  smile->data = nullptr;
  EXPECT_EQ(read_into_array(ob, 1, 4), kQuad);
  EXPECT_EQ(read_through_addresses(ob, 1, 4), kQuad);
}

TEST_F(Readers, NullOutputAddressesAreSkipped) {
  Positions out(4, Float3{-9, -9, -9});
  float* addresses[4] = {out[0].data(), nullptr, out[2].data(), nullptr};
  ΔΔ根据点ξ返回网点coL(ob, 1, addresses);
  // Slots 1 and 3 keep -9 because their addresses were null; the vertices after a gap still get
  // their own positions.
  EXPECT_EQ(out, (Positions{kSmile[0], {-9, -9, -9}, kSmile[2], {-9, -9, -9}}));
  EXPECT_NE(capture.err(), "");
}

TEST_F(Readers, AnObjectThatIsNotAMeshOrANullOutputIsReportedAndNothingIsWritten) {
  Positions untouched(4, Float3{-9, -9, -9});
  ob->type = 2;
  EXPECT_EQ(read_into_array(ob, 1, 4), untouched);
  EXPECT_EQ(read_through_addresses(ob, 1, 4), untouched);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
  // Back to a mesh, so that the next two calls can fail only because of the null output.
  ob->type = 1;
  capture.clear();
  Δ根据SKξ返回网点coLIB(ob, 1, nullptr);
  ΔΔ根据点ξ返回网点coL(ob, 1, nullptr);
  Δ根据SKξ返回网点coLIB(nullptr, 1, nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err(), "");
}

TEST_F(Readers, AnEmptyMeshReadsNothing) {
  Object* empty = add_mesh_object(host, {.name = "Empty"}, {.name = "Empty"});
  Positions none;
  EXPECT_EQ(read_into_array(empty, -1, 0), none);
  EXPECT_EQ(read_through_addresses(empty, 0, 0), none);
}

}  // namespace
}  // namespace clib::test

/*
 * Checks the test host and its builders against small scenes whose expected contents can be worked
 * out by hand. Each test makes its own Host, fills it through the builders and then reads the raw
 * Blender structs, so both the linking of lists and the derived values are covered. Cleanup runs
 * when the Host goes out of scope at the end of the test, after the last expectation. The last
 * test reads a sample file instead of built data and is skipped when that file can't be loaded.
 */
#include "support/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "support/blend_mesh.h"
#include "support/curve_builder.h"
#include "support/default_allocator.h"
#include "support/mesh_builder.h"
#include "support/node_builder.h"
#include "support/property_builder.h"
#include "support/screen_builder.h"
#include "support/shapekey_builder.h"

namespace clib::test {
namespace {

TEST(TestHost, SceneBasesAndContext) {
  Host host;
  Scene* scene = host.scene();
  Object* a = host.object({.name = "A", .scene = scene});
  Object* b = host.object({.name = "B", .parent = a, .scene = scene, .loc = {1, 2, 3}});
  bContext* context = host.context(scene);

  // Reads the scene by byte offset instead of through the member, so a change in the layout of
  // bContext fails here even if the code still compiles.
  EXPECT_EQ(*reinterpret_cast<Scene**>(reinterpret_cast<char*>(context) + 80), scene);
  auto* first = static_cast<Base*>(scene->base.first);
  auto* last = static_cast<Base*>(scene->base.last);
  // Stops the test if the list holds a single base, as the link checks below assume two.
  ASSERT_NE(first, last);
  EXPECT_EQ(first->object, a);
  EXPECT_EQ(last->object, b);
  EXPECT_EQ(first->next, last);
  EXPECT_EQ(last->prev, first);
  EXPECT_EQ(last->next, nullptr);
  EXPECT_STREQ(b->id.name, "OBB");
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(b->loc[2], 3.0f);
  EXPECT_EQ(b->size[0], 1.0f);
  EXPECT_EQ(b->obmat[3][3], 1.0f);
  // The matrix stays the identity although loc is (1, 2, 3): the host copies obmat from the recipe
  // and doesn't compute it from loc, rot and size. A test that needs a matching matrix must pass
  // one.
  EXPECT_EQ(b->obmat[3][0], 0.0f);
}

TEST(TestHost, MeshEdgesDerivedUniqueInOrderOfFirstAppearance) {
  Host host;
  Object* ob =
      add_mesh_object(host, {.name = "Two",
                             .verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                             .polys = {{0, 1, 2, 3}, {2, 1, 4}},
                             .vertex_flags = {0, 1},
                             .selection = {{4, 0}}});
  auto* me = static_cast<Mesh*>(ob->data);
  EXPECT_STREQ(ob->id.name, "OBTwo");
  EXPECT_STREQ(me->id.name, "METwo");
  ASSERT_EQ(me->totedge, 6);
  // The sides in order are 0-1, 1-2, 2-3, 3-0, then 2-1, 1-4, 4-2. Side 2-1 repeats the edge 1-2
  // in the other direction and is dropped, which leaves 6 edges from 7 sides.
  const int expected[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 2}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(me->medge[i].v1, expected[i][0]) << i;
    EXPECT_EQ(me->medge[i].v2, expected[i][1]) << i;
  }
  ASSERT_EQ(me->totpoly, 2);
  ASSERT_EQ(me->totloop, 7);
  // The first polygon takes loops 0 to 3, so the second starts at 4 and its three corners bring
  // the total to 7.
  EXPECT_EQ(me->mpoly[1].loopstart, 4);
  EXPECT_EQ(me->mpoly[1].totloop, 3);
  EXPECT_EQ(me->mloop[4].v, 2);
  EXPECT_EQ(me->mloop[4].e, 1);  // side 2-1 is the edge 1-2
  EXPECT_EQ(me->mvert[1].flag, 1);
  // The recipe gives flags for vertices 0 and 1 only; the rest read as 0.
  EXPECT_EQ(me->mvert[2].flag, 0);
  ASSERT_EQ(me->totselect, 1);
  EXPECT_EQ(me->mselect[0].index, 4);
}

TEST(TestHost, ShapeKeysStartWithTheReferenceKey) {
  Host host;
  Mesh* me = add_mesh(host, {.verts = {{1, 2, 3}, {4, 5, 6}}});
  KeyBlock* basis = add_key_block(host, me, "Basis");
  KeyBlock* moved = add_key_block(host, me, "Moved", {{7, 8, 9}, {0, 0, 1}});
  ASSERT_NE(me->key, nullptr);
  EXPECT_EQ(me->key->refkey, basis);
  EXPECT_EQ(me->key->block.first, basis);
  EXPECT_EQ(basis->next, moved);
  EXPECT_EQ(me->key->totkey, 2);
  EXPECT_EQ(moved->totelem, 2);
  // Basis was added without coordinates and is expected to hold the mesh's own vertices, whereas
  // Moved holds the ones passed in.
  EXPECT_EQ(key_block_coordinates(*basis), (std::vector<Float3>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(key_block_coordinates(*moved), (std::vector<Float3>{{7, 8, 9}, {0, 0, 1}}));
}

TEST(TestHost, CurvesNodesAndScreens) {
  Host host;
  Curve* cu = add_curve(host, {.splines = {{.points = {{0, 0, 0}, {1, 2, 3, 0.5f}}, .cyclic = true},
                                           {.points = {{}, {}, {}}, .bezier = true}}});
  auto* poly = static_cast<Nurb*>(cu->nurb.first);
  ASSERT_NE(poly->next, nullptr);
  EXPECT_EQ(poly->pntsu, 2);
  EXPECT_EQ(poly->flagu & 1, 1);
  // The fourth number of a point lands in vec[3]; the first point leaves it out.
  EXPECT_EQ(poly->bp[1].vec[3], 0.5f);
  // A Bezier spline has no bp array, so code that walks splines must look at the type before it
  // reads points.
  EXPECT_EQ(poly->next->bp, nullptr);
  EXPECT_EQ(poly->next->pntsu, 3);
  EXPECT_EQ(poly->next->type, kNurbBezier);

  bNodeTree* tree = add_node_tree(host);
  bNode* start = add_node(host, tree, "ZOMEK_NodeStart", "Start");
  bNode* psr = add_node(host, tree, "ZOMEK_NodePSR", "PSR", "Move");
  bNodeSocket* out = add_output(host, start, "OUTPUT");
  bNodeSocket* in = add_input(host, psr, "INPUT");
  // The type of the value selects the overload: an int gives an int socket, a Float3 a vector
  // socket.
  bNodeSocket* frames = add_input(host, psr, "start_frame", 5);
  bNodeSocket* end = add_input(host, psr, "END_LOC", Float3{1, 2, 3});
  bNodeLink* link = add_link(host, tree, start, out, psr, in);
  EXPECT_EQ(tree->links.first, link);
  // The link is reachable from the tree and from its input socket, and both must name the same
  // record.
  EXPECT_EQ(in->link, link);
  EXPECT_EQ(link->fromnode, start);
  EXPECT_EQ(link->tosock, in);
  EXPECT_EQ(int_value_of(frames)->value, 5);
  EXPECT_EQ(vector_value_of(end)->value[2], 3.0f);
  EXPECT_EQ(static_cast<bNodeSocket*>(psr->inputs.last), end);
  EXPECT_STREQ(psr->label, "Move");
  EXPECT_STREQ(start->label, "");

  bScreen* screen = add_screen(host);
  ScrArea* view = add_area(host, screen, kSpaceView3d);
  ScrArea* nodes = add_area(host, screen, kSpaceNode);
  ARegion* window = add_region(host, nodes, kRegionWindow, {10, 209, 0, 99});
  EXPECT_EQ(view->next, nodes);
  EXPECT_EQ(nodes->regionbase.first, window);
  // The rectangle's bounds are inclusive: 209 - 10 + 1 = 200 wide and 99 - 0 + 1 = 100 high.
  EXPECT_EQ(window->winx, 200);
  EXPECT_EQ(window->winy, 100);
}

// The sanitizer run shows whether the host frees every kind of property tree, including one
// that replaced a watched slot after the host made it and loose trees later attached.
TEST(TestHost, FreesEveryPropertyTree) {
  Host host;
  Object* ob = host.object({.name = "Props"});
  IDProperty* group = id_properties(ob->id);
  add_member(group, new_int("ip", 3));
  add_member(group, new_float("f", 1.5f));
  add_member(group, new_double("d", 2.25));
  add_member(group, new_string("s", "文字"));
  add_member(group, new_int_array("ia", {1, 2}));
  add_member(group, new_float_array("fvp3", {1, 2, 3}));
  add_member(group, new_double_array("da", {4, 5, 6}));
  add_member(group, new_group_array("ga", 2));
  add_member(group, new_group_collection("cp", 2, [](int i) {
               return std::vector<IDProperty*>{new_int("idx", i),
                                               new_float_array("fvp3缓存loc", {0, 0, 0})};
             }));
  add_member(group, new_collection("sDict", {new_double_array("", {1, 2, 3})}));
  // This tree is both adopted and, one line later, a member of a watched group. The host must
  // notice that and free it once, with the group.
  IDProperty* loose = host.adopt(new_group("loose", {new_int("x", 1)}));
  add_member(group, loose);
  // Never attached to anything, so only the host's list of loose trees leads to it.
  host.adopt(new_group("alone", {new_string("t", "t")}));

  bNodeTree* tree = add_node_tree(host);
  bNode* node = add_node(host, tree, "N", "N");
  add_member(node_properties(*node), new_int("a", 1));
  // Comes from the default allocator because the host will release it there; the zero fill gives
  // it an empty member list and a len of 0.
  auto* replacement = static_cast<IDProperty*>(default_allocator::allocate(sizeof(IDProperty)));
  replacement->type = IDP_GROUP;
  add_member(replacement, new_int("b", 2));
  // The host frees only what the slot holds at the end, so the group being replaced has to be
  // released by hand first.
  default_allocator::free_property(node->prop);
  node->prop = replacement;  // as CLIB's find-or-create puts a new group in the slot
  add_member(socket_properties(*add_input(host, node, "s")), new_int("c", 3));

  // Ten members added directly plus the loose tree.
  EXPECT_EQ(group->len, 11);
  EXPECT_EQ(member_names(group).front(), "ip");
  EXPECT_EQ(int_value(find_member(group, "ip")), 3);
  EXPECT_EQ(float_value(find_member(group, "f")), 1.5f);
  EXPECT_EQ(double_value(find_member(group, "d")), 2.25);
  EXPECT_EQ(string_value(find_member(group, "s")), "文字");
  EXPECT_EQ(float_array(find_member(group, "fvp3")), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(double_array(find_member(group, "da")), (std::vector<double>{4, 5, 6}));
  // The callback received the element's index, so element 1 carries idx 1.
  IDProperty* element = collection_element(find_member(group, "cp"), 1);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(int_value(find_member(element, "idx")), 1);
  // Index 2 is one past the end of a collection of two.
  EXPECT_EQ(collection_element(find_member(group, "cp"), 2), nullptr);
}

TEST(TestHost, LoadsARealMesh) {
  Host host;
  std::string why;
  Mesh* me = load_blend_mesh(host, "suzanne-2.79.blend", "Suzanne", &why);
  if (me == nullptr) GTEST_SKIP() << "sample file not available: " << why;
  EXPECT_STREQ(me->id.name, "MESuzanne");
  EXPECT_EQ(me->totvert, 507);
  EXPECT_EQ(me->totedge, 1005);
  EXPECT_EQ(me->totpoly, 500);
  // 0.4375 is 7/16, which a float holds exactly, so comparing for equality works.
  EXPECT_EQ(me->mvert[0].co[0], 0.4375f);
  // Without a mesh name the same file yields a different mesh, so tests that want a certain one
  // must name it.
  EXPECT_STREQ(load_blend_mesh(host, "suzanne-2.79.blend")->id.name, "MECube");
  int loops = 0;
  for (int p = 0; p < me->totpoly; ++p) {
    // Polygons must cover the loop array without gaps or overlaps: each starts where the previous
    // one ended, and the sum ends at totloop.
    EXPECT_EQ(me->mpoly[p].loopstart, loops);
    loops += me->mpoly[p].totloop;
  }
  EXPECT_EQ(loops, me->totloop);
  for (int l = 0; l < me->totloop; ++l) {
    // Asserts instead of expecting, so a corrupt array stops at its first bad index and doesn't
    // report thousands.
    ASSERT_LT(me->mloop[l].v, me->totvert);
    ASSERT_LT(me->mloop[l].e, me->totedge);
  }
  // An unknown mesh name and a missing file both give null, and the reason argument may be left
  // out.
  EXPECT_EQ(load_blend_mesh(host, "suzanne-2.79.blend", "NoSuchMesh"), nullptr);
  EXPECT_EQ(load_blend_mesh(host, "no-such-file.blend"), nullptr);
}

}  // namespace
}  // namespace clib::test

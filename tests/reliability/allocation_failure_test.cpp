// Memory running out inside an export: every allocation of a call fails once in turn. The
// export never lets the failure out (a throw from these noexcept entries would end the test
// program), reports at most one line on standard error, and leaves Blender's data either as
// it was or as a complete call leaves it.
#include "support/allocation_failure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/guard.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"
#include "mesh/corner_lists.h"
#include "mesh/triangles.h"
#include "mesh/vertex_links.h"
#include "mesh/weight_map.h"
#include "printers/printers.h"
#include "prop/exports.h"
#include "prop/idproperty.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/node_builder.h"
#include "support/property_builder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "text/conversions.h"

extern "C" {
// C linkage leaves parameter types out of the symbol, so the linker would accept a declaration
// here that no longer fits its definition. Keep these in step by hand.
void ΔΔ寻找最近距离几个元素LIB(const int* k, const float* window, unsigned char transform,
                               const float* query_matrix, const float* candidate_matrix,
                               const Vv* queries, const Vv* candidates, clib::Vec<Vi>* result);
void ΔΔ计算最近距离几个权重LIB(const Vf* distances, const Vi* indices,
                               clib::mesh::WeightMap* weights);
std::intptr_t OPEN_FLODER(const char* path);
void ΔΔB3Line(int key_count, int limit, const Vv* keys, const Vi* times, Vv* out);
}

namespace {

using clib::ScopedVec;
using clib::test::fail_each_allocation;
using clib::test::Host;

// A property tree as text: name:type, a group's members in braces.
std::string describe(const IDProperty* prop) {
  // The cases below rely on this word for a property that was never attached.
  if (prop == nullptr) return "none";
  std::string text = std::string(prop->name) + ":" + std::to_string(prop->type);
  // Only ints show their value; other plain types show just name and type.
  if (prop->type == clib::IDP_INT) text += "=" + std::to_string(prop->data.val);
  if (prop->type == clib::IDP_GROUP) {
    text += "{";
    // Members are written in list order, each followed by a space, so a lost or misplaced member
    // changes the text.
    for (auto* m = static_cast<const IDProperty*>(prop->data.group.first); m != nullptr;
         m = m->next)
      text += describe(m) + " ";
    text += "}";
  }
  return text;
}

std::string registry_text() {
  std::string text;
  // Writes each parent with its children in brackets, and after each child the size of its Vpare子.
  // The registry is global, so this shows whatever earlier calls left in it as well.
  for (auto& [parent, entries] : Do父Vpare子相对父ιGG) {
    text += std::string(parent->id.name) + "[";
    for (const 卍parent& entry : entries)
      text += std::string(entry.o自身->id.name) + "/" + std::to_string(entry.Vpare子.size()) + " ";
    text += "]";
  }
  return text;
}

// One export under test. The call runs once undisturbed for the reference text and then again for
// each failing allocation, so it has to build fresh data each time and describe it the same way.
struct Case {
  const char* export_name;
  // Builds its data, calls the export once and describes the result and the data it touched.
  std::function<std::string(clib::test::ArmedCalls&)> call;
  // What the call leaves when it gives up ("" when a partial result is acceptable, as for the
  // console output of a printer or CLIB's own registry).
  std::string untouched;
};

// In each case only the code handed to armed() is exposed to failures. Building the data and
// writing the description stay outside, so an error there cannot be mistaken for one in the
// export. Texts are chosen long where a short one might fit without the heap.
std::vector<Case> cases() {
  std::vector<Case> all;
  all.push_back({"c__WCHAR_Utf8",
                 [](clib::test::ArmedCalls& armed) {
                   // Starts as null, which is also the accepted result when the call gives up.
                   // Freeing null afterwards is harmless.
                   char* utf8 = nullptr;
                   armed([&] { utf8 = c__WCHAR_Utf8(L"Cube 立方体 \U0001F600"); });
                   std::string text = utf8 != nullptr ? utf8 : "null";
                   std::free(utf8);
                   return text;
                 },
                 "null"});
  all.push_back({"s__UTF8_unicode",
                 [](clib::test::ArmedCalls& armed) {
                   clib::NarrowString s = clib::NarrowString::empty();
                   armed([&] { s = s__UTF8_unicode("一个很长的名字 that needs the heap"); });
                   std::string text(s.view());
                   s.release();
                   return text;
                 },
                 ""});
  all.push_back({"sΔ找分隔左右LIB",
                 [](clib::test::ArmedCalls& armed) {
                   char text[] = "left part.right part that is long";
                   clib::NarrowString s = clib::NarrowString::empty();
                   armed([&] { s = sΔ找分隔左右LIB(text, ".", 0); });
                   std::string result(s.view());
                   s.release();
                   return result;
                 },
                 ""});
  all.push_back({"wchar_string",
                 [](clib::test::ArmedCalls& armed) {
                   // The output string already holds a value. The export must either replace it
                   // completely or leave "before" in place; clearing it ahead of the conversion
                   // would fail the check.
                   clib::NarrowString out = clib::NarrowString::from("before");
                   armed([&] { wchar_string(L"a wide text long enough for the heap", &out); });
                   std::string text(out.view());
                   out.release();
                   return text;
                 },
                 "before"});
  all.push_back({"ΔΔ打印vLIB",
                 [](clib::test::ArmedCalls& armed) {
                   std::string caption(2000, 'c');
                   armed([&] { ΔΔ打印vLIB(caption.c_str(), 卍Vector(1, 2, 3)); });
                   // The printer leaves nothing behind but console output, so there is no state to
                   // describe.
                   return std::string();
                 },
                 ""});
  all.push_back({"ΔΔ创建字典属性",
                 [](clib::test::ArmedCalls& armed) {
                   Host host;
                   Object* object = host.object({.name = "Cube"});
                   host.watch_properties(&object->id.properties);
                   armed([&] { ΔΔ创建字典属性(nullptr, &object->id); });
                   // Either the group is attached complete or the pointer is still null; a
                   // half-built group would match neither text.
                   return describe(object->id.properties);
                 },
                 "none"});
  all.push_back({"idp_find_or_create",  // the core behind every per-node property
                 [](clib::test::ArmedCalls& armed) {
                   Host host;
                   bNodeTree* tree = clib::test::add_node_tree(host);
                   bNode* node = clib::test::add_node(host, tree, "ZOMEK_NodePSR", "PSR", "Move");
                   IDProperty* result = nullptr;
                   armed([&] {
                     // This function is not an export and lets std::bad_alloc out. The handler
                     // stands in for the guard, writing the same line so that the common check on
                     // standard error applies.
                     try {
                       clib::idp_find_or_create(node, &node->prop, L"ip开始帧", &result, true,
                                                clib::IDP_INT);
                     } catch (const std::bad_alloc&) {
                       clib::report_exception("idp_find_or_create", "std::bad_alloc");
                     }
                   });
                   // The label is part of the text because creation changes it too. "Move none"
                   // means that a failed call must not have renamed the label while leaving the
                   // group out.
                   return std::string(node->label) + " " + describe(node->prop);
                 },
                 "Move none"});
  all.push_back({"VoΔΔ找属性里所有物",
                 [](clib::test::ArmedCalls& armed) {
                   Host host;
                   Scene* scene = host.scene();
                   host.object({.name = "Cube", .scene = scene});
                   host.object({.name = "Lamp", .scene = scene});
                   IDProperty* group = host.adopt(clib::test::new_group(
                       "g", {clib::test::new_int("OBLamp", 1), clib::test::new_int("OBCube", 2)}));
                   Vo* found = nullptr;
                   armed([&] { found = VoΔΔ找属性里所有物(group, scene); });
                   // Null is one way of giving up. The empty untouched text below means that a
                   // shorter list is accepted as well.
                   if (found == nullptr) return std::string("null");
                   std::string text;
                   for (Object* o : *found) text += std::string(o->id.name) + " ";
                   // The elements go before the record that points to them.
                   found->release();
                   std::free(found);
                   return text;
                 },
                 ""});
  all.push_back({"ΔΔ场景建立父子LIB",
                 [](clib::test::ArmedCalls& armed) {
                   Host host;
                   Scene* scene = host.scene();
                   // A is the parent of B and D, and B the parent of C, so the registry has to
                   // hold more than one parent and more than one level.
                   Object* a = host.object({.name = "A", .scene = scene});
                   Object* b = host.object({.name = "B", .parent = a, .scene = scene});
                   host.object({.name = "C", .parent = b, .scene = scene});
                   host.object({.name = "D", .parent = a, .scene = scene});
                   bContext* context = host.context(scene);
                   armed([&] { ΔΔ场景建立父子LIB(context); });
                   std::string text = registry_text();
                   // The registry outlives the call. Emptying it after the text is taken lets the
                   // next round start from nothing, and it happens outside armed() so that it
                   // cannot be made to fail.
                   ΔΔ清空父子层级GGLIB();
                   return text;
                 },
                 ""});
  all.push_back({"ΔΔ收集连点点面LIB",
                 [](clib::test::ArmedCalls& armed) {
                   Host host;
                   // A quad and a triangle that share the edge from vertex 1 to vertex 2, so some
                   // vertices belong to two faces.
                   Object* object = clib::test::add_mesh_object(
                       host, {.verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                              .polys = {{0, 1, 2, 3}, {1, 4, 2}}});
                   int triangles = 0;
                   armed([&] { triangles = iΔ收集三角面点ξLIB(object); });
                   clib::Vec<卍点> links{};
                   // The three collectors run one after the other on the same mesh, each armed
                   // separately. The later ones do not use the earlier results, so they still run
                   // when one has given up.
                   armed([&] { ΔΔ收集连点点面LIB(object, &links); });
                   ScopedVec<Vi> corners;
                   armed([&] { Δ收集面点ξLIB(object, &*corners); });
                   std::string text = std::to_string(triangles) + " " +
                                      std::to_string(links.size()) + " " +
                                      std::to_string(corners->size());
                   // Each point owns storage of its own, which has to go before the vector holding
                   // the points.
                   for (卍点& point : links) release_storage(point);
                   links.release();
                   return text;
                 },
                 ""});
  all.push_back({"ΔΔ寻找最近距离几个元素LIB",
                 [](clib::test::ArmedCalls& armed) {
                   // Two queries against four candidates with k set to 2, so there are more
                   // candidates than are asked for.
                   ScopedVec<卍Vector> queries{{0, 0, 0}, {5, 5, 5}};
                   ScopedVec<卍Vector> candidates{{1, 0, 0}, {0, 2, 0}, {4, 4, 4}, {9, 9, 9}};
                   ScopedVec<Vi> result;
                   int k = 2;
                   float window = 0.0f;
                   armed([&] {
                     ΔΔ寻找最近距离几个元素LIB(&k, &window, 0, nullptr, nullptr, &*queries,
                                               &*candidates, &*result);
                   });
                   // The second export gets fixed distances and indices, not the result above,
                   // which may be incomplete after a failure.
                   ScopedVec<float> distances{1.0f, 2.0f, 0.0f};
                   ScopedVec<int> indices{3, 1, 2};
                   ScopedVec<clib::mesh::WeightEntry> weights;
                   armed([&] { ΔΔ计算最近距离几个权重LIB(&*distances, &*indices, &*weights); });
                   return std::to_string(result->size()) + " " + std::to_string(weights->size());
                 },
                 ""});
  all.push_back({"ΔΔB3Line",
                 [](clib::test::ArmedCalls& armed) {
                   ScopedVec<卍Vector> keys{{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 4, 1}};
                   ScopedVec<int> times{4, 4, 4};
                   ScopedVec<卍Vector> out;
                   // The output is sized beforehand and outside armed(): three spans of 4 steps
                   // make 12 points.
                   out->resize(12);
                   armed([&] { ΔΔB3Line(4, 20, &*keys, &*times, &*out); });
                   return std::to_string(out->size());
                 },
                 ""});
  return all;
}

// The line the guard writes for an exception out of export_name.
std::string guard_line(const std::string& export_name) {
  return export_name + ": std::bad_alloc; the call did nothing more\n";
}

// At most one line on standard error, the guard's, from the export or from an export it
// calls on its way (the scene's registry build nests the rebuild of the nesting).
bool one_guard_line_or_none(const std::string& err) {
  const std::string tail = ": std::bad_alloc; the call did nothing more\n";
  // The first line break must be the last character, which allows one line only. The text must
  // also be longer than the tail, so a line without an export name in front is rejected.
  return err.empty() || (err.find('\n') == err.size() - 1 && err.size() > tail.size() &&
                         err.compare(err.size() - tail.size(), tail.size(), tail) == 0);
}

TEST(AllocationFailure, EveryAllocationOfEachFamilyFailsInTurnWithoutHarm) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.export_name);
    std::string complete;
    {
      clib::console::Capture quiet;
      // With -1 no allocation is made to fail, which gives the text of a complete call. The
      // capture merely keeps its output off the console.
      clib::test::ArmedCalls unarmed(-1);
      complete = c.call(unarmed);
    }
    long allocations = fail_each_allocation([&](clib::test::ArmedCalls& armed) {
      std::string state;
      std::string err;
      {
        // The capture ends before the checks, so that test messages reach the real console. Its
        // text must be copied out while it is still alive.
        clib::console::Capture capture;
        state = c.call(armed);
        err = capture.err();
      }
      // A round in which no allocation failed has nothing to prove.
      if (!armed.happened()) return;
      EXPECT_TRUE(one_guard_line_or_none(err)) << err;
      // Cases with an empty untouched text accept partial results, so for them only the line on
      // standard error is checked.
      if (!c.untouched.empty()) {
        EXPECT_TRUE(state == complete || state == c.untouched) << state;
      }
    });
    // Without this, an export that no longer allocates, or is not reached, would pass with none of
    // the checks having run.
    EXPECT_GT(allocations, 0);
  }
}

// A caption that cannot be formatted: the printer reports it and the caller goes on, where
// the formatting's std::bad_alloc once ended the host.
TEST(AllocationFailure, APrinterWhoseCaptionCannotBeFormattedReportsOneLine) {
  std::string caption(300, 'c');
  int reported = 0;
  fail_each_allocation([&](clib::test::ArmedCalls& armed) {
    clib::console::Capture capture;
    armed([&] { ΔΔ打印vLIB(caption.c_str(), 卍Vector(1, 2, 3)); });
    // Rounds without a report are skipped, and the counter below makes sure that not all of them
    // were.
    if (capture.err().empty()) return;
    // Here the exact export name is required, whereas the general test accepts the name of a
    // nested export as well.
    EXPECT_EQ(capture.err(), guard_line("ΔΔ打印vLIB"));
    ++reported;
  });
  EXPECT_GT(reported, 0);
}

TEST(AllocationFailure, OpeningAPathThatCannotBeStartedReturnsAFailure) {
  clib::test::TempDir dir;
  // The opener is set to the standard command that does nothing and succeeds.
  clib::test::ScopedEnv opener("CLIB_OPENER", "true");
  fail_each_allocation([&](clib::test::ArmedCalls& armed) {
    clib::console::Capture capture;
    std::intptr_t result = 0;
    armed([&] { result = OPEN_FLODER(dir.path().c_str()); });
    // Only rounds that reported a failure are checked. An allocation may also fail without a
    // report, and then the result is left open.
    if (armed.happened() && !capture.err().empty()) {
      EXPECT_EQ(capture.err(), guard_line("OPEN_FLODER"));
      // As with ShellExecute on Windows, values up to 32 mean failure and larger ones success.
      EXPECT_LE(result, 32);
    }
  });
}

}  // namespace

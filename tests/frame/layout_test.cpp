// CLIB's host views against the struct catalogue of real Blender files: every field that
// frame/host.h declares, at its offset and with its size, and every struct's full size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <regex>
#include <string>

#include "frame/host.h"
#include "support/blend_file.h"
#include "support/temp_dir.h"

namespace clib::test {
namespace {

// One row of the table: what the compiler made of a struct or field, to be held against what a
// file's catalogue says under the same name.
struct Declared {
  const char* struct_name;
  const char* field;  // null for the struct's own size
  // Both values are in bytes. The offset counts from the start of the struct, and the size of an
  // array field covers all its elements.
  std::size_t offset;
  std::size_t size;
};

// The struct's name is turned into the text that is looked up in the catalogue, so a view must
// bear exactly the name the files use. The row has no field, and its size takes in any padding at
// the end.
#define STRUCT(S)             \
  Declared {                  \
#S, nullptr, 0, sizeof(S) \
  }
// Offset and size come from the compiler, so a row never has to be changed when a view is; only
// its names must stay right. An array counts in full: three floats give 12.
#define FIELD(S, F)                      \
  Declared {                             \
#S, #F, offsetof(S, F), sizeof(S::F) \
  }

// Every field the views declare (padding excluded); extend it with each field added there.
const Declared kDeclared[] = {
    // Link
    STRUCT(Link),
    FIELD(Link, next),
    FIELD(Link, prev),
    // ListBase
    STRUCT(ListBase),
    FIELD(ListBase, first),
    FIELD(ListBase, last),
    // ID
    STRUCT(ID),
    FIELD(ID, next),
    FIELD(ID, prev),
    FIELD(ID, name),
    FIELD(ID, flag),
    FIELD(ID, properties),
    // IDPropertyData
    STRUCT(IDPropertyData),
    FIELD(IDPropertyData, pointer),
    FIELD(IDPropertyData, group),
    FIELD(IDPropertyData, val),
    FIELD(IDPropertyData, val2),
    // IDProperty
    STRUCT(IDProperty),
    FIELD(IDProperty, next),
    FIELD(IDProperty, prev),
    FIELD(IDProperty, type),
    FIELD(IDProperty, subtype),
    FIELD(IDProperty, flag),
    FIELD(IDProperty, name),
    FIELD(IDProperty, saved),
    FIELD(IDProperty, data),
    FIELD(IDProperty, len),
    FIELD(IDProperty, totallen),
    // Object
    STRUCT(Object),
    FIELD(Object, id),
    FIELD(Object, type),
    FIELD(Object, parent),
    FIELD(Object, data),
    FIELD(Object, loc),
    FIELD(Object, size),
    FIELD(Object, rot),
    FIELD(Object, quat),
    FIELD(Object, obmat),
    FIELD(Object, parentinv),
    FIELD(Object, imat),
    FIELD(Object, flag),
    // MVert
    STRUCT(MVert),
    FIELD(MVert, co),
    FIELD(MVert, no),
    FIELD(MVert, flag),
    FIELD(MVert, bweight),
    // MEdge
    STRUCT(MEdge),
    FIELD(MEdge, v1),
    FIELD(MEdge, v2),
    FIELD(MEdge, crease),
    FIELD(MEdge, bweight),
    FIELD(MEdge, flag),
    // MPoly
    STRUCT(MPoly),
    FIELD(MPoly, loopstart),
    FIELD(MPoly, totloop),
    FIELD(MPoly, mat_nr),
    FIELD(MPoly, flag),
    FIELD(MPoly, pad),
    // MLoop
    STRUCT(MLoop),
    FIELD(MLoop, v),
    FIELD(MLoop, e),
    // MSelect
    STRUCT(MSelect),
    FIELD(MSelect, index),
    FIELD(MSelect, type),
    // Mesh
    STRUCT(Mesh),
    FIELD(Mesh, id),
    FIELD(Mesh, key),
    FIELD(Mesh, mselect),
    FIELD(Mesh, mpoly),
    FIELD(Mesh, mloop),
    FIELD(Mesh, mvert),
    FIELD(Mesh, medge),
    FIELD(Mesh, totvert),
    FIELD(Mesh, totedge),
    FIELD(Mesh, totface),
    FIELD(Mesh, totselect),
    FIELD(Mesh, totpoly),
    FIELD(Mesh, totloop),
    FIELD(Mesh, act_face),
    // KeyBlock
    STRUCT(KeyBlock),
    FIELD(KeyBlock, next),
    FIELD(KeyBlock, prev),
    FIELD(KeyBlock, pos),
    FIELD(KeyBlock, curval),
    FIELD(KeyBlock, type),
    FIELD(KeyBlock, relative),
    FIELD(KeyBlock, flag),
    FIELD(KeyBlock, totelem),
    FIELD(KeyBlock, uid),
    FIELD(KeyBlock, data),
    FIELD(KeyBlock, name),
    FIELD(KeyBlock, vgroup),
    FIELD(KeyBlock, slidermin),
    FIELD(KeyBlock, slidermax),
    // Key
    STRUCT(Key),
    FIELD(Key, id),
    FIELD(Key, refkey),
    FIELD(Key, elemsize),
    FIELD(Key, block),
    FIELD(Key, from),
    FIELD(Key, totkey),
    FIELD(Key, type),
    // BPoint
    STRUCT(BPoint),
    FIELD(BPoint, vec),
    FIELD(BPoint, alfa),
    FIELD(BPoint, weight),
    FIELD(BPoint, f1),
    FIELD(BPoint, hide),
    FIELD(BPoint, radius),
    // Nurb
    STRUCT(Nurb),
    FIELD(Nurb, next),
    FIELD(Nurb, prev),
    FIELD(Nurb, type),
    FIELD(Nurb, mat_nr),
    FIELD(Nurb, hide),
    FIELD(Nurb, flag),
    FIELD(Nurb, pntsu),
    FIELD(Nurb, pntsv),
    FIELD(Nurb, resolu),
    FIELD(Nurb, resolv),
    FIELD(Nurb, orderu),
    FIELD(Nurb, orderv),
    FIELD(Nurb, flagu),
    FIELD(Nurb, flagv),
    FIELD(Nurb, knotsu),
    FIELD(Nurb, knotsv),
    FIELD(Nurb, bp),
    FIELD(Nurb, bezt),
    // Curve
    STRUCT(Curve),
    FIELD(Curve, id),
    FIELD(Curve, nurb),
    FIELD(Curve, key),
    FIELD(Curve, type),
    FIELD(Curve, resolu),
    FIELD(Curve, resolv),
    // Base
    STRUCT(Base),
    FIELD(Base, next),
    FIELD(Base, prev),
    FIELD(Base, lay),
    FIELD(Base, flag),
    FIELD(Base, object),
    // Scene
    STRUCT(Scene),
    FIELD(Scene, id),
    FIELD(Scene, base),
    FIELD(Scene, basact),
    FIELD(Scene, obedit),
    // bNodeSocketValueInt
    STRUCT(bNodeSocketValueInt),
    FIELD(bNodeSocketValueInt, subtype),
    FIELD(bNodeSocketValueInt, value),
    FIELD(bNodeSocketValueInt, min),
    FIELD(bNodeSocketValueInt, max),
    // bNodeSocketValueVector
    STRUCT(bNodeSocketValueVector),
    FIELD(bNodeSocketValueVector, subtype),
    FIELD(bNodeSocketValueVector, value),
    FIELD(bNodeSocketValueVector, min),
    FIELD(bNodeSocketValueVector, max),
    // bNodeSocket
    STRUCT(bNodeSocket),
    FIELD(bNodeSocket, next),
    FIELD(bNodeSocket, prev),
    FIELD(bNodeSocket, prop),
    FIELD(bNodeSocket, identifier),
    FIELD(bNodeSocket, name),
    FIELD(bNodeSocket, type),
    FIELD(bNodeSocket, flag),
    FIELD(bNodeSocket, in_out),
    FIELD(bNodeSocket, idname),
    FIELD(bNodeSocket, default_value),
    FIELD(bNodeSocket, link),
    // bNodeLink
    STRUCT(bNodeLink),
    FIELD(bNodeLink, next),
    FIELD(bNodeLink, prev),
    FIELD(bNodeLink, fromnode),
    FIELD(bNodeLink, tonode),
    FIELD(bNodeLink, fromsock),
    FIELD(bNodeLink, tosock),
    FIELD(bNodeLink, flag),
    // bNode
    STRUCT(bNode),
    FIELD(bNode, next),
    FIELD(bNode, prev),
    FIELD(bNode, prop),
    FIELD(bNode, idname),
    FIELD(bNode, name),
    FIELD(bNode, flag),
    FIELD(bNode, type),
    FIELD(bNode, color),
    FIELD(bNode, inputs),
    FIELD(bNode, outputs),
    FIELD(bNode, parent),
    FIELD(bNode, label),
    // bNodeTree
    STRUCT(bNodeTree),
    FIELD(bNodeTree, id),
    FIELD(bNodeTree, idname),
    FIELD(bNodeTree, nodes),
    FIELD(bNodeTree, links),
    FIELD(bNodeTree, inputs),
    FIELD(bNodeTree, outputs),
    // rcti
    STRUCT(rcti),
    FIELD(rcti, xmin),
    FIELD(rcti, xmax),
    FIELD(rcti, ymin),
    FIELD(rcti, ymax),
    // bScreen
    STRUCT(bScreen),
    FIELD(bScreen, id),
    FIELD(bScreen, areabase),
    FIELD(bScreen, regionbase),
    FIELD(bScreen, scene),
    // ScrArea
    STRUCT(ScrArea),
    FIELD(ScrArea, next),
    FIELD(ScrArea, prev),
    FIELD(ScrArea, totrct),
    FIELD(ScrArea, spacetype),
    FIELD(ScrArea, winx),
    FIELD(ScrArea, winy),
    FIELD(ScrArea, do_refresh),
    FIELD(ScrArea, spacedata),
    FIELD(ScrArea, regionbase),
    // ARegion
    STRUCT(ARegion),
    FIELD(ARegion, next),
    FIELD(ARegion, prev),
    FIELD(ARegion, winrct),
    FIELD(ARegion, drawrct),
    FIELD(ARegion, winx),
    FIELD(ARegion, winy),
    FIELD(ARegion, regiontype),
    FIELD(ARegion, do_draw),
    FIELD(ARegion, regiondata),
};

#undef STRUCT
#undef FIELD

// Every row is checked against every sample file, so a view has to fit all of them at once. A row
// that differs in one file only is reported with that file's path.
TEST(HostLayout, ViewsMatchTheStructCatalogueOfEverySampleFile) {
  std::vector<std::string> files = blend::shared_blend_files();
  // Without samples there is nothing to compare, so the test is skipped and does not count as
  // passed.
  if (files.empty()) GTEST_SKIP() << "no sample .blend files in " << blend::shared_blend_dir();
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string error;
    std::optional<blend::File> file = blend::File::read(path, &error);
    // This has to stop the test, because the optional is dereferenced from here on.
    ASSERT_TRUE(file.has_value()) << error;
    // The views hold native pointers. In a file with 4-byte pointers, the second pointer of Link
    // would stand at 4 and not at 8, and the later comparisons would fail for that reason alone.
    EXPECT_EQ(file->pointer_size(), 8u);
    for (const Declared& d : kDeclared) {
      const blend::Struct* s = file->find_struct(d.struct_name);
      // A null result ends the test here, before the size or a field is read through it.
      ASSERT_NE(s, nullptr) << d.struct_name;
      // The full size matters as well as the fields: it is the step between elements of an array,
      // so a wrong size would misplace every element after the first even if all offsets agree.
      // The row has no field name, so it must not go on to the field lookup.
      if (d.field == nullptr) {
        EXPECT_EQ(s->size, d.size) << "size of " << d.struct_name;
        continue;
      }
      const blend::Field* f = s->field(d.field);
      ASSERT_NE(f, nullptr) << d.struct_name << "." << d.field;
      EXPECT_EQ(f->offset, d.offset) << "offset of " << d.struct_name << "." << d.field;
      // The offset alone would not be enough. A field declared too wide can run into padding
      // behind it, leaving its own offset and those of all later fields right.
      EXPECT_EQ(f->size, d.size) << "size of " << d.struct_name << "." << d.field;
    }
  }
}

// The (struct, field) pairs that frame/host.h declares, read from its text; padding (names
// ending in '_') and the context record, which files never hold, left out.
std::vector<std::pair<std::string, std::string>> fields_declared_in_host_header() {
  // The header is read as text because the language offers no list of a struct's members. The path
  // starts from the test source folder, so it does not depend on the working directory.
  std::string header = read_file(std::string(CLIB_TEST_SOURCE_DIR) + "/../src/frame/host.h");
  std::vector<std::pair<std::string, std::string>> fields;
  // A struct is found only in this form: its name, a space and an opening brace, then a body
  // without any closing brace, ended by a brace and semicolon at the start of a line. A struct
  // with a base class or a nested body would not be seen, so host.h has to keep to this form.
  static const std::regex record(R"(struct (\w+) \{([^}]*)\n\};)");
  // The name is the last word before the semicolon, with any array bounds between them passed
  // over: float obmat[4][4]; gives obmat. Two names in one declaration would yield only the
  // second, so each member needs a declaration of its own.
  static const std::regex member(R"((\w+)(\[[^;]*\])?;)");
  for (std::sregex_iterator r(header.begin(), header.end(), record), end; r != end; ++r) {
    std::string name = (*r)[1];
    if (name == "bContext") continue;
    // The body is copied into a named string because the iterators below refer to its characters,
    // which have to outlive the inner loop.
    std::string body = (*r)[2];
    for (std::sregex_iterator m(body.begin(), body.end(), member); m != end; ++m) {
      std::string field = (*m)[1];
      if (field.back() != '_') fields.emplace_back(name, field);
    }
  }
  return fields;
}

// The comparison with the files sees only what the table lists. This test closes the gap: a field
// added to the header without a row fails here and cannot go unchecked. It looks for fields only,
// so the STRUCT row of a new struct has to be remembered by hand.
TEST(HostLayout, TableCoversEveryDeclaredField) {
  auto fields = fields_declared_in_host_header();
  // If the header's style changed and the patterns matched nothing, the loop below would pass
  // without checking a single field. The lower bound turns that into a failure.
  ASSERT_GT(fields.size(), 100u);
  for (const auto& [struct_name, field] : fields) {
    bool listed = false;
    // The null test has to come first, since comparing a std::string with a null pointer is
    // undefined. The names are compared as text, and both must agree, because many structs share
    // field names such as next.
    for (const Declared& d : kDeclared)
      listed |= d.field != nullptr && struct_name == d.struct_name && field == d.field;
    // A missing row does not end the loop, so one run names all the fields that still have to be
    // added.
    EXPECT_TRUE(listed) << struct_name << "." << field << " is missing from kDeclared";
  }
}

}  // namespace
}  // namespace clib::test

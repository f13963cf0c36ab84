/*
 * Dumps data reached from an Object to the console, one exported function per kind of data. Each
 * export runs its body as a lambda inside clib::guarded and takes its own name from __func__,
 * which then labels the messages on the error stream. The body checks its input, prints what it
 * can read through console::print, and hands matrices and property arrays to the local helpers.
 * The dumps leave the data as it was, except ΔΔ打印另物名, which overwrites vertex flags after printing
 * them.
 */
#include "shapekey/object_printouts.h"

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "math/inverse.h"
#include "prop/exports.h"
#include "prop/idproperty.h"
#include "shapekey/inputs.h"
#include "shapekey/key_blocks.h"

namespace clib::shapekey {
namespace {

void report_missing(const char* export_name, const char* what) {
  console::error("%s: %s; not printed\n", console::literal(export_name).c_str(), what);
}

// Prints one console line per first index, so the output follows the order in which the sixteen
// floats lie in memory.
void print_matrix(const float m[4][4]) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) console::print("  %f  ", m[row][column]);
    console::print("\n");
  }
}

void print_doubles(const IDProperty& array) {
  const auto* values = static_cast<const double*>(array.data.pointer);
  // The null test sits in the loop condition, so an array without data prints nothing, just like
  // one with a len of 0.
  for (int i = 0; values != nullptr && i < array.len; ++i) {
    console::print("C_ΔΔ打印记录i维＝%f %d\n", values[i], 8);
  }
}

// Elements of an array of properties: those that are arrays of doubles print their values; the
// others are skipped and counted.
void print_element_doubles(const char* export_name, const IDProperty& collection) {
  const auto* elements = static_cast<const IDProperty*>(collection.data.pointer);
  int skipped = 0;
  for (int i = 0; elements != nullptr && i < collection.len; ++i) {
    const IDProperty& element = elements[i];
    // Empty elements are passed over before the kind test, so they are not counted as skipped,
    // whatever their kind.
    if (element.len < 1) continue;
    if (!is_of_kind(element, PropertyKind::kDoubleArray) || element.data.pointer == nullptr) {
      ++skipped;
      continue;
    }
    const auto* values = static_cast<const double*>(element.data.pointer);
    for (int k = 0; k < element.len; ++k) console::print("C_ΔΔ打印记录pointer2＝%f\n", values[k]);
  }
  if (skipped > 0) {
    console::error("%s: %d elements of \"test\" are not arrays of doubles; not printed\n",
                   console::literal(export_name).c_str(), skipped);
  }
}

}  // namespace
}  // namespace clib::shapekey

using clib::console::print;
using clib::shapekey::report_missing;

extern "C" {

CLIB_EXPORT void ΔΔ打印多边形(const Object* object) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    const Mesh* mesh = clib::shapekey::mesh_of(export_name, object);
    if (mesh == nullptr) return;
    print("mesh->totvert＝%d  totselect=%d\n", mesh->totvert, mesh->totselect);
    // Count and pointer are both tested before mvert[0] is read. A part that fails is reported and
    // the next part is still printed.
    if (mesh->totvert >= 1 && mesh->mvert != nullptr) {
      const float* co = mesh->mvert[0].co;
      print("Lmv->%f  %f  %f\n", co[0], co[1], co[2]);
    } else {
      report_missing(export_name, "the mesh has no vertex");
    }
    // Index 1 is the second edge, so at least two are required: a mesh with totedge 1 takes the
    // error branch.
    if (mesh->totedge >= 2 && mesh->medge != nullptr) {
      print("Lme->%d  %d\n", mesh->medge[1].v1, mesh->medge[1].v2);
    } else {
      report_missing(export_name, "the mesh has no second edge");
    }
    if (mesh->totpoly >= 1 && mesh->mpoly != nullptr) {
      const MPoly& first = mesh->mpoly[0];
      print("Lmp->%d  %d  %d\n", first.loopstart, first.totloop, first.mat_nr);
    } else {
      report_missing(export_name, "the mesh has no polygon");
    }
  });
}

CLIB_EXPORT void ΔΔ打印物f44(const Object* object) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name, {{object, "object"}})) return;
    const char* name = object->id.name;
    print("%.66s o->obmat＝ \n", name);
    clib::shapekey::print_matrix(object->obmat);
    // The stored imat is printed ahead of the inverse computed from obmat below, so the two can be
    // compared to see whether imat is current.
    print("%.66s o->imat \n", name);
    clib::shapekey::print_matrix(object->imat);
    // Zeroed because the matrix is printed even when invert_f44 fails; otherwise that print could
    // read indeterminate floats.
    float inverse[4][4] = {};
    if (!clib::invert_f44(object->obmat, inverse)) {
      clib::console::error(
          "%s: the world matrix of %.66s is singular; its inverse below is "
          "incomplete\n",
          clib::console::literal(export_name).c_str(), name);
    }
    print("%.66s f44反 \n", name);
    clib::shapekey::print_matrix(inverse);
    print("－－－－－－－－－－－－－\n");
  });
}

CLIB_EXPORT void ΔΔ打印数组属性记录(const Object* object) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    using clib::shapekey::PropertyKind;
    if (!clib::all_present(export_name, {{object, "object"}})) return;
    IDProperty* records = clib::shapekey::find_member_of_kind(export_name, object->id.properties,
                                                              "f_oA", PropertyKind::kGroup);
    // Looked up by name alone because two kinds are accepted. The kind tests follow, and any other
    // kind is reported with its type number and then handled as not found.
    IDProperty* test = idpΔΔ找字(records, "test");
    bool doubles = test != nullptr && clib::shapekey::is_of_kind(*test, PropertyKind::kDoubleArray);
    bool elements =
        test != nullptr && clib::shapekey::is_of_kind(*test, PropertyKind::kPropertyArray);
    if (test != nullptr && !doubles && !elements) {
      clib::console::error(
          "%s: property \"test\" is neither an array of doubles nor an array of "
          "properties (type %d); taken as missing\n",
          clib::console::literal(export_name).c_str(), test->type);
    }
    if (!doubles && !elements) {
      print("C_ΔΔ打印记录idp没有找到\n");
      return;
    }
    if (doubles) {
      clib::shapekey::print_doubles(*test);
    } else {
      clib::shapekey::print_element_doubles(export_name, *test);
    }
  });
}

CLIB_EXPORT void ΔΔ打印SKco(const Object* object, int key_index) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name, {{object, "object"}})) return;
    const KeyBlock* block = clib::shapekey::key_block(object, key_index);
    if (block == nullptr) {
      clib::console::error("%s: key index %d designates no key block; not printed\n",
                           clib::console::literal(export_name).c_str(), key_index);
      return;
    }
    const auto* data = static_cast<const float*>(block->data);
    if (data == nullptr) {
      report_missing(export_name, "the key block has no data");
      return;
    }
    // Three floats per element: a totelem of 2 prints data[0] to data[5], one per line, and a
    // totelem of 0 prints nothing.
    for (long i = 0; i < 3L * block->totelem; ++i) print("C__kb->data=%f\n", data[i]);
  });
}

CLIB_EXPORT void ΔΔ打印另物名(const Object* object) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    Mesh* mesh = clib::shapekey::mesh_of(export_name, object);
    if (mesh == nullptr) return;
    // A mesh with totvert 0 and no array is not reported. This branch does not return, so the loop
    // condition repeats the null test.
    if (mesh->mvert == nullptr && mesh->totvert > 0) {
      report_missing(export_name, "the mesh has no vertex array");
    }
    for (int i = 0; mesh->mvert != nullptr && i < mesh->totvert; ++i) {
      MVert& vertex = mesh->mvert[i];
      print("此点i旗%d %f\n", static_cast<int>(vertex.flag), vertex.co[0]);
      // Set after the print, so the output shows the flag as it was found. The assignment replaces
      // the whole flag rather than adding one bit to it.
      vertex.flag = clib::host::kVertexSelected;
    }
    print("－－－－－－－－－－－－－－－\n");
  });
}

}  // extern "C"

/*
 * Summarises a file's objects by reading names and counts straight from the records, without
 * building host structs. list_objects() takes the blocks in file order and follows each object's
 * data pointer, using count_splines() for curves and key_block_names() for shape keys;
 * find_object() searches its result. Both list walks go by old addresses and remember the ones
 * visited, so a circular list throws.
 */
#include "blendfile/objects.h"

#include <limits>
#include <unordered_set>

namespace clib::blendfile {
namespace {

// An ID name without its two-letter type code ("OBCube" is "Cube").
std::string without_code(const std::string& id_name) {
  // The length test keeps substr(2) from throwing on a shorter name; "OB" alone gives an empty
  // string.
  return id_name.size() > 2 ? id_name.substr(2) : std::string();
}

void count_splines(const File& file, const Block& curve, ObjectSummary* summary) {
  Record cu = file.record(curve, "Curve", 0);
  std::unordered_set<std::uint64_t> seen;
  for (std::uint64_t at = cu.pointer("nurb.first"); at != 0;) {
    if (!seen.insert(at).second)
      throw Error("the splines of " + cu.text("id.name") + " form a loop");
    Record nu =
        file.record(file.array(at, "Nurb", 1, "a spline of " + cu.text("id.name")), "Nurb", 0);
    ++summary->splines;
    if (nu.pointer("bp") != 0) {
      // Two 32-bit counts: their product fits; the running sum stops at the largest value.
      std::int64_t u = nu.integer("pntsu"), v = nu.integer("pntsv");
      // A negative pntsu counts as 0 and a pntsv below 2 as one row: 4 by 0 gives 4 points, 5 by 3
      // gives 15.
      std::int64_t n = (u > 0 ? u : 0) * (v > 1 ? v : 1);
      constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
      // Compares with the room left, because adding first could overflow in the test itself.
      summary->points = n > kLargest - summary->points ? kLargest : summary->points + n;
    }
    at = nu.pointer("next");
  }
}

}  // namespace

std::string object_type_name(int type) {
  switch (type) {
    case 0:
      return "empty";
    case 1:
      return "mesh";
    case 2:
      return "curve";
    case 3:
      return "surface";
    case 4:
      return "text";
    case 5:
      return "metaball";
    case 10:
      return "lamp";
    case 11:
      return "camera";
    case 12:
      return "speaker";
    case 22:
      return "lattice";
    case 25:
      return "armature";
    default:
      return "type " + std::to_string(type);
  }
}

std::vector<std::string> key_block_names(const File& file, const Block& key) {
  std::vector<std::string> names;
  Record record = file.record(key, "Key", 0);
  std::unordered_set<std::uint64_t> seen;
  for (std::uint64_t at = record.pointer("block.first"); at != 0;) {
    if (!seen.insert(at).second)
      throw Error("the key blocks of " + record.text("id.name") + " form a loop");
    const Block& kb = file.array(at, "KeyBlock", 1, "a key block of " + record.text("id.name"));
    Record block = file.record(kb, "KeyBlock", 0);
    names.push_back(block.text("name"));
    at = block.pointer("next");
  }
  return names;
}

std::vector<ObjectSummary> list_objects(const File& file) {
  std::vector<ObjectSummary> objects;
  for (const Block& block : file.blocks()) {
    if (block.code != "OB") continue;
    Record ob = file.record(block, "Object", 0);
    ObjectSummary summary;
    summary.name = without_code(ob.text("id.name"));
    summary.type = static_cast<int>(ob.integer("type"));
    // Points into file.blocks(), so a summary must not be used after the file is gone.
    summary.block = &block;
    std::uint64_t data = ob.pointer("data");
    summary.data = file.block_at(data);
    // block_at() gives null for address 0 as well, so data tells an object without data from a
    // broken pointer.
    if (data != 0 && summary.data == nullptr)
      throw Error("Object.data of " + summary.name + " points to nowhere");
    // Only blocks with two-letter codes are read as starting with an ID: "ME" qualifies, "DATA"
    // doesn't.
    if (summary.data != nullptr && summary.data->code.size() == 2) {
      Record id = file.record(*summary.data, "ID", 0);
      summary.data_name = without_code(id.text("name"));
    }
    if (summary.type == 1 && summary.data != nullptr && summary.data->code == "ME") {
      Record me = file.record(*summary.data, "Mesh", 0);
      summary.vertices = me.integer("totvert");
      summary.polygons = me.integer("totpoly");
      summary.corners = me.integer("totloop");
      std::uint64_t key = me.pointer("key");
      if (key != 0)
        summary.shape_keys =
            key_block_names(file, file.array(key, "Key", 1, "Mesh.key of " + summary.data_name));
    }
    if (summary.type == 2 && summary.data != nullptr && summary.data->code == "CU")
      count_splines(file, *summary.data, &summary);
    objects.push_back(std::move(summary));
  }
  return objects;
}

// Lists the whole file first, so a damaged record in another object throws even when the named one
// is intact. The first match in file order wins, and name goes without its type code.
ObjectSummary find_object(const File& file, const std::string& name) {
  std::string names;
  for (ObjectSummary& object : list_objects(file)) {
    if (object.name == name) return object;
    names += (names.empty() ? "" : ", ") + object.name;
  }
  throw Error("no object named \"" + name + "\" (the file has: " + names + ")");
}

}  // namespace clib::blendfile

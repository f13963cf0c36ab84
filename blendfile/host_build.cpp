/*
 * Rebuilds host structs from file records by following old addresses: object() goes through its
 * data pointer into mesh() or curve(), and mesh() goes on into key(). The three public builders
 * share a map from block to finished struct, look there first and add their own result as the last
 * step. Counts are read and checked before the arrays they size, and indices before they are
 * narrowed to int. Storage comes zeroed from the allocator, which owns it; the builder frees
 * nothing.
 */
#include "blendfile/host_build.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace clib::blendfile {
namespace {

// Keeps at most 65 bytes so that the last one is free for the terminator: a 70-byte name loses its
// final five.
void copy_name(char (&target)[66], const std::string& name) {
  std::size_t n = name.size() < sizeof target - 1 ? name.size() : sizeof target - 1;
  std::memcpy(target, name.data(), n);
  target[n] = '\0';
}

template <std::size_t N>
void copy_text(char (&target)[N], const std::string& text) {
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

template <std::size_t N>
void copy_floats(float (&target)[N], const Record& record, const char* field) {
  for (std::size_t i = 0; i < N; ++i) target[i] = static_cast<float>(record.real(field, i));
}

// Spreads a flat run of sixteen values row by row: element 6 lands in target[1][2].
void copy_matrix(float (&target)[4][4], const Record& record, const char* field) {
  for (std::size_t i = 0; i < 16; ++i)
    target[i / 4][i % 4] = static_cast<float>(record.real(field, i));
}

// A count field that CLIB reads as an int: 0 to INT_MAX.
int count(const Record& record, const char* field, const std::string& owner) {
  std::int64_t value = record.integer(field);
  // Tested while still 64 bits wide, because a value such as 4294967297 narrowed first would pass
  // as 1.
  if (value < 0 || value > INT_MAX)
    throw Error(owner + ": " + field + " is " + std::to_string(value));
  return static_cast<int>(value);
}

// Index value of element i must lie in [0, limit).
void check_index(std::int64_t value, int limit, const std::string& owner, const char* what,
                 int element) {
  if (value < 0 || value >= limit)
    throw Error(owner + ": " + what + " of element " + std::to_string(element) + " is " +
                std::to_string(value) + ", outside 0.." + std::to_string(limit - 1));
}

}  // namespace

// Gives the memory back without running destructors, and make() runs no constructors either, so
// this storage suits plain structs and numbers only.
Arena::~Arena() {
  for (void* block : blocks_) std::free(block);
}

void* Arena::allocate(std::size_t bytes) {
  // The zeroes from calloc leave unread fields, counters and list ends at 0 or null. A request for
  // 0 bytes asks for 1, since calloc may answer 0 with null, which would look like exhaustion.
  void* block = std::calloc(1, bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  blocks_.push_back(block);
  return block;
}

// Pass a block that belongs to the file itself, not a copy, because the map is keyed by the
// block's address. The map holds untyped pointers, so a block must be asked for through the same
// builder each time.
Object* HostBuilder::object(const Block& block) {
  if (auto found = built_.find(&block); found != built_.end())
    return static_cast<Object*>(found->second);
  Record ob = file_.record(block, "Object", 0);
  std::string name = ob.text("id.name");
  Object* object = allocator_.make<Object>();
  copy_name(object->id.name, name);
  object->type = static_cast<short>(ob.integer("type"));
  copy_floats(object->loc, ob, "loc");
  copy_floats(object->size, ob, "size");
  copy_floats(object->rot, ob, "rot");
  copy_floats(object->quat, ob, "quat");
  copy_matrix(object->obmat, ob, "obmat");
  copy_matrix(object->parentinv, ob, "parentinv");
  copy_matrix(object->imat, ob, "imat");
  object->flag = static_cast<short>(ob.integer("flag"));
  std::uint64_t data = ob.pointer("data");
  if (data != 0) {
    const Block* target = file_.block_at(data);
    if (target == nullptr) throw Error("Object.data of " + name + " points to nowhere");
    // The object's type and the block's code must agree before the block is read as a mesh; on a
    // mismatch data stays null and nothing is thrown.
    if (object->type == host::kObjectMesh && target->code == "ME") object->data = mesh(*target);
    if (object->type == host::kObjectCurve && target->code == "CU") object->data = curve(*target);
  }
  // Registered last, so a throw from any step above leaves no entry and a second call starts over.
  built_[&block] = object;
  return object;
}

// The shape keys come last because key() compares each of its blocks with the totvert already
// stored in the mesh.
Mesh* HostBuilder::mesh(const Block& block) {
  if (auto found = built_.find(&block); found != built_.end())
    return static_cast<Mesh*>(found->second);
  Record me = file_.record(block, "Mesh", 0);
  std::string owner = "mesh " + me.text("id.name");
  Mesh* mesh = allocator_.make<Mesh>();
  copy_name(mesh->id.name, me.text("id.name"));
  mesh->totvert = count(me, "totvert", owner);
  mesh->totedge = count(me, "totedge", owner);
  mesh->totpoly = count(me, "totpoly", owner);
  mesh->totloop = count(me, "totloop", owner);
  mesh->act_face = static_cast<int>(me.integer("act_face"));

  // The array of n records of struct_name that field points to; none when n is 0.
  auto records = [&](const char* field, const char* struct_name, int n) -> const Block* {
    // An empty array may have a null pointer, but a non-null one must still resolve. With n above
    // 0 a null address reaches array(), which throws, so the loops below never use a null block.
    std::uint64_t at = me.pointer(field);
    if (n == 0 && at == 0) return nullptr;
    return &file_.array(at, struct_name, n, "Mesh." + std::string(field) + " of " + owner);
  };
  // All four are located before the first array is allocated, so a count of two billion backed by
  // a block of eight vertices throws instead of requesting the memory.
  const Block* verts = records("mvert", "MVert", mesh->totvert);
  const Block* edges = records("medge", "MEdge", mesh->totedge);
  const Block* polys = records("mpoly", "MPoly", mesh->totpoly);
  const Block* loops = records("mloop", "MLoop", mesh->totloop);

  mesh->mvert = allocator_.make<MVert>(mesh->totvert);
  for (int i = 0; i < mesh->totvert; ++i) {
    Record v = file_.record(*verts, "MVert", i);
    MVert& out = mesh->mvert[i];
    copy_floats(out.co, v, "co");
    for (std::size_t axis = 0; axis < 3; ++axis)
      out.no[axis] = static_cast<short>(v.integer("no", axis));
    out.flag = static_cast<char>(v.integer("flag"));
    out.bweight = static_cast<char>(v.integer("bweight"));
  }
  mesh->medge = allocator_.make<MEdge>(mesh->totedge);
  for (int i = 0; i < mesh->totedge; ++i) {
    Record e = file_.record(*edges, "MEdge", i);
    MEdge& out = mesh->medge[i];
    check_index(e.integer("v1"), mesh->totvert, owner, "MEdge.v1", i);
    check_index(e.integer("v2"), mesh->totvert, owner, "MEdge.v2", i);
    out.v1 = static_cast<int>(e.integer("v1"));
    out.v2 = static_cast<int>(e.integer("v2"));
    out.crease = static_cast<char>(e.integer("crease"));
    out.bweight = static_cast<char>(e.integer("bweight"));
    out.flag = static_cast<short>(e.integer("flag"));
  }
  mesh->mpoly = allocator_.make<MPoly>(mesh->totpoly);
  for (int i = 0; i < mesh->totpoly; ++i) {
    Record p = file_.record(*polys, "MPoly", i);
    MPoly& out = mesh->mpoly[i];
    std::int64_t start = p.integer("loopstart"), corners = p.integer("totloop");
    // Blender's polygons have three corners or more; fewer would send a fan past its loops.
    if (corners < 3)
      throw Error(owner + ": polygon " + std::to_string(i) + " has " + std::to_string(corners) +
                  " corners");
    // start is bounded first, so totloop - start can't go negative, and comparing corners with
    // that remainder avoids a sum. Of 24 loops, start 20 with 4 corners fits exactly, while 5
    // throws; start 24 passes its own test but leaves 0 loops for at least 3 corners.
    if (start < 0 || start > mesh->totloop || corners > mesh->totloop - start)
      throw Error(owner + ": polygon " + std::to_string(i) + " takes loops " +
                  std::to_string(start) + ".." + std::to_string(start + corners - 1) + " of " +
                  std::to_string(mesh->totloop));
    out.loopstart = static_cast<int>(start);
    out.totloop = static_cast<int>(corners);
    out.mat_nr = static_cast<short>(p.integer("mat_nr"));
    out.flag = static_cast<char>(p.integer("flag"));
  }
  mesh->mloop = allocator_.make<MLoop>(mesh->totloop);
  for (int i = 0; i < mesh->totloop; ++i) {
    Record l = file_.record(*loops, "MLoop", i);
    check_index(l.integer("v"), mesh->totvert, owner, "MLoop.v", i);
    check_index(l.integer("e"), mesh->totedge, owner, "MLoop.e", i);
    mesh->mloop[i].v = static_cast<int>(l.integer("v"));
    mesh->mloop[i].e = static_cast<int>(l.integer("e"));
  }
  mesh->key = key(me.pointer("key"), *mesh, owner);
  // The back link is set here because key() receives the mesh as const.
  if (mesh->key != nullptr) mesh->key->from = &mesh->id;
  built_[&block] = mesh;
  return mesh;
}

// Not entered in the map itself: a key is reached through its mesh, which is registered once the
// key is done.
Key* HostBuilder::key(std::uint64_t address, const Mesh& mesh, const std::string& owner) {
  if (address == 0) return nullptr;
  const Block& block = file_.array(address, "Key", 1, "Mesh.key of " + owner);
  Record k = file_.record(block, "Key", 0);
  Key* key = allocator_.make<Key>();
  copy_name(key->id.name, k.text("id.name"));
  key->elemsize = static_cast<int>(k.integer("elemsize"));
  key->type = static_cast<char>(k.integer("type"));
  // The copy below takes 12 bytes a vertex, three 4-byte floats, so another element size would be
  // misread.
  if (key->elemsize != 12)
    throw Error(owner + ": its shape keys hold " + std::to_string(key->elemsize) +
                "-byte elements, not 3 floats");

  std::unordered_map<std::uint64_t, KeyBlock*> relinked;
  std::unordered_set<std::uint64_t> seen;
  for (std::uint64_t at = k.pointer("block.first"); at != 0;) {
    // The address is noted before its block is read; a list running A, B, A throws on the second A
    // instead of allocating without end.
    if (!seen.insert(at).second) throw Error(owner + ": its key blocks form a loop");
    Record kb =
        file_.record(file_.array(at, "KeyBlock", 1, "a key block of " + owner), "KeyBlock", 0);
    std::string name = kb.text("name");
    KeyBlock* out = allocator_.make<KeyBlock>();
    out->pos = static_cast<float>(kb.real("pos"));
    out->curval = static_cast<float>(kb.real("curval"));
    out->type = static_cast<short>(kb.integer("type"));
    out->relative = static_cast<short>(kb.integer("relative"));
    out->flag = static_cast<short>(kb.integer("flag"));
    out->totelem = static_cast<int>(kb.integer("totelem"));
    out->uid = static_cast<int>(kb.integer("uid"));
    copy_text(out->name, name);
    copy_text(out->vgroup, kb.text("vgroup"));
    out->slidermin = static_cast<float>(kb.real("slidermin"));
    out->slidermax = static_cast<float>(kb.real("slidermax"));
    if (out->totelem != mesh.totvert)
      throw Error(owner + ": shape key \"" + name + "\" holds " + std::to_string(out->totelem) +
                  " positions for " + std::to_string(mesh.totvert) + " vertices");
    // Widened to size_t before multiplying, as three times a large int count would overflow int.
    // Without vertices the key's data pointer isn't followed.
    float* positions = allocator_.make<float>(std::size_t(mesh.totvert) * 3);
    if (mesh.totvert > 0) {
      std::size_t bytes = std::size_t(mesh.totvert) * 12;
      const Block& data =
          file_.array(kb.pointer("data"), "", bytes, "the data of shape key \"" + name + "\"");
      Bytes raw = file_.data(data);
      // i counts floats, not vertices: the y of vertex 2 is i = 7, read at byte 28.
      for (std::size_t i = 0; i < std::size_t(mesh.totvert) * 3; ++i)
        positions[i] = raw.float_at(i * 4, "shape key data");
    }
    out->data = positions;
    out->prev = key->block.last == nullptr ? nullptr : static_cast<KeyBlock*>(key->block.last);
    if (out->prev != nullptr) out->prev->next = out;
    if (key->block.first == nullptr) key->block.first = out;
    key->block.last = out;
    // Counted from the blocks linked here rather than taken from the file, so it matches the list.
    ++key->totkey;
    relinked[at] = out;
    at = kb.pointer("next");
  }
  std::uint64_t reference = k.pointer("refkey");
  if (reference != 0) {
    // The list is complete by now, so refkey may name any block in it, not just the first.
    auto found = relinked.find(reference);
    if (found == relinked.end())
      throw Error(owner + ": Key.refkey points to no key block of its list");
    key->refkey = found->second;
  }
  return key;
}

// Walks the spline list by old addresses as key() does its blocks, and links the rebuilt splines
// in the same order.
Curve* HostBuilder::curve(const Block& block) {
  if (auto found = built_.find(&block); found != built_.end())
    return static_cast<Curve*>(found->second);
  Record cu = file_.record(block, "Curve", 0);
  std::string owner = "curve " + cu.text("id.name");
  Curve* curve = allocator_.make<Curve>();
  copy_name(curve->id.name, cu.text("id.name"));
  curve->type = static_cast<short>(cu.integer("type"));
  curve->resolu = static_cast<short>(cu.integer("resolu"));
  curve->resolv = static_cast<short>(cu.integer("resolv"));
  std::unordered_set<std::uint64_t> seen;
  for (std::uint64_t at = cu.pointer("nurb.first"); at != 0;) {
    if (!seen.insert(at).second) throw Error(owner + ": its splines form a loop");
    Record nu = file_.record(file_.array(at, "Nurb", 1, "a spline of " + owner), "Nurb", 0);
    Nurb* out = allocator_.make<Nurb>();
    out->type = static_cast<short>(nu.integer("type"));
    out->mat_nr = static_cast<short>(nu.integer("mat_nr"));
    out->hide = static_cast<short>(nu.integer("hide"));
    out->flag = static_cast<short>(nu.integer("flag"));
    out->pntsu = count(nu, "pntsu", owner);
    out->pntsv = count(nu, "pntsv", owner);
    out->resolu = static_cast<short>(nu.integer("resolu"));
    out->resolv = static_cast<short>(nu.integer("resolv"));
    out->orderu = static_cast<short>(nu.integer("orderu"));
    out->orderv = static_cast<short>(nu.integer("orderv"));
    out->flagu = static_cast<short>(nu.integer("flagu"));
    out->flagv = static_cast<short>(nu.integer("flagv"));
    // Bezier splines keep their points in bezt, which CLIB does not read: left null.
    if (std::uint64_t points = nu.pointer("bp"); points != 0) {
      // A pntsv below 1 counts as one row: 4 by 0 gives 4 points and 4 by 3 gives 12. A false
      // result from multiply() means the product doesn't fit.
      std::size_t n = 0;
      if (!multiply(std::size_t(out->pntsu), std::size_t(out->pntsv < 1 ? 1 : out->pntsv), &n))
        throw Error(owner + ": point count overflows");
      const Block& bp = file_.array(points, "BPoint", n, "Nurb.bp of " + owner);
      out->bp = allocator_.make<BPoint>(n);
      for (std::size_t i = 0; i < n; ++i) {
        Record p = file_.record(bp, "BPoint", i);
        copy_floats(out->bp[i].vec, p, "vec");
        out->bp[i].alfa = static_cast<float>(p.real("alfa"));
        out->bp[i].weight = static_cast<float>(p.real("weight"));
        out->bp[i].f1 = static_cast<short>(p.integer("f1"));
        out->bp[i].hide = static_cast<short>(p.integer("hide"));
        out->bp[i].radius = static_cast<float>(p.real("radius"));
      }
    }
    out->prev = static_cast<Nurb*>(curve->nurb.last);
    if (out->prev != nullptr) out->prev->next = out;
    if (curve->nurb.first == nullptr) curve->nurb.first = out;
    curve->nurb.last = out;
    // The walk continues from the file record, since out->next stays null until a following spline
    // is linked.
    at = nu.pointer("next");
  }
  built_[&block] = curve;
  return curve;
}

}  // namespace clib::blendfile

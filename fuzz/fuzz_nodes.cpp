// Node trees from the fuzzer's bytes: chains of start, step and other nodes with any node and
// stop times, sockets present or missing, links between any outputs and inputs (branches,
// cycles, self-links), node properties of the wrong type, cache collections of the wrong size
// or type; through the chain timing, the count, the curve sampling, the interpolation of
// position, rotation and scale (registered children with parent loops included), the
// shape-key blend and the node highlight. The exports are declared here as the add-on calls
// them.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "hierarchy/exports.h"
#include "nodes/chain_exports.h"
#include "nodes/highlight.h"
#include "nodes/interpolation.h"
#include "nodes/shape_key_blend.h"
#include "support/chain_builder.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/node_builder.h"
#include "support/property_builder.h"
#include "support/recorded_shape_builder.h"
#include "support/screen_builder.h"
#include "support/shapekey_builder.h"

namespace {

using clib::fuzz::Input;
namespace t = clib::test;

// The repeated entry doubles that node type's chance to two in six. The last name is an ordinary
// shader node, which puts a foreign node into the chains.
const char* const kIdnames[] = {t::kStartIdname,       t::kPsrIdname,      t::kPsrIdname,
                                t::kOutputGroupIdname, t::kLocationIdname, "ShaderNodeMath"};
// The draws from these tables spell out the last index as a literal. A new entry is never picked
// until its range is widened, and removing one without narrowing the range reads past the end.
const char* const kOutputs[] = {"OUTPUT", "NO_STOP"};
const char* const kInputs[] = {"INPUT", "start_frame", "END_LOC", "END_ROT"};
const char* const kKinds[] = {"P", "R", "S", "X", ""};
// Only A and B can have been recorded on the object, and each only about half the time; the other
// two names ask for a shape that was not.
const wchar_t* const kShapes[] = {L"A", L"B", L"missing", L""};

// Returns the first socket with that identifier, or null when the node has none, so callers test
// the result. Wrapping one side in std::string makes the comparison go by text, not by address.
bNodeSocket* socket_of(const ListBase& sockets, const char* identifier) {
  for (auto* s = static_cast<bNodeSocket*>(sockets.first); s != nullptr; s = s->next) {
    if (std::string(identifier) == s->identifier) return s;
  }
  return nullptr;
}

// About one in six has no time at all; the rest are mostly -2 to 60 and now and then any int.
std::optional<int> maybe_time(Input& in) {
  if (in.ConsumeIntegralInRange<int>(0, 5) == 0) return std::nullopt;
  return in.integer(60);
}

bNode* node_from(Input& in, t::Host& host, bNodeTree* tree, int index) {
  std::string name = "N" + std::to_string(index);
  const char* idname = kIdnames[in.ConsumeIntegralInRange<int>(0, 5)];
  bNode* node;
  // Compares addresses, not text. It works because kIdnames stores this same pointer; a copy of
  // the string would not match.
  if (idname == t::kStartIdname) {
    std::optional<t::Float3> location, rotation;
    if (in.ConsumeBool()) location = t::Float3{in.finite(), in.finite(), in.finite()};
    if (in.ConsumeBool()) rotation = t::Float3{in.finite(), in.finite(), in.finite()};
    node = t::add_start_node(host, tree, name, maybe_time(in), location, rotation);
    if (!location && in.ConsumeBool()) {  // the path's start of another length or type
      const char* names[] = {"fvp3传递loc", "fvp3传递euler"};
      const char* which = names[in.ConsumeIntegralInRange<int>(0, 1)];
      // A single drawn value repeated 0 to 5 times, so the array can be empty, too short or too
      // long for three coordinates.
      std::vector<float> values(static_cast<std::size_t>(in.count(5)), in.finite());
      t::add_member(t::node_properties(*node),
                    in.ConsumeBool() ? t::new_float_array(which, values) : t::new_int(which, 3));
    }
  } else {
    t::StepRecipe recipe;
    recipe.idname = idname;
    recipe.name = name;
    recipe.node_time = maybe_time(in);
    if (in.ConsumeBool()) recipe.stop_time = in.integer(30);
    recipe.end_location = {in.finite(), in.finite(), in.finite()};
    recipe.end_rotation = {in.finite(), in.finite(), in.finite()};
    // Each of these three is left out about one time in eight, so later socket lookups on the node
    // can come back null.
    recipe.input = in.ConsumeIntegralInRange<int>(0, 7) != 0;
    recipe.start_frame = in.ConsumeIntegralInRange<int>(0, 7) != 0;
    recipe.targets = in.ConsumeIntegralInRange<int>(0, 7) != 0;
    node = t::add_step_node(host, tree, recipe);
  }
  if (in.ConsumeIntegralInRange<int>(0, 9) == 0) {  // a property the add-on's name on a wrong type
    const char* names[] = {"ip节点时间", "ip停止时间", "ip开始", "ip结束", "ip从开始第几个loc"};
    t::add_member(t::node_properties(*node),
                  t::new_float(names[in.ConsumeIntegralInRange<int>(0, 4)], in.number()));
  }
  if (bNodeSocket* start = socket_of(node->inputs, "start_frame");
      start != nullptr && in.ConsumeBool()) {
    t::int_value_of(start)->value = in.integer(100);
  }
  return node;
}

// Takes the pairs from the counting call, so it must run after it. One time in eight it adds a
// lone int, one in eight of the remaining times collections with wrong records, and otherwise
// collections sized close to the counts.
void add_caches(Input& in, bNode* node, const int loc[2], const int rot[2]) {
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {  // a collection of the wrong type
    t::add_member(t::node_properties(*node), t::new_int("cp缓存曲线loc", 1));
    return;
  }
  // Moves a size by up to 2 either way and clamps it to 0 to 2000. With loc[0] = 5 the caller
  // passes 4, which gives 2 to 6 elements.
  auto near = [&](long long value) {
    long long size = value + in.ConsumeIntegralInRange<int>(-2, 2);
    return static_cast<int>(size < 0 ? 0 : size > 2000 ? 2000 : size);
  };
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {  // caches whose elements hold the wrong records
    auto wrong = [&](int) {
      return std::vector<IDProperty*>{in.ConsumeBool() ? t::new_int("fvp3缓存loc", 2)
                                                       : t::new_float_array("idx", {1, 2})};
    };
    IDProperty* group = t::node_properties(*node);
    for (const char* name :
         {"cp缓存时刻索loc", "cp缓存曲线loc", "cp缓存时刻索euler", "cp缓存曲线euler"})
      t::add_member(group, t::new_group_collection(name, in.count(6), wrong));
    return;
  }
  // The long long literals widen the counts before the arithmetic; as int, subtracting 1 from the
  // lowest value or adding 1 to the highest would overflow.
  t::add_cache_collections(node, near(loc[0] - 1LL), near(loc[1] + 1LL), near(rot[0] - 1LL),
                           near(rot[1] + 1LL), in.finite());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  t::Host host;
  Scene* scene = host.scene();
  bContext* context = host.context(scene);

  // The animated object: a small mesh with key blocks and recorded shapes, and children.
  std::vector<t::Float3> verts(static_cast<std::size_t>(in.count(6)), t::Float3{0, 0, 0});
  Object* object = t::add_mesh_object(host, {.verts = verts}, {.name = "Moving", .scene = scene});
  Mesh* mesh = static_cast<Mesh*>(object->data);
  for (int k = in.count(3); k > 0; --k) t::add_key_block(host, mesh, "K" + std::to_string(k));
  // The point count is drawn apart from the mesh's vertex count, so a recorded shape and the mesh
  // it is blended into may differ in length.
  for (const char* shape : {"A", "B"}) {
    if (!in.ConsumeBool()) continue;
    std::vector<t::Double3> points(static_cast<std::size_t>(in.count(8)));
    for (auto& p : points) p = {in.finite(), in.finite(), in.finite()};
    t::record_shape(object, in.ConsumeBool() ? "MESH" : "CURVE", shape, points);
  }
  // The animated object is a member too, so it can end up parented to one of its own children, and
  // any member to itself.
  std::vector<Object*> family{object};
  for (int c = in.count(4); c > 0; --c) family.push_back(host.object({.scene = scene}));
  for (Object* member : family) {
    member->parent = in.ConsumeBool()
                         ? family[in.ConsumeIntegralInRange<std::size_t>(0, family.size() - 1)]
                         : nullptr;
  }
  // The registry outlives a single input, so it is emptied first, then built once the parents
  // above are settled.
  ΔΔ清空父子层级GGLIB();
  ΔΔ场景建立父子LIB(context);

  bNodeTree* tree = t::add_node_tree(host);
  std::vector<bNode*> nodes;
  // The added 1 guarantees a node, since pick() needs a valid range from 0 to size - 1.
  for (int i = in.count(9) + 1; i > 0; --i) {
    nodes.push_back(node_from(in, host, tree, static_cast<int>(nodes.size())));
  }
  auto pick = [&]() { return nodes[in.ConsumeIntegralInRange<std::size_t>(0, nodes.size() - 1)]; };
  for (int l = in.count(14); l > 0; --l) {
    bNode* from = pick();
    bNode* to = pick();
    bNodeSocket* out = socket_of(from->outputs, kOutputs[in.ConsumeIntegralInRange<int>(0, 1)]);
    bNodeSocket* into = socket_of(to->inputs, kInputs[in.ConsumeIntegralInRange<int>(0, 3)]);
    // A link needs both sockets; a draw that names one the node lacks adds nothing.
    if (out != nullptr && into != nullptr) t::add_link(host, tree, from, out, to, into);
  }

  bNode* chosen = pick();
  ΔΔUPDATE本链节点时刻(tree, chosen);
  // The first entries start at zero, while the second may hold a leftover value when the counting
  // call receives them.
  int loc[2] = {0, in.ConsumeBool() ? 0 : in.integer(20)};
  int rot[2] = {0, in.ConsumeBool() ? 0 : in.integer(20)};
  ΔΔ计算链节点数与路径点数(tree, in.ConsumeBool() ? chosen : pick(), loc, rot);

  bNode* holder = pick();
  add_caches(in, holder, loc, rot);
  // The add-on passes the counted frames; now and then other counts, within the arrays.
  int location_count = in.ConsumeBool() ? loc[1] : in.integer(40);
  int rotation_count = in.ConsumeBool() ? rot[1] : in.integer(40);
  // Used only for sizing: a negative count adds no room, though it is still passed on as it is.
  // The two lines below cap the passed counts at the same 4000.
  auto bounded = [](int n) { return n < 0 ? 0 : n > 4000 ? 4000 : n; };
  location_count = location_count > 4000 ? 4000 : location_count;
  rotation_count = rotation_count > 4000 ? 4000 : rotation_count;
  // Three floats for every frame counted, plus 8 spare. With loc {5, 12}, rot {3, 8} and the
  // counts passed on unchanged, that is 3 * (8 + 5 + 3 + 12 + 8 + 12 + 8) = 168 floats in each of
  // the four arrays.
  std::size_t room = 3 * static_cast<std::size_t>(
                             8 + bounded(loc[0]) + bounded(rot[0]) + bounded(loc[1]) +
                             bounded(rot[1]) + bounded(location_count) + bounded(rotation_count));
  std::vector<float> arrays[4];
  for (auto& a : arrays) a.assign(room, -7.0f);
  ΔΔ计算本链节点曲线loc(holder, location_count, rotation_count, arrays[0].data(), arrays[1].data(),
                        arrays[2].data(), arrays[3].data());

  bScreen* screen = t::add_screen(host);
  t::add_region(host, t::add_area(host, screen, t::kSpaceNode), t::kRegionWindow);
  char once = 0;
  // A spent provider keeps returning the lowest values, so further rounds would only repeat one
  // case; the loop stops when the bytes run out.
  for (int f = in.count(6); f > 0 && in.remaining_bytes() > 0; --f) {
    float start[4], end[4], result[4] = {}, more[8];
    in.fill(start, 4);
    in.fill(end, 4);
    // Serves as two groups of four, passed as more and more + 4.
    in.fill(more, 8);
    // The total may be zero or negative and the frame may fall before the start or past the end.
    int frame = in.integer(200), total = in.integer(60), start_frame = in.integer(100);
    int exponent = in.integer(5);
    bool four = in.ConsumeBool(), hold = in.ConsumeBool(), cache = in.ConsumeBool();
    // Drawn afresh each round, so the cache flag can be set for a node that was given no caches.
    bNode* node = pick();
    (void)ΔΔPSR插值(nullptr, in.integer(6), in.integer(6), node, object, frame, total, start_frame,
                    four, hold, cache, start, end, exponent, nullptr,
                    kKinds[in.ConsumeIntegralInRange<int>(0, 4)], result);
    (void)ΔΔPSR插值3(object, frame, total, start_frame, four, start, end, more, more + 4, end,
                     start, exponent, socket_of(node->inputs, "END_LOC"),
                     socket_of(node->inputs, "END_ROT"), socket_of(node->inputs, "INPUT"));
    ΔΔShapeKey插值(in.integer(10), frame, total, start_frame, exponent, in.ConsumeBool(),
                   kShapes[in.ConsumeIntegralInRange<int>(0, 3)],
                   kShapes[in.ConsumeIntegralInRange<int>(0, 3)], object);
    ΔΔ节点渐变色(in.ConsumeBool() ? screen : nullptr, node, in.number(), in.number(),
                 in.ConsumeBool(), &once);
  }
  // The registered objects belong to this input's host, which ends with the function; clearing
  // here leaves no entries for them to the next input.
  ΔΔ清空父子层级GGLIB();
  return 0;
}

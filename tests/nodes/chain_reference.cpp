/*
 * Computes a chain's frames and its path by plain recursion over the tree's link list, and builds
 * random node trees to run such walks on. Both entry points first climb from the given node to its
 * start node. reference_update then settles the start's frame and passes end frames down the
 * links, storing them in node properties and socket values. reference_count gathers keys, times
 * and starts into a ReferencePath and writes each node's index. The recursion goes one level
 * deeper per node, and the links must not form a loop.
 */
#include "nodes/chain_reference.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <tuple>

#include "frame/console.h"
#include "prop/exports.h"
#include "prop/idproperty.h"
#include "support/chain_builder.h"
#include "support/node_builder.h"

namespace clib::test {
namespace {

bool idname_is(const bNode* node, const char* idname) {
  return std::strcmp(node->idname, idname) == 0;
}

// A missing socket matches no identifier, so callers need no null test of their own.
bool socket_is(const bNodeSocket* socket, const char* identifier) {
  return socket != nullptr && std::strcmp(socket->identifier, identifier) == 0;
}

IDProperty* find_or_create(bNode* node, IDProperty** group, const wchar_t* name) {
  IDProperty* result = nullptr;
  idp_find_or_create(node, group, name, &result, true, IDP_INT);
  return result;
}

// Unlike find_or_create, this does not add the property, so the caller has to be ready for null.
IDProperty* look_up(bNode* node, const wchar_t* name) {
  IDProperty* result = nullptr;
  idp_find_or_create(node, &node->prop, name, &result, false, IDP_INT);
  return result;
}

// Climbs through "INPUT" links only and gives null when it reaches a node that has no such socket
// or nothing linked to it. The given node itself may be the start.
bNode* find_start(bNode* node) {
  if (idname_is(node, "ZOMEK_NodeStart")) return node;
  bNodeSocket* input = node_find_socket(node, 1, "INPUT");
  while (input != nullptr && input->link != nullptr) {
    bNode* from = input->link->fromnode;
    if (idname_is(from, "ZOMEK_NodeStart")) return from;
    input = node_find_socket(from, 1, "INPUT");
  }
  return nullptr;
}

// An unlinked start takes its own node time as its frame. A linked one takes the upstream node's
// frame and copies it to the socket, the actual frame and the node time. If the upstream node is
// an output group, nothing is copied and the stored actual frame is returned unchanged.
int start_frame(bNode* s) {
  IDProperty* node_time = find_or_create(s, &s->prop, L"ip节点时间");
  bNodeSocket* socket = node_find_socket(s, 1, "start_frame");
  IDProperty* actual = find_or_create(s, &s->prop, L"ip实际帧");
  if (socket != nullptr && socket->link != nullptr) {
    bNode* u = socket->link->fromnode;
    IDProperty* u_actual = find_or_create(u, &u->prop, L"ip实际帧");
    if (!idname_is(u, "ZOMEK_NodeOutPutGroup")) {
      int e = u_actual->data.val;
      if (socket_is(socket->link->fromsock, "NO_STOP")) {
        // The upstream frame includes the stop time, and "NO_STOP" takes it out again: frame 40
        // with a stop time of 5 gives 35.
        e -= find_or_create(u, &u->prop, L"ip停止时间")->data.val;
      }
      static_cast<bNodeSocketValueInt*>(socket->default_value)->value = e;
      actual->data.val = e;
      node_time->data.val = e;
    }
  } else {
    actual->data.val = node_time->data.val;
  }
  return actual->data.val;
}

// f is the frame at which n ends and s the stop time contained in it. For each link out of n,
// whichever input it enters, the target's start and end are worked out and the walk goes on from
// there. A node reached by several links is computed once per arrival, and the last arrival's
// values remain.
void update_times(bNodeTree* tree, bNode* n, int f, int s) {
  for (auto* l = static_cast<bNodeLink*>(tree->links.first); l != nullptr; l = l->next) {
    if (l->fromnode != n) continue;
    // With f = 30 and s = 4 a target on "NO_STOP" may begin at 26, on another output at 30.
    const int base = socket_is(l->fromsock, "NO_STOP") ? f - s : f;
    bNode* t = l->tonode;
    const bool t_is_start = idname_is(t, "ZOMEK_NodeStart");
    IDProperty* node_time = find_or_create(t, &t->prop, L"ip节点时间");
    bNodeSocket* input = node_find_socket(t, 1, "INPUT");
    bNodeSocket* socket = node_find_socket(t, 1, "start_frame");
    IDProperty* interface_start =
        input != nullptr ? find_or_create(t, &input->prop, L"ip接口开始时刻") : nullptr;
    auto set_interface = [&](int value) {
      if (interface_start != nullptr) interface_start->data.val = value;
    };
    int start;
    if (socket != nullptr && socket->link != nullptr) {
      bNode* u = socket->link->fromnode;
      auto* shown = static_cast<bNodeSocketValueInt*>(socket->default_value);
      if (idname_is(u, "ZOMEK_NodeOutPutGroup")) {
        // The value already in the socket is the start here, so base has no influence on it.
        start = shown->value;
        set_interface(start);
      } else {
        bNode* x = u;
        const bNodeSocket* x_socket = socket->link->fromsock;
        // If n itself feeds "start_frame", base already stands for n, so the frame to compare it
        // with is taken from the node that feeds "INPUT".
        if (u == n && input != nullptr && input->link != nullptr) {
          x = input->link->fromnode, x_socket = input->link->fromsock;
        }
        int e = find_or_create(x, &x->prop, L"ip实际帧")->data.val;
        if (socket_is(x_socket, "NO_STOP"))
          e -= find_or_create(x, &x->prop, L"ip停止时间")->data.val;
        // The target waits for the later of the two: base 20 and e 26 give 26.
        start = std::max(base, e);
        shown->value = start;
        set_interface(start);
        // A start node's time holds its frame and not a duration, which is also why the end below
        // does not add it.
        if (t_is_start) node_time->data.val = start;
      }
    } else {
      set_interface(base);
      start = base;
    }
    // A step starting at 26 with time 10 and stop time 4 ends at 40. The 4 is handed on
    // separately, so its "NO_STOP" targets can begin at 36.
    int end = t_is_start ? start : start + node_time->data.val;
    IDProperty* stop = look_up(t, L"ip停止时间");
    if (stop != nullptr) end += stop->data.val;
    find_or_create(t, &t->prop, L"ip实际帧")->data.val = end;
    update_times(tree, t, end, stop != nullptr ? stop->data.val : 0);
  }
}

int handle(const void* p) {
  return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}

// The node must have this socket, as its value is read without a test.
卍Vector socket_vector(bNode* node, const char* identifier) {
  auto* value =
      static_cast<bNodeSocketValueVector*>(node_find_socket(node, 1, identifier)->default_value);
  return 卍Vector(value->value);
}

// The starts and indices are references shared by the whole recursion, so a second branch carries
// on from where the first one ended instead of from the parent's values.
void count_walk(bNodeTree* tree, bNode* n, int& loc_start, int& rot_start, int& loc_index,
                int& rot_index, ReferencePath& path) {
  for (auto* l = static_cast<bNodeLink*>(tree->links.first); l != nullptr; l = l->next) {
    if (l->fromnode != n || !socket_is(l->tosock, "INPUT")) continue;
    bNode* t = l->tonode;
    IDProperty* node_time = find_or_create(t, &t->prop, L"ip节点时间");
    IDProperty* li = find_or_create(t, &t->prop, L"ip从开始第几个loc");
    IDProperty* ri = find_or_create(t, &t->prop, L"ip从开始第几个euler");
    console::print(" idp从开始第几个loc  %d  idp从开始第几个euler %d    \n", handle(li),
                   handle(ri));
    if (!idname_is(t, "ZOMEK_NodePSR")) {
      console::print("不是类型    \n");
      // A node of another type takes the current indices without raising them, and the walk does
      // not go below it.
      li->data.val = loc_index;
      ri->data.val = rot_index;
      continue;
    }
    const int time = node_time->data.val;
    // The length is capped at 64 so that a label without a terminating zero is not read beyond
    // that.
    std::string label(t->label, strnlen(t->label, 64));
    path.location_keys.push_back(socket_vector(t, "END_LOC"));
    path.location_times.push_back(time);
    // The start is stored before the node's own time is added: the first node gets 1, and after a
    // time of 20 the next gets 21.
    path.location_starts.push_back(loc_start);
    loc_start += time;
    loc_index += 1;
    console::print("iξ时刻nowL   %d   从开始第几个loc= %d   %s\n", loc_start, loc_index,
                   label.c_str());
    path.rotation_keys.push_back(socket_vector(t, "END_ROT"));
    path.rotation_times.push_back(time);
    path.rotation_starts.push_back(rot_start);
    rot_start += time;
    rot_index += 1;
    console::print("iξ时刻nowE  %d   从开始第几个euler= %d   %s\n", rot_start, rot_index,
                   label.c_str());
    // The indices are written before the recursion, which raises them further for the nodes below.
    li->data.val = loc_index;
    ri->data.val = rot_index;
    count_walk(tree, t, loc_start, rot_start, loc_index, rot_index, path);
  }
}

}  // namespace

void reference_update(bNodeTree* tree, bNode* node) {
  bNode* s = find_start(node);
  if (s == nullptr) {
    console::print(" 找不到开始节点    \n");
    return;
  }
  // The stop time passed for the start is 0, so its "NO_STOP" links carry the same frame as its
  // others.
  update_times(tree, s, start_frame(s), 0);
}

void reference_count(bNodeTree* tree, bNode* node, int* loc, int* rot, ReferencePath& path) {
  bNode* s = find_start(node);
  if (s != nullptr) {
    // The path is cleared only once a start is found. Otherwise it keeps the previous contents,
    // and the closing line reports those.
    path = {};
    // Starting at -1 makes the first counted node number 0, since the index is raised before it is
    // stored.
    int loc_index = -1, rot_index = -1;
    IDProperty* transfer_loc = idpΔΔ找字wc(s->prop, L"fvp3传递loc");
    if (transfer_loc != nullptr) console::print("  idpLoc->type %d   s   \n", transfer_loc->type);
    IDProperty* transfer_rot = idpΔΔ找字wc(s->prop, L"fvp3传递euler");
    console::print(" idpLoc  %d   idpRot %d\n", handle(transfer_loc), handle(transfer_rot));
    if (transfer_loc != nullptr) {
      // A start with a transfer location must have a transfer rotation as well, because it is read
      // here without a test.
      const auto* r = static_cast<const float*>(transfer_rot->data.pointer);
      console::print("第一个rot =   %f    %f   %f    \n", static_cast<double>(r[0]),
                     static_cast<double>(r[1]), static_cast<double>(r[2]));
      path.location_keys.push_back(卍Vector(static_cast<const float*>(transfer_loc->data.pointer)));
      path.rotation_keys.push_back(卍Vector(r));
      int loc_start = 1, rot_start = 1;
      count_walk(tree, s, loc_start, rot_start, loc_index, rot_index, path);
    } else {
      console::print("开始节点 没有 fvp3传递loc 属性    \n");
    }
    loc[0] = static_cast<int>(path.location_keys.size());
    for (int t : path.location_times) loc[1] += t;
    rot[0] = static_cast<int>(path.rotation_keys.size());
    for (int t : path.rotation_times) rot[1] += t;
  }
  int largest = 0;
  // max_element returns the end iterator for an empty range, which must not be dereferenced, so a
  // path without times reports 0.
  if (!path.location_times.empty()) {
    largest = *std::max_element(path.location_times.begin(), path.location_times.end());
  }
  console::print("maxV =  %d     %d    \n", largest, static_cast<int>(path.location_keys.size()));
}

// Builds one to three chains and returns their nodes in creation order. The choices all come from
// one generator, so a seed repeats its tree with the same standard library. There must be enough
// steps for at least two nodes, since the extra links draw a target from index 1 upwards.
std::vector<bNode*> random_forest(Host& host, bNodeTree* tree, std::uint32_t seed, int steps) {
  std::mt19937 random(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  // Quarters between -25 and 25 are exact in a float.
  auto coordinate = [&] { return static_cast<float>(pick(-100, 100)) / 4.0f; };

  std::vector<bNode*> nodes;
  // (from, output, to, input)
  std::vector<std::tuple<bNode*, const char*, bNode*, const char*>> links;
  std::vector<bNode*> chain;
  const int chains = pick(1, 3);
  for (int c = 0; c < chains; ++c) {
    const std::string start_name = "S" + std::to_string(c);
    bNode* start = add_start_node(host, tree, start_name,
                                  chance(0.9) ? std::optional<int>(pick(0, 20)) : std::nullopt,
                                  Float3{coordinate(), coordinate(), coordinate()},
                                  Float3{coordinate(), coordinate(), coordinate()});
    nodes.push_back(start);
    chain = {start};
    // The remainder is dropped: 10 steps over 3 chains give 3 steps each.
    const int chain_steps = steps / chains;
    for (int i = 0; i < chain_steps; ++i) {
      StepRecipe recipe;
      const int kind = pick(0, 19);
      // Of 20 equally likely values, 15 give a position/rotation node, 3 a location node and 2 an
      // output group.
      recipe.idname = kind < 15 ? kPsrIdname : (kind < 18 ? kLocationIdname : kOutputGroupIdname);
      recipe.name = "N" + std::to_string(c) + "_" + std::to_string(i);
      if (chance(0.9)) recipe.node_time = pick(0, 12);
      if (chance(0.7)) recipe.stop_time = pick(0, 6);
      recipe.end_location = {coordinate(), coordinate(), coordinate()};
      recipe.end_rotation = {coordinate(), coordinate(), coordinate()};
      bNode* step = add_step_node(host, tree, recipe);
      // Old frame values on some nodes reveal a walk that reads a frame before it has been
      // computed.
      if (chance(0.3)) set_node_int(step, "ip实际帧", pick(-5, 80));
      if (chance(0.2)) std::memset(step->label, 0, sizeof step->label);
      set_socket_value(step, "start_frame", pick(0, 60));
      // Mostly a long line, sometimes a branch off an earlier node.
      bNode* parent =
          chance(0.7) ? chain.back() : chain[pick(0, static_cast<int>(chain.size()) - 1)];
      links.emplace_back(parent, chance(0.3) ? "NO_STOP" : "OUTPUT", step, "INPUT");
      chain.push_back(step);
      nodes.push_back(step);
    }
  }
  // "start_frame" links, always from an earlier node to a later one, so no cycle forms.
  std::vector<bool> fed(nodes.size(), false);
  const int extra = pick(0, 4);
  for (int e = 0; e < extra; ++e) {
    const int to = pick(1, static_cast<int>(nodes.size()) - 1);
    // A node gets at most one "start_frame" link, and a repeated draw is dropped, so there may be
    // fewer extra links than drawn.
    if (fed[to]) continue;
    fed[to] = true;
    const int from = pick(0, to - 1);
    links.emplace_back(nodes[from], chance(0.4) ? "NO_STOP" : "OUTPUT", nodes[to], "start_frame");
  }
  // Both walks follow the order of the tree's link list, so shuffling makes that order differ from
  // the order in which the nodes were made.
  std::shuffle(links.begin(), links.end(), random);
  for (auto& [from, output, to, input] : links) link_nodes(host, tree, from, output, to, input);
  return nodes;
}

}  // namespace clib::test

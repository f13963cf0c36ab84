// The count of a chain's path: its keys, node times and start moments into the process-wide
// containers, and the segment index of every node reached.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_globals.h"
#include "nodes/chain_nodes.h"
#include "nodes/chain_walk.h"
#include "nodes/link_index.h"
#include "nodes/socket_values.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

namespace clib::nodes {
namespace {

constexpr wchar_t kLocationIndex[] = L"ip从开始第几个loc";
constexpr wchar_t kRotationIndex[] = L"ip从开始第几个euler";
constexpr wchar_t kTransferLocation[] = L"fvp3传递loc";
constexpr wchar_t kTransferRotation[] = L"fvp3传递euler";

// The first three floats of a float array of at least three elements; null for anything else.
const float* float3_of(const IDProperty* prop) {
  if (prop == nullptr || prop->type != IDP_ARRAY || prop->subtype != IDP_FLOAT || prop->len < 3 ||
      prop->data.pointer == nullptr)
    return nullptr;
  return static_cast<const float*>(prop->data.pointer);
}

struct Counters {
  int location_start = 1;
  int rotation_start = 1;
  int location_index = -1;
  int rotation_index = -1;
};

// One half of the path: its keys, node times and start moments.
struct PathHalf {
  Vv& keys;
  Vi& times;
  Vi& starts;
  const char* target_socket;
};

// The node's target of one half: the value of its vector socket, or, when the node has no
// such socket value, the previous key again (the node holds still for its node time).
卍Vector target_of(bNode* node, const PathHalf& half, const char* caller) {
  if (const float* value = socket_vector_value(input_socket(node, half.target_socket))) {
    return 卍Vector(value);
  }
  console::error("%s: node \"%s\" has no \"%s\" value; it keeps the previous key\n",
                 console::literal(caller).c_str(), name_of(node).c_str(), half.target_socket);
  return half.keys.empty() ? 卍Vector() : half.keys[half.keys.size() - 1];
}

// Appends the node's key, time and start moment to one half and moves its counters on.
void count_half(bNode* node, int node_time, const PathHalf& half, int& start, int& index,
                const char* caller) {
  half.keys.push_back(target_of(node, half, caller));
  half.times.push_back(node_time);
  half.starts.push_back(start);
  start = wrapping_add(start, node_time);
  index += 1;
}

// Counts the node a link into "INPUT" leads to; true when the walk goes on below it.
bool count_node(bNode* node, Counters& counters, const char* caller) {
  IDProperty* node_time = node_int(node, kNodeTime);
  IDProperty* location_index = node_int(node, kLocationIndex);
  IDProperty* rotation_index = node_int(node, kRotationIndex);
  console::print(" idp从开始第几个loc  %d  idp从开始第几个euler %d    \n",
                 handle_of(location_index), handle_of(rotation_index));
  const bool counted = has_idname(node, kPositionRotationNode);
  if (!counted) {
    console::print("不是类型    \n");
  } else {
    const int t = int_of(node_time);
    count_half(node, t, {Vv关键loc.v, Vi节点时间loc.v, Vi开始时刻loc.v, "END_LOC"},
               counters.location_start, counters.location_index, caller);
    console::print("iξ时刻nowL   %d   从开始第几个loc= %d   %s\n", counters.location_start,
                   counters.location_index, label_of(node).c_str());
    count_half(node, t, {Vv关键euler.v, Vi节点时间euler.v, Vi开始时刻euler.v, "END_ROT"},
               counters.rotation_start, counters.rotation_index, caller);
    console::print("iξ时刻nowE  %d   从开始第几个euler= %d   %s\n", counters.rotation_start,
                   counters.rotation_index, label_of(node).c_str());
  }
  set_int(location_index, counters.location_index);
  set_int(rotation_index, counters.rotation_index);
  return counted;
}

// The count's visit of a node: only links into "INPUT" lead on, and the walk goes below
// position/rotation nodes only. A node below hands nothing on but the counters, which run along
// the whole walk.
struct CountVisitor {
  struct Below {};
  Counters& counters;
  const char* caller;

  bool follows(const bNode* source, const bNodeLink& link) const {
    if (link.tosock == nullptr) {
      console::error("%s: the link from node \"%s\" has no target socket; it is not followed\n",
                     console::literal(caller).c_str(), name_of(source).c_str());
      return false;
    }
    return is_socket(link.tosock, kInputSocket);
  }
  std::optional<Below> enter(bNode*, const Below&, const bNodeLink& link) const {
    if (!count_node(link.tonode, counters, caller)) return std::nullopt;
    return Below{};
  }
};

// Depth first below start along links into "INPUT" sockets, in link order, without
// recursion. A link back to a node on the current path is not followed (reported once); nor is
// a link without a target socket or, into "INPUT", without a target node (each reported).
void chain_count_walk(const LinkIndex& links, bNode* start, Counters& counters,
                      const char* caller) {
  CountVisitor visitor{counters, caller};
  walk_below(links, start, CountVisitor::Below{}, visitor, caller);
}

void clear_path() {
  Vv关键loc.v.clear(), Vi节点时间loc.v.clear(), Vi开始时刻loc.v.clear();
  Vv关键euler.v.clear(), Vi节点时间euler.v.clear(), Vi开始时刻euler.v.clear();
}

int total_of(const Vi& times) {
  int total = 0;
  for (int t : times) total = wrapping_add(total, t);
  return total;
}

void count_chain(const bNodeTree& tree, bNode* start, int* loc, int* rot, const char* caller) {
  clear_path();
  Counters counters;
  IDProperty* transfer_location = idpΔΔ找字wc(start->prop, kTransferLocation);
  if (transfer_location != nullptr) {
    console::print("  idpLoc->type %d   s   \n", static_cast<int>(transfer_location->type));
  }
  IDProperty* transfer_rotation = idpΔΔ找字wc(start->prop, kTransferRotation);
  console::print(" idpLoc  %d   idpRot %d\n", handle_of(transfer_location),
                 handle_of(transfer_rotation));

  const float* location = float3_of(transfer_location);
  if (transfer_location != nullptr && location == nullptr) {
    console::error("%s: \"fvp3传递loc\" of node \"%s\" is not an array of three floats\n",
                   console::literal(caller).c_str(), name_of(start).c_str());
  }
  if (location != nullptr) {
    const float* rotation = float3_of(transfer_rotation);
    卍Vector first_rotation;
    if (rotation != nullptr) {
      first_rotation = 卍Vector(rotation);
    } else {
      console::error(
          "%s: node \"%s\" has no \"fvp3传递euler\" of three floats; the path starts "
          "unrotated\n",
          console::literal(caller).c_str(), name_of(start).c_str());
    }
    console::print("第一个rot =   %f    %f   %f    \n", static_cast<double>(first_rotation.x),
                   static_cast<double>(first_rotation.y), static_cast<double>(first_rotation.z));
    Vv关键loc.v.push_back(卍Vector(location));
    Vv关键euler.v.push_back(first_rotation);
    chain_count_walk(LinkIndex(tree), start, counters, caller);
  } else {
    console::print("开始节点 没有 fvp3传递loc 属性    \n");
  }

  loc[0] = static_cast<int>(Vv关键loc.v.size());
  loc[1] = wrapping_add(loc[1], total_of(Vi节点时间loc.v));
  rot[0] = static_cast<int>(Vv关键euler.v.size());
  rot[1] = wrapping_add(rot[1], total_of(Vi节点时间euler.v));
}

// The largest node time (0 when no node was counted).
int largest_time(const Vi& times) {
  return times.empty() ? 0 : *std::max_element(times.begin(), times.end());
}

}  // namespace
}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT void ΔΔ计算链节点数与路径点数(bNodeTree* tree, bNode* node, int* loc, int* rot) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    using namespace clib::nodes;
    if (!clib::all_present(export_name,
                           {{tree, "tree"}, {node, "node"}, {loc, "loc"}, {rot, "rot"}}))
      return;
    if (bNode* start = chain_find_start(node, export_name)) {
      count_chain(*tree, start, loc, rot, export_name);
    }
    clib::console::print("maxV =  %d     %d    \n", largest_time(Vi节点时间loc.v),
                         static_cast<int>(Vv关键loc.v.size()));
  });
}

}  // extern "C"

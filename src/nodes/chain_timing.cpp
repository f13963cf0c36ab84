#include "nodes/chain_timing.h"

#include <algorithm>
#include <optional>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_nodes.h"
#include "nodes/chain_walk.h"
#include "nodes/socket_values.h"

namespace clib::nodes {
namespace {

constexpr wchar_t kStopTime[] = L"ip停止时间";
constexpr wchar_t kActualFrame[] = L"ip实际帧";
constexpr wchar_t kInterfaceStart[] = L"ip接口开始时刻";

// The frame a link leaving from through from_socket stands for as a start condition: from's
// actual frame, less its stop time when the link leaves through "NO_STOP".
int feeding_end(bNode* from, const bNodeSocket* from_socket) {
  // A recorded end of 50 with a stop time of 10 gives 50 through an ordinary socket and 40 through
  // "NO_STOP".
  int end = int_of(node_int(from, kActualFrame));
  if (is_socket(from_socket, kNoStopSocket))
    end = wrapping_sub(end, int_of(node_int(from, kStopTime)));
  return end;
}

// The node the link into socket (an input of owner, identified as identifier) comes from; null
// when the socket is missing or unlinked, and null too, reported under caller, when its link
// has no source node.
bNode* feeding_node(const bNode* owner, const bNodeSocket* socket, const char* identifier,
                    const char* caller) {
  const bNodeLink* link = socket != nullptr ? socket->link : nullptr;
  if (link == nullptr) return nullptr;
  if (link->fromnode == nullptr) {
    console::error(
        "%s: the link into \"%s\" of node \"%s\" has no source node; the socket counts as "
        "unlinked\n",
        console::literal(caller).c_str(), identifier, name_of(owner).c_str());
  }
  return link->fromnode;
}

// The value of the "start_frame" socket of owner; null, reported under caller, when the socket
// holds no int value to read or write.
int* shown_start(const bNode* owner, bNodeSocket* start_socket, const char* caller) {
  int* shown = socket_int_value(start_socket);
  if (shown == nullptr) {
    console::error(
        "%s: the \"start_frame\" socket of node \"%s\" holds no int value; it is neither read "
        "nor written\n",
        console::literal(caller).c_str(), name_of(owner).c_str());
  }
  return shown;
}

// What a timed node hands on to the nodes below it: its actual frame and stop time.
struct Settled {
  int end;
  int stop;
};

// Start and end of the node the link leads to, as the link's source node (actual frame frame,
// stop time stop) lets it start.
Settled update_target(bNode* source, int frame, int stop, const bNodeLink& link,
                      const char* caller) {
  const int base = is_socket(link.fromsock, kNoStopSocket) ? wrapping_sub(frame, stop) : frame;
  bNode* target = link.tonode;
  const bool target_is_start = has_idname(target, kStartNode);

  IDProperty* node_time = node_int(target, kNodeTime);
  bNodeSocket* input = input_socket(target, kInputSocket);
  bNodeSocket* start_socket = input_socket(target, kStartFrameSocket);
  // A node without an "INPUT" socket has nowhere to keep its start; it is timed all the same.
  IDProperty* interface_start =
      input != nullptr ? find_or_create_int(target, &input->prop, kInterfaceStart) : nullptr;

  int start = base;
  if (bNode* feeder = feeding_node(target, start_socket, kStartFrameSocket, caller)) {
    const bNodeLink* start_link = start_socket->link;
    int* shown = shown_start(target, start_socket, caller);
    if (has_idname(feeder, kOutputGroupNode)) {
      // The socket keeps what it shows; the node's recorded start follows it.
      if (shown != nullptr) start = *shown;
    } else {
      int end;
      if (feeder != source) {
        end = feeding_end(feeder, start_link->fromsock);
      } else if (bNode* predecessor = feeding_node(target, input, kInputSocket, caller)) {
        end = feeding_end(predecessor, input->link->fromsock);
      } else {
        // Fed by the source itself with no "INPUT" predecessor: the source's own end.
        end = feeding_end(feeder, start_link->fromsock);
      }
      start = std::max(base, end);
      if (shown != nullptr) *shown = start;
      if (target_is_start) set_int(node_time, start);
    }
  }
  set_int(interface_start, start);

  int end = target_is_start ? start : wrapping_add(start, int_of(node_time));
  IDProperty* stop_time = lookup_node_int(target, kStopTime);
  if (stop_time != nullptr) end = wrapping_add(end, int_of(stop_time));
  set_int(node_int(target, kActualFrame), end);
  return {end, int_of(stop_time)};
}

// The update's visit of a node: the node is timed from the one it is reached from and hands
// its end and stop time on below. Every link is followed, whatever socket it enters.
struct TimingVisitor {
  const char* caller;

  bool follows(const bNode*, const bNodeLink&) const { return true; }
  std::optional<Settled> enter(bNode* source, const Settled& settled, const bNodeLink& link) const {
    return update_target(source, settled.end, settled.stop, link, caller);
  }
};

}  // namespace

int chain_start_frame(bNode* start, const char* caller) {
  IDProperty* node_time = node_int(start, kNodeTime);
  bNodeSocket* start_socket = input_socket(start, kStartFrameSocket);
  IDProperty* actual = node_int(start, kActualFrame);

  if (bNode* feeder = feeding_node(start, start_socket, kStartFrameSocket, caller)) {
    node_int(feeder, kActualFrame);
    if (!has_idname(feeder, kOutputGroupNode)) {
      const int end = feeding_end(feeder, start_socket->link->fromsock);
      if (int* shown = shown_start(start, start_socket, caller)) *shown = end;
      set_int(actual, end);
      set_int(node_time, end);
    }
  } else {
    set_int(actual, int_of(node_time));
  }
  return int_of(actual);
}

void chain_update_times(const LinkIndex& links, bNode* node, int frame, int stop,
                        const char* caller) {
  TimingVisitor visitor{caller};
  walk_below(links, node, Settled{frame, stop}, visitor, caller);
}

}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT void ΔΔUPDATE本链节点时刻(bNodeTree* tree, bNode* node) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name, {{tree, "tree"}, {node, "node"}})) return;
    bNode* start = clib::nodes::chain_find_start(node, export_name);
    if (start == nullptr) {
      clib::console::print(" 找不到开始节点    \n");
      return;
    }
    const int frame = clib::nodes::chain_start_frame(start, export_name);
    clib::nodes::chain_update_times(clib::nodes::LinkIndex(*tree), start, frame, 0, export_name);
  });
}

}  // extern "C"

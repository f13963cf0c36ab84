// Chains of the add-on's nodes: start nodes, position/rotation and other step nodes with their
// sockets, links by socket identifier, integer properties on nodes and sockets, and the cache
// collections the add-on creates and sizes on a start node.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

inline constexpr char kStartIdname[] = "ZOMEK_NodeStart";
inline constexpr char kPsrIdname[] = "ZOMEK_NodePSR";
inline constexpr char kOutputGroupIdname[] = "ZOMEK_NodeOutPutGroup";
inline constexpr char kLocationIdname[] = "ZOMEK_NodeLoc";

// A start node: input "start_frame" (int 0), outputs "OUTPUT" and "NO_STOP"; "ip节点时间"
// holds its node time when given, "fvp3传递loc" and "fvp3传递euler" when given.
bNode* add_start_node(Host& host, bNodeTree* tree, std::string_view name,
                      std::optional<int> node_time = std::nullopt,
                      std::optional<Float3> location = std::nullopt,
                      std::optional<Float3> rotation = std::nullopt);

struct StepRecipe {
  std::string idname = kPsrIdname;
  std::string name = "Step";
  std::optional<int> node_time;
  std::optional<int> stop_time;
  Float3 end_location{0, 0, 0};
  Float3 end_rotation{0, 0, 0};
  bool input = true;        // an "INPUT" socket
  bool start_frame = true;  // a "start_frame" socket (int 0)
  bool targets = true;      // "END_LOC" and "END_ROT" sockets
};

// A chain step: inputs "INPUT", "start_frame", "END_LOC", "END_ROT" as the recipe asks, outputs
// "OUTPUT" and "NO_STOP".
bNode* add_step_node(Host& host, bNodeTree* tree, const StepRecipe& recipe);

// A link from from's output socket from_output to to's input socket to_input.
bNodeLink* link_nodes(Host& host, bNodeTree* tree, bNode* from, std::string_view from_output,
                      bNode* to, std::string_view to_input);

// Integer properties of a node (on its own group) or of one of its input sockets.
void set_node_int(bNode* node, std::string_view name, int value);
std::optional<int> node_int_value(const bNode* node, std::string_view name);
std::optional<int> input_int_value(const bNode* node, std::string_view socket,
                                   std::string_view name);
// The value of an integer input socket.
int socket_value(const bNode* node, std::string_view socket);
void set_socket_value(bNode* node, std::string_view socket, int value);

// The four cache collections of a start node, as the add-on makes them: "cp缓存时刻索loc"
// and "cp缓存时刻索euler" with one group per segment holding "idx" (0), "cp缓存曲线loc" and
// "cp缓存曲线euler" with one group per point holding "fvp3缓存loc" / "fvp3缓存euler" (three
// floats, each fill).
void add_cache_collections(bNode* node, int location_segments, int location_points,
                           int rotation_segments, int rotation_points, float fill = 0.0f);
// The "idx" values and the cached points of a collection.
std::vector<int> cached_moments(const bNode* node, std::string_view collection);
std::vector<Float3> cached_points(const bNode* node, std::string_view collection,
                                  std::string_view member);

// Every node of the tree in list order with its properties, its input sockets' properties
// and integer socket values, its label: one text to compare whole.
std::string describe_tree(const bNodeTree* tree);

}  // namespace clib::test

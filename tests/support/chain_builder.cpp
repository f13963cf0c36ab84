/*
 * Builds node chains for the tests and reads back what is stored on them. Nodes are created in a
 * tree with named sockets, joined by socket identifier, and given integers or float arrays as
 * custom properties. The cache helpers make collections of property groups on a node and later
 * flatten them into plain vectors. describe_tree turns a whole tree into text, so a test can
 * compare its state before and after an operation.
 */
#include "support/chain_builder.h"

#include <cstring>

#include "frame/listbase.h"
#include "prop/idproperty.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

// Returns the first socket whose identifier matches, or null when the list has none.
bNodeSocket* find_socket(const ListBase& sockets, std::string_view identifier) {
  for (auto* s = static_cast<bNodeSocket*>(sockets.first); s != nullptr; s = s->next) {
    if (identifier == s->identifier) return s;
  }
  return nullptr;
}

void add_outputs(Host& host, bNode* node) {
  add_output(host, node, "OUTPUT");
  add_output(host, node, "NO_STOP");
}

// Appends each direct member as " name(type,flag)=value", the value read from data.val, so a
// changed type or flag shows up as well as a changed number. A node or socket without properties
// adds nothing.
void describe_group(std::string& text, const IDProperty* group) {
  if (group == nullptr) return;
  for_each_link<IDProperty>(group->data.group, [&](IDProperty* member) {
    text += " ";
    text += member->name;
    text += "(" + std::to_string(member->type) + "," + std::to_string(member->flag) + ")=";
    text += std::to_string(member->data.val);
  });
}

}  // namespace

bNode* add_start_node(Host& host, bNodeTree* tree, std::string_view name,
                      std::optional<int> node_time, std::optional<Float3> location,
                      std::optional<Float3> rotation) {
  bNode* node = add_node(host, tree, kStartIdname, name, name);
  add_input(host, node, "start_frame", 0);
  add_outputs(host, node);
  // An omitted optional leaves the property absent rather than zero, so tests can tell "not set"
  // from a stored 0.
  if (node_time) set_node_int(node, "ip节点时间", *node_time);
  if (location) {
    add_member(node_properties(*node),
               new_float_array("fvp3传递loc", {(*location)[0], (*location)[1], (*location)[2]}));
  }
  if (rotation) {
    add_member(node_properties(*node),
               new_float_array("fvp3传递euler", {(*rotation)[0], (*rotation)[1], (*rotation)[2]}));
  }
  return node;
}

// Sockets are added in a fixed order, and turning one off in the recipe leaves the order of the
// rest as it was. Both outputs are added whatever the recipe says.
bNode* add_step_node(Host& host, bNodeTree* tree, const StepRecipe& recipe) {
  bNode* node = add_node(host, tree, recipe.idname, recipe.name, recipe.name);
  if (recipe.input) add_input(host, node, "INPUT");
  if (recipe.start_frame) add_input(host, node, "start_frame", 0);
  if (recipe.targets) {
    add_input(host, node, "END_LOC", recipe.end_location);
    add_input(host, node, "END_ROT", recipe.end_rotation);
  }
  add_outputs(host, node);
  if (recipe.node_time) set_node_int(node, "ip节点时间", *recipe.node_time);
  if (recipe.stop_time) set_node_int(node, "ip停止时间", *recipe.stop_time);
  return node;
}

bNodeLink* link_nodes(Host& host, bNodeTree* tree, bNode* from, std::string_view from_output,
                      bNode* to, std::string_view to_input) {
  return add_link(host, tree, from, find_socket(from->outputs, from_output), to,
                  find_socket(to->inputs, to_input));
}

void set_node_int(bNode* node, std::string_view name, int value) {
  // An existing property is changed in place, which keeps its type and flags and avoids a second
  // member of the same name.
  if (IDProperty* existing = find_member(node->prop, name)) {
    existing->data.val = value;
    return;
  }
  add_member(node_properties(*node), new_int(name, value));
}

std::optional<int> node_int_value(const bNode* node, std::string_view name) {
  const IDProperty* prop = find_member(node->prop, name);
  if (prop == nullptr) return std::nullopt;
  return prop->data.val;
}

// Gives nullopt both when the socket is missing and when it lacks the property; the result doesn't
// distinguish the two.
std::optional<int> input_int_value(const bNode* node, std::string_view socket,
                                   std::string_view name) {
  const bNodeSocket* s = find_socket(node->inputs, socket);
  const IDProperty* prop = s != nullptr ? find_member(s->prop, name) : nullptr;
  if (prop == nullptr) return std::nullopt;
  return prop->data.val;
}

int socket_value(const bNode* node, std::string_view socket) {
  // The node must have this input and it must be an integer socket; unlike input_int_value, there
  // is no empty result for a missing one.
  return int_value_of(find_socket(node->inputs, socket))->value;
}

void set_socket_value(bNode* node, std::string_view socket, int value) {
  int_value_of(find_socket(node->inputs, socket))->value = value;
}

void add_cache_collections(bNode* node, int location_segments, int location_points,
                           int rotation_segments, int rotation_points, float fill) {
  IDProperty* group = node_properties(*node);
  // Called with an element's index, which it ignores, and builds fresh properties on each call so
  // that no two groups share a member.
  auto moments = [](int) { return std::vector<IDProperty*>{new_int("idx", 0)}; };
  // Returns a maker for the given member name. The inner lambda captures fill and member by value
  // because it is used after this outer call has returned; the names passed are string literals,
  // so the pointer stays valid.
  auto point = [fill](const char* member) {
    return [fill, member](int) {
      return std::vector<IDProperty*>{new_float_array(member, {fill, fill, fill})};
    };
  };
  // Segments size the moment collections and points size the curve ones, separately for location
  // and rotation. With 2 location segments and 5 location points, the first collection gets 2
  // groups and the second 5.
  add_member(group, new_group_collection("cp缓存时刻索loc", location_segments, moments));
  add_member(group, new_group_collection("cp缓存曲线loc", location_points, point("fvp3缓存loc")));
  add_member(group, new_group_collection("cp缓存时刻索euler", rotation_segments, moments));
  add_member(group,
             new_group_collection("cp缓存曲线euler", rotation_points, point("fvp3缓存euler")));
}

std::vector<int> cached_moments(const bNode* node, std::string_view collection) {
  std::vector<int> values;
  const IDProperty* c = find_member(node->prop, collection);
  // The null test in the loop condition makes a missing collection read as an empty one.
  for (int i = 0; c != nullptr && i < c->len; ++i) {
    const IDProperty* idx = find_member(collection_element(c, i), "idx");
    // A group without "idx" yields -999 instead of being skipped, so position i in the result
    // still belongs to element i.
    values.push_back(idx != nullptr ? idx->data.val : -999);
  }
  return values;
}

std::vector<Float3> cached_points(const bNode* node, std::string_view collection,
                                  std::string_view member) {
  std::vector<Float3> points;
  const IDProperty* c = find_member(node->prop, collection);
  for (int i = 0; c != nullptr && i < c->len; ++i) {
    std::vector<float> f = float_array(find_member(collection_element(c, i), member));
    // Arrays with fewer than three floats become a marker point of -999s, again keeping the result
    // aligned with the collection.
    points.push_back(f.size() >= 3 ? Float3{f[0], f[1], f[2]} : Float3{-999, -999, -999});
  }
  return points;
}

std::string describe_tree(const bNodeTree* tree) {
  std::string text;
  for (auto* node = static_cast<bNode*>(tree->nodes.first); node != nullptr; node = node->next) {
    // The length of the label is capped at 64 characters, so a label that fills that space without
    // a terminator is still read within bounds.
    text +=
        std::string(node->name) + " [" + std::string(node->label, strnlen(node->label, 64)) + "]";
    describe_group(text, node->prop);
    for (auto* s = static_cast<bNodeSocket*>(node->inputs.first); s != nullptr; s = s->next) {
      text += " | ";
      text += s->identifier;
      // Sockets of other types show only their identifier and properties, so a change in a float
      // or vector socket's own value doesn't appear in the text.
      if (s->type == kSocketInt) text += "=" + std::to_string(int_value_of(s)->value);
      describe_group(text, s->prop);
    }
    text += "\n";
  }
  return text;
}

}  // namespace clib::test

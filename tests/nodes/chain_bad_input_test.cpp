// Broken input from a user's node tree, given to the chain exports: links without an end,
// sockets without a usable value, caches of another type, null arguments. Each case expects its
// one line on standard error and the broken part of the tree left as it was.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame/console.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_globals.h"
#include "prop/idproperty.h"
#include "support/chain_builder.h"
#include "support/console_bytes.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

constexpr short kSocketBoolean = 4;
// No frame, key index or start computed in these cases is negative, so a property still at -1 was
// not written.
constexpr int kUnset = -1;

// Builds a step node whose computed properties already exist at kUnset, so a case can tell "not
// written" from "written". The start time goes on the first input socket, which has to be "INPUT",
// because Chain::starts_at reads it there.
bNode* step(Host& host, bNodeTree* tree, const char* name, int node_time, int stop_time,
            Float3 end_location) {
  StepRecipe recipe;
  recipe.name = name;
  recipe.node_time = node_time;
  recipe.stop_time = stop_time;
  recipe.end_location = end_location;
  bNode* node = add_step_node(host, tree, recipe);
  for (const char* property : {"ip实际帧", "ip从开始第几个loc", "ip从开始第几个euler"})
    set_node_int(node, property, kUnset);
  add_member(socket_properties(*static_cast<bNodeSocket*>(node->inputs.first)),
             new_int("ip接口开始时刻", kUnset));
  return node;
}

// Gives null when no input has this identifier; the cases use the result unchecked, so they must
// name a socket the node has.
bNodeSocket* input_of(bNode* node, const char* identifier) {
  for (auto* s = static_cast<bNodeSocket*>(node->inputs.first); s != nullptr; s = s->next) {
    if (std::strcmp(s->identifier, identifier) == 0) return s;
  }
  return nullptr;
}

// S -> A -> B: S starts at 10, A runs 20 frames and holds 5, B runs 8 (ends at 43 when whole).
// X, outside the chain, ends at 50. Every property the calls use is there beforehand, the
// ones they compute at kUnset.
struct Chain {
  // Members are initialised in declaration order, so the host comes first, then the tree, the
  // nodes and the links that need them.
  Host host;
  bNodeTree* tree = add_node_tree(host);
  bNode* s = add_start_node(host, tree, "S", 10, Float3{0, 0, 0}, Float3{0, 0, 0});
  bNode* a = step(host, tree, "A", 20, 5, {1, 0, 0});
  bNode* b = step(host, tree, "B", 8, 0, {2, 0, 0});
  bNode* x = step(host, tree, "X", 1, 0, {3, 0, 0});
  bNodeLink* sa = link_nodes(host, tree, s, "OUTPUT", a, "INPUT");
  bNodeLink* ab = link_nodes(host, tree, a, "OUTPUT", b, "INPUT");

  // What the case calls with.
  bNodeTree* call_tree = tree;
  // A spoil function may replace these arguments, for example with null, while tree, s, a and b
  // still reach the real objects for the checks afterwards.
  bNode* call_node = a;
  bNode* cache_node = s;
  int loc[2] = {0, 0}, rot[2] = {0, 0};
  // Room for four keys and 32 curve points of three floats each. The -7 filling matches no
  // coordinate of the chain, so an element that still holds it was not written.
  std::vector<float> location_keys = std::vector<float>(3 * 4, -7.0f),
                     rotation_keys = location_keys;
  std::vector<float> location_curve = std::vector<float>(3 * 32, -7.0f),
                     rotation_curve = location_curve;
  std::string out, err;

  Chain() {
    set_node_int(s, "ip实际帧", kUnset);
    set_node_int(x, "ip实际帧", 50);
  }
  std::optional<int> actual(const bNode* node) const { return node_int_value(node, "ip实际帧"); }
  std::optional<int> starts_at(const bNode* node) const {
    return input_int_value(node, "INPUT", "ip接口开始时刻");
  }
  // Sampling cases run this first, so that the key containers hold this chain. The capture keeps
  // its output out of the case's own, and the local arrays leave loc and rot at zero.
  void count_quietly() {
    int l[2] = {0, 0}, r[2] = {0, 0};
    console::Capture quiet;
    ΔΔ计算链节点数与路径点数(tree, s, l, r);
  }
  // A socket turned into a boolean one, whose value record is one char and padding.
  static void make_boolean(Host& host, bNodeSocket* socket) {
    socket->type = kSocketBoolean;
    auto* record = host.make<std::array<char, 4>>();
    *record = {1, 0, 0, 0};
    socket->default_value = record;
  }
  // Compares all four bytes, padding included, so that a frame such as 50 stored over the record
  // as an int would show.
  static bool boolean_unchanged(const bNodeSocket* socket) {
    return *static_cast<const std::array<char, 4>*>(socket->default_value) ==
           std::array<char, 4>{1, 0, 0, 0};
  }
};

enum class Call { update, count, sample };

// One row of the table: spoil breaks a fresh Chain, call picks the export to run, err is the whole
// expected error output, and expect checks what the call left behind. The functions are plain
// pointers, so their lambdas capture nothing and everything passes through the Chain.
struct BadInputCase {
  const char* what;
  Call call;
  void (*spoil)(Chain&);
  const char* err;  // UTF-8, as written in the messages
  void (*expect)(Chain&);
  // A property name the message inserts for its "%s", in UTF-8 as the host keeps it.
  const char* inserted = nullptr;
};

// GoogleTest finds this by its name and prints the description for a failing case instead of the
// struct's raw bytes.
void PrintTo(const BadInputCase& c, std::ostream* os) {
  *os << c.what;
}

// The bytes the console writes for the case's message: its own text in the console's code
// page, the inserted name as it is.
std::string expected_err(const BadInputCase& c) {
  if (c.inserted == nullptr) return gbk(c.err);
  const std::string text = c.err;
  // With an inserted name, err must contain "%s". The text on either side is converted separately,
  // so the UTF-8 bytes of a name such as "cp缓存曲线loc" stay unconverted between two converted parts.
  const std::size_t at = text.find("%s");
  return gbk(text.substr(0, at)) + c.inserted + gbk(text.substr(at + 2));
}

class ChainBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(ChainBadInput, IsReportedAndLeavesTheBrokenPartAlone) {
  const BadInputCase& c = GetParam();
  Chain chain;
  c.spoil(chain);
  {
    // The capture ends with this block, before the expectations run, so failure reports reach the
    // real console.
    console::Capture capture;
    switch (c.call) {
      case Call::update:
        ΔΔUPDATE本链节点时刻(chain.call_tree, chain.call_node);
        break;
      case Call::count:
        ΔΔ计算链节点数与路径点数(chain.call_tree, chain.call_node, chain.loc, chain.rot);
        break;
      case Call::sample:
        // 28 is the node times of A and B together, 20 + 8; A's hold of 5 is not part of the path.
        // Point 28 is therefore the last one, at B's end location.
        ΔΔ计算本链节点曲线loc(chain.cache_node, 28, 28, chain.location_keys.data(),
                              chain.location_curve.data(), chain.rotation_keys.data(),
                              chain.rotation_curve.data());
        break;
    }
    chain.out = capture.out();
    chain.err = capture.err();
  }
  // The comparison is exact: a second line or a repeated message fails the case, and an empty err
  // demands silence.
  EXPECT_EQ(chain.err, expected_err(c));
  c.expect(chain);
}

// B stays as it was: not timed, not counted.
void expect_b_untouched(Chain& c) {
  EXPECT_EQ(c.actual(c.b), kUnset);
  EXPECT_EQ(c.starts_at(c.b), kUnset);
  EXPECT_EQ(node_int_value(c.b, "ip从开始第几个loc"), kUnset);
}

const BadInputCase kCases[] = {
    {"update: a link without a target node", Call::update, [](Chain& c) { c.ab->tonode = nullptr; },
     "ΔΔUPDATE本链节点时刻: the link from node \"A\" has no target node; it is not followed\n",
     [](Chain& c) {
       // A is still timed, since only the link behind it is broken: 10 + 20 + 5 = 35.
       EXPECT_EQ(c.actual(c.a), 35);
       expect_b_untouched(c);
     }},
    {"count: a link without a target node", Call::count, [](Chain& c) { c.ab->tonode = nullptr; },
     "ΔΔ计算链节点数与路径点数: the link from node \"A\" has no target node; it is not followed\n",
     [](Chain& c) {
       // Two keys remain, the start and A's end, and the path is A's 20 frames long.
       EXPECT_EQ(c.loc[0], 2);
       EXPECT_EQ(c.loc[1], 20);
       expect_b_untouched(c);
     }},
    {"count: a link without a target socket", Call::count, [](Chain& c) { c.ab->tosock = nullptr; },
     "ΔΔ计算链节点数与路径点数: the link from node \"A\" has no target socket; it is not "
     "followed\n",
     [](Chain& c) {
       EXPECT_EQ(c.loc[0], 2);
       expect_b_untouched(c);
     }},
    // The update follows links whatever socket they enter, so it needs none.
    {"update: a link without a target socket", Call::update,
     [](Chain& c) { c.ab->tosock = nullptr; }, "", [](Chain& c) { EXPECT_EQ(c.actual(c.b), 43); }},
    {"update: a \"start_frame\" link without a source node", Call::update,
     [](Chain& c) {
       // 77 is later than A's end at 35, so B would start there if the socket's value were used.
       // The expectations want 35, with the 77 left in place.
       set_socket_value(c.b, "start_frame", 77);
       link_nodes(c.host, c.tree, c.x, "OUTPUT", c.b, "start_frame")->fromnode = nullptr;
     },
     "ΔΔUPDATE本链节点时刻: the link into \"start_frame\" of node \"B\" has no source node; the "
     "socket counts as unlinked\n",
     [](Chain& c) {
       EXPECT_EQ(c.starts_at(c.b), 35);
       EXPECT_EQ(c.actual(c.b), 43);
       EXPECT_EQ(socket_value(c.b, "start_frame"), 77);
     }},
    {"update: the start node's \"start_frame\" link without a source node", Call::update,
     [](Chain& c) {
       link_nodes(c.host, c.tree, c.x, "OUTPUT", c.s, "start_frame")->fromnode = nullptr;
     },
     "ΔΔUPDATE本链节点时刻: the link into \"start_frame\" of node \"S\" has no source node; the "
     "socket counts as unlinked\n",
     [](Chain& c) {
       EXPECT_EQ(c.actual(c.s), 10);
       EXPECT_EQ(socket_value(c.s, "start_frame"), 0);
       EXPECT_EQ(c.actual(c.b), 43);
     }},
    // B is reached only through its "start_frame", fed by A; its "INPUT" link has lost A.
    {"update: an \"INPUT\" link without a source node", Call::update,
     [](Chain& c) {
       // The broken link still points at B, so B's "INPUT" is seen as linked but without a source.
       // The call starts at A, whose own way up to S is intact.
       c.ab->fromnode = nullptr;
       link_nodes(c.host, c.tree, c.a, "OUTPUT", c.b, "start_frame");
     },
     "ΔΔUPDATE本链节点时刻: the link into \"INPUT\" of node \"B\" has no source node; the socket "
     "counts as unlinked\n",
     [](Chain& c) {
       EXPECT_EQ(socket_value(c.b, "start_frame"), 35);
       EXPECT_EQ(c.actual(c.b), 43);
     }},
    {"update: a boolean \"start_frame\" socket", Call::update,
     [](Chain& c) {
       // X ends at 50, later than A's 35, so B must start at 50 and end at 58: the feeder's end
       // counts even though the socket cannot store it.
       link_nodes(c.host, c.tree, c.x, "OUTPUT", c.b, "start_frame");
       Chain::make_boolean(c.host, input_of(c.b, "start_frame"));
     },
     "ΔΔUPDATE本链节点时刻: the \"start_frame\" socket of node \"B\" holds no int value; it is "
     "neither read nor written\n",
     [](Chain& c) {
       EXPECT_EQ(c.starts_at(c.b), 50);
       EXPECT_EQ(c.actual(c.b), 58);
       EXPECT_TRUE(Chain::boolean_unchanged(input_of(c.b, "start_frame")));
     }},
    // Fed by an output group, the node would start at what the socket shows; it shows nothing.
    {"update: a \"start_frame\" socket without a value", Call::update,
     [](Chain& c) {
       // An output group supplies no end frame of its own here, and the socket has no value to
       // fall back on, so B starts at A's end, 35.
       bNode* group = add_node(c.host, c.tree, kOutputGroupIdname, "G");
       add_output(c.host, group, "OUTPUT");
       link_nodes(c.host, c.tree, group, "OUTPUT", c.b, "start_frame");
       input_of(c.b, "start_frame")->default_value = nullptr;
     },
     "ΔΔUPDATE本链节点时刻: the \"start_frame\" socket of node \"B\" holds no int value; it is "
     "neither read nor written\n",
     [](Chain& c) {
       EXPECT_EQ(c.starts_at(c.b), 35);
       EXPECT_EQ(c.actual(c.b), 43);
     }},
    {"count: a boolean \"END_LOC\" socket", Call::count,
     [](Chain& c) { Chain::make_boolean(c.host, input_of(c.b, "END_LOC")); },
     "ΔΔ计算链节点数与路径点数: node \"B\" has no \"END_LOC\" value; it keeps the previous key\n",
     [](Chain& c) {
       // B still gets its key, the third after S and A, but at A's x of 1 instead of its own 2.
       ASSERT_EQ(Vv关键loc.v.size(), 3u);
       EXPECT_EQ(Vv关键loc.v[2].x, 1.0f);
       EXPECT_TRUE(Chain::boolean_unchanged(input_of(c.b, "END_LOC")));
     }},
    {"sampling: a curve collection of another type", Call::sample,
     [](Chain& c) {
       c.count_quietly();
       // An int takes the name under which the call expects its collection. It must survive with
       // its value 3, neither replaced nor converted.
       add_member(node_properties(*c.s), new_int("cp缓存曲线loc", 3));
     },
     "ΔΔ计算本链节点曲线loc: %s is not a collection of groups\n",
     [](Chain& c) {
       EXPECT_EQ(int_value(find_member(c.s->prop, "cp缓存曲线loc")), 3);
       EXPECT_EQ(c.out.find(gbk("要找的字")), std::string::npos);
       EXPECT_EQ(c.location_curve[3 * 28], 2.0f);  // the caller's array still gets the curve
     },
     "cp缓存曲线loc"},
    {"sampling: a time index of another type", Call::sample,
     [](Chain& c) {
       c.count_quietly();
       // The same clash on the rotation side, with a float array in place of the time index.
       add_member(node_properties(*c.s), new_float_array("cp缓存时刻索euler", {4, 4}));
     },
     "ΔΔ计算本链节点曲线loc: %s is not a collection of groups\n",
     [](Chain& c) {
       EXPECT_EQ(float_array(find_member(c.s->prop, "cp缓存时刻索euler")),
                 (std::vector<float>{4, 4}));
     },
     "cp缓存时刻索euler"},
    {"update: no tree", Call::update, [](Chain& c) { c.call_tree = nullptr; },
     "ΔΔUPDATE本链节点时刻: tree is null\n", expect_b_untouched},
    {"update: no node", Call::update, [](Chain& c) { c.call_node = nullptr; },
     "ΔΔUPDATE本链节点时刻: node is null\n", expect_b_untouched},
    {"count: no tree", Call::count, [](Chain& c) { c.call_tree = nullptr; },
     "ΔΔ计算链节点数与路径点数: tree is null\n",
     [](Chain& c) {
       // The result array keeps the zero it was given, so the call stops before it reports any
       // count.
       EXPECT_EQ(c.loc[0], 0);
       expect_b_untouched(c);
     }},
    {"count: no node", Call::count, [](Chain& c) { c.call_node = nullptr; },
     "ΔΔ计算链节点数与路径点数: node is null\n", expect_b_untouched},
    {"sampling: no node", Call::sample,
     [](Chain& c) {
       // The keys are counted first, so the null node is the only thing wrong; the curve must then
       // keep its -7 filling.
       c.count_quietly();
       c.cache_node = nullptr;
     },
     "ΔΔ计算本链节点曲线loc: node is null\n",
     [](Chain& c) { EXPECT_EQ(c.location_curve[0], -7.0f); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChainBadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadInputCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "update: no tree" becomes "updatenotree". Descriptions must
                           // still differ once the other characters are gone, because duplicate
                           // names are rejected.
                           std::string name;
                           for (const char* p = info.param.what; *p != '\0'; ++p) {
                             // std::isalnum is undefined for negative values, which a plain char
                             // can hold, hence the cast.
                             const auto ch = static_cast<unsigned char>(*p);
                             if (std::isalnum(ch)) name += static_cast<char>(ch);
                           }
                           return name;
                         });

}  // namespace
}  // namespace clib::test

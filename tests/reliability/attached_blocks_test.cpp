// Every block an export attaches to Blender data is one Blender's default allocator can take
// back: a size_t header of the block's length rounded up to 4, both flag bits clear, that
// many bytes behind it. The test host releases every attached block as that allocator does
// (support/default_allocator.h), so the sanitizer run shows a wrong header address or a
// wrong length; a copy by the header's length (as MEM_dupallocN makes) must stay inside the
// block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/listbase.h"
#include "nodes/chain_exports.h"
#include "prop/exports.h"
#include "prop/host_heap.h"
#include "prop/idproperty.h"
#include "shapekey/vertex_count_record.h"
#include "support/chain_builder.h"
#include "support/default_allocator.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/node_builder.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

std::size_t rounded_to_4(std::size_t bytes) {
  return (bytes + 3) / 4 * 4;
}

// The separately allocated blocks of a property tree, each with the bytes its record says it
// holds.
using Blocks = std::map<const void*, std::size_t>;

void collect_contents(const IDProperty& prop, Blocks& blocks);

void collect_record(const IDProperty* prop, Blocks& blocks) {
  if (prop == nullptr) return;
  blocks[prop] = sizeof(IDProperty);
  collect_contents(*prop, blocks);
}

void collect_contents(const IDProperty& prop, Blocks& blocks) {
  if (prop.type == IDP_GROUP) {
    for_each_link<IDProperty>(prop.data.group, [&](IDProperty* m) { collect_record(m, blocks); });
  } else if (prop.type == IDP_STRING && prop.data.pointer != nullptr) {
    blocks[prop.data.pointer] = static_cast<std::size_t>(prop.totallen);
  } else if (prop.type == IDP_ARRAY && prop.data.pointer != nullptr) {
    blocks[prop.data.pointer] =
        static_cast<std::size_t>(prop.len) * kIdpArrayElementSize[static_cast<int>(prop.subtype)];
  } else if (prop.type == IDP_IDPARRAY && prop.data.pointer != nullptr) {
    blocks[prop.data.pointer] = static_cast<std::size_t>(prop.len) * sizeof(IDProperty);
    const auto* elements = static_cast<const IDProperty*>(prop.data.pointer);
    for (int i = 0; i < prop.len; ++i) collect_contents(elements[i], blocks);
  }
}

Blocks blocks_under(const std::vector<IDProperty**>& slots) {
  Blocks blocks;
  for (IDProperty** slot : slots) collect_record(*slot, blocks);
  return blocks;
}

// The property slots of every node of a tree and of each node's input sockets.
std::vector<IDProperty**> slots_of(bNodeTree* tree) {
  std::vector<IDProperty**> slots;
  for_each_link<bNode>(tree->nodes, [&](bNode* node) {
    slots.push_back(&node->prop);
    for_each_link<bNodeSocket>(node->inputs, [&](bNodeSocket* s) { slots.push_back(&s->prop); });
  });
  return slots;
}

// What a case has built: the slots the export may attach to, and the call itself.
struct Scenario {
  std::vector<IDProperty**> slots;
  std::function<void()> call;
};

struct ExportCase {
  const char* what;
  std::function<Scenario(Host&)> build;
  std::size_t created;  // blocks the call attaches
};

bNode* step(Host& host, bNodeTree* tree, const char* name, std::optional<int> node_time) {
  StepRecipe recipe;
  recipe.name = name;
  recipe.node_time = node_time;
  return add_step_node(host, tree, recipe);
}

Scenario chain_of_three(Host& host, bool count) {
  bNodeTree* tree = add_node_tree(host);
  bNode* start = add_start_node(host, tree, "S", 10, Float3{1, 2, 3}, Float3{0, 0, 0});
  bNode* a = step(host, tree, "A", 20);
  bNode* b = step(host, tree, "B", std::nullopt);
  link_nodes(host, tree, start, "OUTPUT", a, "INPUT");
  link_nodes(host, tree, a, "OUTPUT", b, "INPUT");
  if (!count) return {slots_of(tree), [=] { ΔΔUPDATE本链节点时刻(tree, b); }};
  auto* keys = host.make<int>(4);
  return {slots_of(tree), [=] { ΔΔ计算链节点数与路径点数(tree, start, keys, keys + 2); }};
}

const ExportCase kExportCases[] = {
    {"dictionary property in an existing group",
     [](Host& host) {
       Object* ob = host.object({.name = "Cube"});
       add_member(id_properties(ob->id), new_int("LL", 1));
       return Scenario{{&ob->id.properties}, [=] { ΔΔ创建字典属性(nullptr, &ob->id); }};
     },
     1},
    {"dictionary property with its group",
     [](Host& host) {
       Object* ob = host.object({.name = "Cube"});
       return Scenario{{&ob->id.properties}, [=] { ΔΔ创建字典属性(nullptr, &ob->id); }};
     },
     2},
    {"recorded vertex count",
     [](Host& host) {
       Object* ob = add_mesh_object(host, {.name = "Quad", .verts = {{0, 0, 0}, {1, 0, 0}}});
       IDProperty* group = id_properties(ob->id);
       IDProperty* weights = add_member(group, new_group("f_oA"));
       add_member(add_member(weights, new_group("fWeight")), new_int("1", 0));
       add_member(group, new_string("sO", "OBQuad"));
       return Scenario{{&ob->id.properties}, [=] { ΔΔ物记录点数(ob); }};
     },
     1},
    // S's end frame; A's end frame and its input's start in a new socket group; B's node time
    // in a new node group, its end frame, its input's start in a new socket group.
    {"chain timing", [](Host& host) { return chain_of_three(host, false); }, 9},
    // A's two segment indices; B's node time in a new node group and its two indices.
    {"chain count", [](Host& host) { return chain_of_three(host, true); }, 6},
};

class AttachedBlocks : public ::testing::TestWithParam<ExportCase> {};

TEST_P(AttachedBlocks, CarryTheHeaderOfBlendersAllocatorAndAreReleasedByIt) {
  Host host;  // releases every block below the slots as Blender's allocator does
  Scenario scenario = GetParam().build(host);
  Blocks before = blocks_under(scenario.slots);
  {
    console::Capture quiet;
    scenario.call();
  }
  std::size_t created = 0;
  for (const auto& [block, bytes] : blocks_under(scenario.slots)) {
    if (before.count(block) != 0) continue;
    ++created;
    SCOPED_TRACE(bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(double), 0u);
    EXPECT_EQ(default_allocator::header(block), rounded_to_4(bytes));
    void* copy = default_allocator::duplicate(block);
    EXPECT_EQ(std::memcmp(copy, block, bytes), 0);
    default_allocator::release(copy);
  }
  EXPECT_EQ(created, GetParam().created);
}

INSTANTIATE_TEST_SUITE_P(Exports, AttachedBlocks, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// The record and the buffer of every kind IDP_New makes, with the header each must carry.
struct NewCase {
  const char* what;
  char type;
  IdpValueTemplate value;
  std::optional<std::size_t> buffer_header;  // none: no buffer
};

IdpValueTemplate text(const char* utf8, char subtype = IDP_STRING_SUB_UTF8, int length = 0) {
  IdpValueTemplate value{};
  value.string.text = utf8;
  value.string.subtype = subtype;
  value.string.length = length;
  return value;
}

IdpValueTemplate array(int length, char element_type) {
  IdpValueTemplate value{};
  value.array.length = length;
  value.array.element_type = element_type;
  return value;
}

const NewCase kNewCases[] = {
    {"int", IDP_INT, {.i = 5}, std::nullopt},
    {"float", IDP_FLOAT, {.f = 1.5f}, std::nullopt},
    {"double", IDP_DOUBLE, {.d = 2.5}, std::nullopt},
    {"group", IDP_GROUP, {}, std::nullopt},
    {"text of 8 bytes and its terminator", IDP_STRING, text("abcdefgh"), 12},
    {"text of 3 bytes and its terminator", IDP_STRING, text("abc"), 4},
    {"empty text", IDP_STRING, text(""), 4},
    {"text without a template", IDP_STRING, text(nullptr), 64},
    {"byte string of 5 bytes", IDP_STRING, text("12345", IDP_STRING_SUB_BYTE, 5), 8},
    {"byte string of 0 bytes", IDP_STRING, text("", IDP_STRING_SUB_BYTE, 0), 0},
    {"byte string without a template", IDP_STRING, text(nullptr, IDP_STRING_SUB_BYTE), 64},
    {"three floats", IDP_ARRAY, array(3, IDP_FLOAT), 12},
    {"one int", IDP_ARRAY, array(1, IDP_INT), 4},
    {"three doubles", IDP_ARRAY, array(3, IDP_DOUBLE), 24},
    {"two group heads", IDP_ARRAY, array(2, IDP_GROUP), 32},
    {"empty array", IDP_ARRAY, array(0, IDP_FLOAT), std::nullopt},
};

class NewRecordBlocks : public ::testing::TestWithParam<NewCase> {};

TEST_P(NewRecordBlocks, CarryTheRoundedLengthWithBothFlagsClear) {
  const NewCase& c = GetParam();
  Host host;
  IDProperty* prop = host.adopt(IDP_New(c.type, c.value, "p"));
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(default_allocator::header(prop), sizeof(IDProperty));
  if (!c.buffer_header) {
    EXPECT_EQ(prop->data.pointer, nullptr);
    return;
  }
  ASSERT_NE(prop->data.pointer, nullptr);
  EXPECT_EQ(default_allocator::header(prop->data.pointer), *c.buffer_header);
  void* copy = default_allocator::duplicate(prop->data.pointer);
  default_allocator::release(copy);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewRecordBlocks, ::testing::ValuesIn(kNewCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Blocks CLIB releases itself (a record made and then not attached) go back the same way:
// the sanitizers see the header's address freed, zero-filled blocks come back zeroed.
TEST(HostHeapBlocks, ZeroFilledBlocksAreZeroAndReleasedThroughTheirHeader) {
  struct LengthCase {
    std::size_t bytes, header;
  };
  for (LengthCase c : {LengthCase{0, 0}, LengthCase{1, 4}, LengthCase{4, 4}, LengthCase{9, 12},
                       LengthCase{128, 128}, LengthCase{4097, 4100}}) {
    SCOPED_TRACE(c.bytes);
    auto* block = static_cast<unsigned char*>(host_heap::zeroed(c.bytes, "test"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(default_allocator::header(block), c.header);
    EXPECT_EQ(host_heap::header_for(c.bytes), c.header);
    for (std::size_t i = 0; i < c.header; ++i) ASSERT_EQ(block[i], 0) << i;
    host_heap::release(block);
    void* unfilled = host_heap::uninitialised(c.bytes, "test");
    ASSERT_NE(unfilled, nullptr);
    EXPECT_EQ(default_allocator::header(unfilled), c.header);
    default_allocator::release(unfilled);  // as Blender would
  }
}

TEST(HostHeapBlocks, ARequestTooLargeForItsHeaderGetsNothing) {
  EXPECT_EQ(host_heap::zeroed(SIZE_MAX - 2, "test"), nullptr);
  EXPECT_EQ(host_heap::uninitialised(SIZE_MAX, "test"), nullptr);
  EXPECT_EQ(host_heap::header_for(SIZE_MAX - 4), 0u);
}

}  // namespace
}  // namespace clib::test

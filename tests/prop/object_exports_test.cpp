/*
 * Checks the exports that find scene objects by name, either one object by a given name or all
 * objects named by a group's members. Names are compared in their full form with the OB prefix, so
 * the object built as Cube is found as OBCube. The multiple lookup returns a new vector that the
 * caller must free, which the fixture's helper does after copying the contents.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "frame/console.h"
#include "prop/exports.h"
#include "prop_test_support.h"
#include "support/host.h"
#include "support/property_builder.h"

namespace {

using clib::test::gbk;

class ObjectsByName : public ::testing::Test {
 protected:
  // The vector's own record and storage are the caller's to free.
  static std::vector<Object*> take(Vo* objects) {
    // Copy first, then free the elements, then the record that points to them.
    std::vector<Object*> copy(objects->begin(), objects->end());
    std::free(objects->first);
    std::free(objects);
    return copy;
  }

  clib::test::Host host;
  Scene* scene = host.scene();
  Object* cube = host.object({.name = "Cube", .scene = scene});
  Object* sphere = host.object({.name = "Sphere", .scene = scene});
  clib::console::Capture capture;
};

TEST_F(ObjectsByName, GroupMembersNameTheObjectsTheyMatch) {
  IDProperty* group = host.adopt(clib::test::new_group("g"));
  clib::test::add_member(group, clib::test::new_int("OBCube", 0));
  Vo* found = VoΔΔ找属性里所有物(group, scene);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->bookkeeping, nullptr);
  EXPECT_EQ(take(found), std::vector<Object*>{cube});
  // The trace follows the scene: each object prints its name, then the member it is compared with,
  // then a hit if they are equal. OBSphere has no hit line.
  EXPECT_EQ(capture.out(), gbk("场景物名=  ") + "OBCube\n" + gbk("s属性名=  ") + "OBCube\n" +
                               gbk("找到了一个物体  ") + "OBCube\n" + gbk("场景物名=  ") +
                               "OBSphere\n" + gbk("s属性名=  ") + "OBCube\n");
}

TEST_F(ObjectsByName, ObjectsComeInBaseOrderEachOnce) {
  IDProperty* group = host.adopt(clib::test::new_group("g"));
  // The order and the repeat are deliberate: the result follows the scene, so cube comes before
  // sphere and appears once. Sphere without its prefix matches nothing.
  for (const char* name : {"OBSphere", "OBCube", "Sphere", "OBCube"}) {
    clib::test::add_member(group, clib::test::new_int(name, 0));
  }
  EXPECT_EQ(take(VoΔΔ找属性里所有物(group, scene)), (std::vector<Object*>{cube, sphere}));
  // Each call hands out a vector of its own, empty when nothing matches.
  IDProperty* none = host.adopt(clib::test::new_group("none"));
  Vo* first = VoΔΔ找属性里所有物(none, scene);
  Vo* second = VoΔΔ找属性里所有物(none, scene);
  EXPECT_NE(first, second);
  EXPECT_TRUE(take(first).empty());
  EXPECT_TRUE(take(second).empty());
}

TEST_F(ObjectsByName, NullGroupOrSceneGiveNullWithAMessage) {
  EXPECT_EQ(VoΔΔ找属性里所有物(nullptr, scene), nullptr);
  // A missing group is reported on standard output without a line break, a missing scene or name
  // on standard error.
  EXPECT_EQ(capture.out(), gbk("找不到属性"));
  capture.clear();
  IDProperty* group = host.adopt(clib::test::new_group("g"));
  EXPECT_EQ(VoΔΔ找属性里所有物(group, nullptr), nullptr);
  EXPECT_EQ(oΔΔ找物按字(nullptr, "OBCube"), nullptr);
  EXPECT_EQ(oΔΔ找物按字(scene, nullptr), nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), gbk("VoΔΔ找属性里所有物: scene is null\n") +
                               gbk("oΔΔ找物按字: scene is null\n") +
                               gbk("oΔΔ找物按字: name is null\n"));
}

TEST_F(ObjectsByName, ObjectByFullIdNameOnly) {
  EXPECT_EQ(oΔΔ找物按字(scene, "OBCube"), cube);
  EXPECT_EQ(oΔΔ找物按字(scene, "OBSphere"), sphere);
  // Neither the bare name nor a shortened one is enough.
  EXPECT_EQ(oΔΔ找物按字(scene, "Cube"), nullptr);
  EXPECT_EQ(oΔΔ找物按字(scene, "OBCub"), nullptr);
  EXPECT_EQ(capture.out(), "");
}

}  // namespace

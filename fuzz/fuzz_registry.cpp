// Scenes whose objects have random parent links (loops and self-parents included, parents
// outside the scene, objects in no scene), through every registry export in an order the
// fuzzer picks; the registry is emptied before each input.
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "hierarchy/exports.h"
#include "support/host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  clib::test::Host host;
  Scene* scene = host.scene("Scene");
  Scene* other_scene = host.scene("Other");
  bContext* context = host.context(scene);
  std::vector<Object*> objects;
  for (int i = in.count(14) + 1; i > 0; --i) {
    int where = in.ConsumeIntegralInRange<int>(0, 5);
    objects.push_back(host.object({.name = in.name(70),
                                   .scene = where == 0   ? nullptr
                                            : where == 1 ? other_scene
                                                         : scene,
                                   .loc = {in.finite(), in.finite(), in.finite()}}));
  }
  auto pick = [&]() -> Object* {
    int i = in.ConsumeIntegralInRange<int>(-1, static_cast<int>(objects.size()) - 1);
    return i < 0 ? nullptr : objects[static_cast<std::size_t>(i)];
  };
  for (Object* object : objects) object->parent = pick();
  if (in.ConsumeBool()) host.add_base(scene, pick());  // an object listed twice, or a null base

  ΔΔ清空父子层级GGLIB();
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        ΔΔ场景建立父子LIB(context);
        break;
      case 1:
        ΔΔ场景添加单个o子到父GGLIB(scene, pick());
        break;
      case 2:
        ΔΔ再建父子嵌套关系();
        break;
      case 3:
        ΔΔ删除这个物从父子层级GG(pick());
        break;
      case 4:
        if (Vo* children = VoΔΔ找子级(in.ConsumeBool() ? scene : other_scene, pick())) {
          children->release();
          std::free(children);
        }
        break;
      case 5:
        outline_delete_hierarchy(nullptr, scene, static_cast<Base*>(scene->base.first));
        break;
      case 6:
        if (Object* object = pick()) object->parent = pick();  // links change between calls
        break;
      default:
        ΔΔ清空父子层级GGLIB();
    }
  }
  ΔΔ清空父子层级GGLIB();
  return 0;
}

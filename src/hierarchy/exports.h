// The hierarchy exports: filling, nesting, pruning and clearing the parent-child registry
// (registry.h), and two questions about a scene's hierarchy that do not use it.
//
// VoΔΔ找子级 returns a new calloc'd Vo record whose element storage is malloc'd; the caller owns
// both and releases them with free(record->first) and then free(record). CLIB keeps no
// reference to it.
#pragma once

#include "frame/export.h"
#include "frame/host.h"
#include "math/container.h"

extern "C" {

CLIB_EXPORT void ΔΔ场景建立父子LIB(bContext* context);
CLIB_EXPORT void ΔΔ清空父子层级GGLIB();
CLIB_EXPORT void ΔΔ场景添加单个o子到父GGLIB(Scene* unused, Object* child);
CLIB_EXPORT void ΔΔ再建父子嵌套关系();
CLIB_EXPORT void ΔΔ删除这个物从父子层级GG(Object* object);
CLIB_EXPORT Vo* VoΔΔ找子级(Scene* scene, Object* parent);
CLIB_EXPORT void outline_delete_hierarchy(void* unused, Scene* scene, Base* base);

}  // extern "C"

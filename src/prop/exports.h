// The custom-property exports: lookups by UTF-8 or wide name, console listings of a group,
// objects named by a group's members, and the "ip属性" dictionary property. Other subsystems
// read the add-on's properties through idpΔΔ找字 and idpΔΔ找字wc.
//
// Results are borrowed addresses of Blender data, except the vector VoΔΔ找属性里所有物
// returns: a new calloc'd Vo record whose element storage is malloc'd; the caller releases it
// with free(record->first) and then free(record).
#pragma once

#include "frame/export.h"
#include "frame/host.h"
#include "math/container.h"

extern "C" {

CLIB_EXPORT IDProperty* idpΔΔ找字(IDProperty* group, const char* name);
CLIB_EXPORT IDProperty* idpΔΔ找字wc(IDProperty* group, const wchar_t* name);
CLIB_EXPORT IDProperty* idpΔΔ找字wcDB(IDProperty* group, const wchar_t* name);
CLIB_EXPORT IDProperty* idpΔΔ找所有字(const char* label, IDProperty* group);
CLIB_EXPORT void ΔΔidp打字(IDProperty* group);
CLIB_EXPORT Vo* VoΔΔ找属性里所有物(IDProperty* group, Scene* scene);
CLIB_EXPORT Object* oΔΔ找物按字(Scene* scene, const char* name);
CLIB_EXPORT void ΔΔ创建字典属性(void* ignored, ID* id);

}  // extern "C"

// "ip属性", the int property the add-on keeps on a datablock.
#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

extern "C" {

CLIB_EXPORT void ΔΔ创建字典属性(void* /*ignored*/, ID* id) {
  clib::guarded(__func__, [&] {
    if (id == nullptr) {
      clib::report_null_argument("ΔΔ创建字典属性", "id");
      return;
    }
    idpΔΔ找字(id->properties, "LL");
    idpΔΔ找字(id->properties, "iZomek");
    IDProperty* created = nullptr;
    // A group made here becomes the ID's own, so that the property stays with the datablock.
    clib::idp_find_or_create(nullptr, &id->properties, L"ip属性", &created, true, clib::IDP_INT);
    if (created != nullptr) clib::console::print("创建了属性   %d      \n", created->data.val);
  });
}

}  // extern "C"

/*
 * Prints the two-line diagnostic for an out-of-range element access and returns normally, leaving
 * Vec::operator[] to supply the scratch element.
 */
#include "math/container.h"

#include "frame/console.h"

namespace clib {

void report_out_of_range(std::size_t size, std::size_t index, const std::string& type_name) {
  console::print("!!!!! vector 越界  size()= %d  _Pos=  %d    \n", static_cast<int>(size),
                 static_cast<int>(index));
  console::narrow_line("%s%s", console::literal("vector 是 : ").c_str(),
                       console::literal(type_name.c_str()).c_str());
}

}  // namespace clib

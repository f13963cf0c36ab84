/* Links CLIB::CLIB and calls through clib.h: a by-value matrix result, a malloc'd text. */
#include <clib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  float a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, c[3] = {0, 0, 1}, location[3] = {4, 5, 6};
  clib_m frame = mΔ两f3生成m(a, b, c, location);
  char* name = c__WCHAR_Utf8(L"consumer");
  int ok = frame.v[0][0] == 1 && frame.v[3][1] == 5 && frame.v[3][3] == 1 && name != NULL &&
           strcmp(name, "consumer") == 0;
  free(name);
  if (!ok) fprintf(stderr, "consumer: unexpected results\n");
  return ok ? 0 : 1;
}

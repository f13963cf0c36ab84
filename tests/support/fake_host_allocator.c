/* Stands in for the host's allocator in tests: the three function-pointer variables a host
   exports, each counting its calls, laying blocks out as Blender's default allocator does
   (a size_t header of the length rounded up to 4 in front of each block) so that the test
   host releases them as it releases any other. Loaded with dlopen(RTLD_GLOBAL) by the test. */
#include <stdlib.h>

int fake_host_calloc_calls = 0;
int fake_host_malloc_calls = 0;
int fake_host_free_calls = 0;

static void* headed(size_t len, int zero_filled) {
  if (len > (size_t)-1 - sizeof(size_t) - 3) return NULL;
  size_t rounded = (len + 3) & ~(size_t)3;
  size_t* header =
      zero_filled ? calloc(1, sizeof(size_t) + rounded) : malloc(sizeof(size_t) + rounded);
  if (header == NULL) return NULL;
  *header = rounded;
  return header + 1;
}

static void* fake_calloc(size_t len, const char* what) {
  (void)what;
  ++fake_host_calloc_calls;
  return headed(len, 1);
}

static void* fake_malloc(size_t len, const char* what) {
  (void)what;
  ++fake_host_malloc_calls;
  return headed(len, 0);
}

static void fake_free(void* block) {
  ++fake_host_free_calls;
  if (block != NULL) free((size_t*)block - 1);
}

void* (*MEM_callocN)(size_t len, const char* what) = fake_calloc;
void* (*MEM_mallocN)(size_t len, const char* what) = fake_malloc;
void (*MEM_freeN)(void* block) = fake_free;

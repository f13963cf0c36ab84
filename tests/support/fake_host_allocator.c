/* Stands in for the host's guarded allocator in tests: the three function-pointer variables
   a host exports, each counting its calls. Loaded with dlopen(RTLD_GLOBAL) by the test. */
#include <stdlib.h>

int fake_host_calloc_calls = 0;
int fake_host_malloc_calls = 0;
int fake_host_free_calls = 0;

static void* fake_calloc(size_t len, const char* what) {
  (void)what;
  ++fake_host_calloc_calls;
  return calloc(1, len);
}

static void* fake_malloc(size_t len, const char* what) {
  (void)what;
  ++fake_host_malloc_calls;
  return malloc(len);
}

static void fake_free(void* block) {
  ++fake_host_free_calls;
  free(block);
}

void* (*MEM_callocN)(size_t len, const char* what) = fake_calloc;
void* (*MEM_mallocN)(size_t len, const char* what) = fake_malloc;
void (*MEM_freeN)(void* block) = fake_free;

// Records CLIB attaches come from the host's allocator when the host offers one, so that the
// host can free them with their owner; otherwise from the C library's heap.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "prop/host_heap.h"
#include "prop/idproperty.h"

namespace clib {
namespace {

class HostAllocator : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = dlopen(CLIB_FAKE_HOST_ALLOCATOR_PATH, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    calloc_calls_ = static_cast<int*>(dlsym(module_, "fake_host_calloc_calls"));
    malloc_calls_ = static_cast<int*>(dlsym(module_, "fake_host_malloc_calls"));
    free_calls_ = static_cast<int*>(dlsym(module_, "fake_host_free_calls"));
    *calloc_calls_ = *malloc_calls_ = *free_calls_ = 0;
  }
  void TearDown() override {
    if (module_ != nullptr) dlclose(module_);
  }

  void* module_ = nullptr;
  int* calloc_calls_ = nullptr;
  int* malloc_calls_ = nullptr;
  int* free_calls_ = nullptr;
};

TEST_F(HostAllocator, RecordsAndBuffersComeFromTheHostAndGoBackToIt) {
  IdpValueTemplate text{};
  text.string.text = "hello";
  IDProperty* string = IDP_New(IDP_STRING, text, "s");
  IdpValueTemplate floats{};
  floats.array.length = 3;
  floats.array.element_type = IDP_FLOAT;
  IDProperty* array = IDP_New(IDP_ARRAY, floats, "fvp3");
  IDProperty* group = IDP_New(IDP_GROUP, IdpValueTemplate{}, "group");
  ASSERT_NE(string, nullptr);
  ASSERT_NE(array, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(static_cast<char*>(string->data.pointer), "hello");
  EXPECT_EQ(*calloc_calls_, 4);  // three records and the array's elements
  EXPECT_EQ(*malloc_calls_, 1);  // the text
  EXPECT_TRUE(IDP_AddToGroup(group, string));
  EXPECT_TRUE(IDP_AddToGroup(group, array));
  idp_free(group);
  EXPECT_EQ(*free_calls_, 5);
}

}  // namespace
}  // namespace clib

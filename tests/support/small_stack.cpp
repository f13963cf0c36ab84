/*
 * Runs a callable on a pthread with a fixed small stack and returns once it has finished.
 */
#include "support/small_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>

namespace clib::test {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSmallStack = 1024 * 1024;
#else
constexpr std::size_t kSmallStack = 64 * 1024;
#endif

void run_on_small_stack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kSmallStack);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // Only the address of work is passed, which stays valid because the join below waits for the
  // thread. The cast is undone in the lambda, which calls it as const.
  const int created =
      pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work));
  pthread_attr_destroy(&attributes);
  // A failed ASSERT_EQ returns from this function, so an unset thread handle is never joined.
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
}

}  // namespace clib::test

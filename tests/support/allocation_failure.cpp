/*
 * Counts allocations down and makes the chosen one fail, for C and C++ allocation alike. The
 * wrapped C functions and the operators new all ask one shared countdown first and then go to the
 * real allocator. AllocationFailure sets and clears that countdown, so a second one alive at the
 * same time would overwrite the first.
 */
#include "support/allocation_failure.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
void* __real_malloc(std::size_t bytes);
void* __real_calloc(std::size_t count, std::size_t bytes);
void* __real_realloc(void* block, std::size_t bytes);
}

namespace {

// Allocations left before the failing one; negative while no failure is armed.
std::atomic<long> remaining{-1};
std::atomic<bool> failed{false};

// With 2 armed, two calls pass and the third reads 0 and fails. That leaves -1, so later calls
// succeed again.
bool this_one_fails() {
  if (remaining.load(std::memory_order_relaxed) < 0) return false;
  if (remaining.fetch_sub(1, std::memory_order_relaxed) != 0) return false;
  failed.store(true, std::memory_order_relaxed);
  return true;
}

void* allocate_or_throw(std::size_t bytes) {
  // Zero bytes become one because malloc may return null for zero, which would look like a failure
  // here.
  void* block = this_one_fails() ? nullptr : __real_malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

extern "C" {

void* __wrap_malloc(std::size_t bytes) {
  return this_one_fails() ? nullptr : __real_malloc(bytes);
}

void* __wrap_calloc(std::size_t count, std::size_t bytes) {
  return this_one_fails() ? nullptr : __real_calloc(count, bytes);
}

void* __wrap_realloc(void* block, std::size_t bytes) {
  return this_one_fails() ? nullptr : __real_realloc(block, bytes);
}

}  // extern "C"

void* operator new(std::size_t bytes) {
  return allocate_or_throw(bytes);
}

void* operator new[](std::size_t bytes) {
  return allocate_or_throw(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return this_one_fails() ? nullptr : __real_malloc(bytes == 0 ? 1 : bytes);
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return this_one_fails() ? nullptr : __real_malloc(bytes == 0 ? 1 : bytes);
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete[](void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace clib::test {

AllocationFailure::AllocationFailure(long allowed) {
  // Cleared before arming, so an earlier failure is not reported as this one's.
  failed.store(false);
  remaining.store(allowed);
}

AllocationFailure::~AllocationFailure() {
  remaining.store(-1);
}

bool AllocationFailure::happened() const {
  return failed.load();
}

}  // namespace clib::test

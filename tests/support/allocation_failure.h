// Allocation failures on demand, for showing what the exports do when memory runs out.
//
// The test program routes malloc, calloc, realloc and every operator new through one
// countdown (see allocation_failure.cpp and the linker's --wrap options in tests/CMakeLists):
// while an AllocationFailure lives, the allocation it names fails, once: malloc and its
// siblings return null, operator new throws std::bad_alloc. Allocations inside the C library
// itself (iconv, stdio) are not counted.
#pragma once

namespace clib::test {

class AllocationFailure {
 public:
  // The allocation after `allowed` successful ones fails.
  explicit AllocationFailure(long allowed);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // Whether the failure has happened yet.
  bool happened() const;
};

// Arms the failure around the calls it runs, never around the test's own set-up or checks.
class ArmedCalls {
 public:
  // allowed < 0: nothing fails.
  explicit ArmedCalls(long allowed) : allowed_(allowed) {}
  template <class Call>
  void operator()(Call call) {
    AllocationFailure failure(allowed_);
    call();
    happened_ = happened_ || failure.happened();
  }
  bool happened() const { return happened_; }

 private:
  long allowed_;
  bool happened_ = false;
};

// Runs attempt(armed) for allowed = 0, 1, 2, ... with the allocation after `allowed`
// successful ones in the calls attempt runs through armed failing, until an attempt makes
// fewer allocations than that (every allocation of the calls has then failed once).
// Returns the number of allocations the calls make.
template <class Attempt>
long fail_each_allocation(Attempt attempt, long limit = 100000) {
  for (long allowed = 0; allowed < limit; ++allowed) {
    ArmedCalls armed(allowed);
    attempt(armed);
    if (!armed.happened()) return allowed;
  }
  return limit;
}

}  // namespace clib::test

// Deep walks must cost no stack: tests run them on a thread whose stack is far too small for
// one call level per element.
#pragma once

#include <functional>

namespace clib::test {

// Runs work on a new thread with a small stack and waits for it. The sanitizers' bookkeeping
// on every allocation needs more room, so their builds get it; the plain build is the one that
// proves the depth costs no stack.
void run_on_small_stack(const std::function<void()>& work);

}  // namespace clib::test

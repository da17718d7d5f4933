// The preemption watchdog as the test programs check it: the bound a test may
// not exceed (the kernel's limit, times a factor the slower sanitizer builds
// set), and the controller's line when a task held the CPU too long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/kernel.h"

namespace test_support {

// The bound is the kernel's limit times TC_PREEMPT_LIMIT_FACTOR (see
// tests/CMakeLists.txt); the sanitizer presets, several times slower, set more.
// (Defined in preempt_watch_listener.cpp, which every test program links.)
std::uint64_t preempt_bound_us();

// The watchdog's lines in a controller's output that exceed the bound, one a
// line ("" when none): those of the start and while the application runs. The
// lines of a stop or a reset (from its request until the application runs
// again) are left out.
std::string preempt_lines_over_bound(const std::string& output);

}  // namespace test_support

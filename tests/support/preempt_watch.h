// The preemption watchdog as the test programs check it. The kernel reports
// every task that held the CPU past a higher-priority task or interrupt for
// longer than its limit (1 ms); how long that is depends on the host as much
// as on the code (a busy or virtual host withholds the CPU from a computing
// task, and the sanitizer builds compute several times slower). So:
//  - the functional tests print every report and fail only on a stall that no
//    load explains: a task holding the CPU for a second or more;
//  - the tests made to measure preemption (the kernel's, the hostile-load
//    tests) hold it to the measuring bound, the kernel's limit times a factor
//    the slower sanitizer builds set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/kernel.h"

namespace test_support {

// A stall: the bound of every functional test.
inline constexpr std::uint64_t kStallBoundUs = 1'000'000;

// The measuring bound: the kernel's limit times TC_PREEMPT_LIMIT_FACTOR (see
// tests/CMakeLists.txt). (Defined in preempt_watch_listener.cpp, which every
// test program links.)
std::uint64_t preempt_bound_us();

// The watchdog's reports in a controller's output, one a line ("" when none):
// those of the start and while the application runs. The reports of a stop or
// a reset (from its request until the application runs again) are left out.
// preempt_lines_over_bound keeps those over `bound_us`.
std::string preempt_lines(const std::string& output);
std::string preempt_lines_over_bound(const std::string& output, std::uint64_t bound_us);

}  // namespace test_support

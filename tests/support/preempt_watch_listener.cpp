// Linked into every test program: after each test, the preemption watchdog's
// longest wait is printed when the kernel reported any, and the test fails,
// naming the task, when a task held the CPU past a higher-priority task or
// interrupt for a stall's length (test_support::kStallBoundUs). A test that
// computes without preemption points on purpose resets the watchdog itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "support/preempt_watch.h"

namespace test_support {
std::uint64_t preempt_bound_us() { return host::kPreemptLimitUs * TC_PREEMPT_LIMIT_FACTOR; }
}  // namespace test_support

namespace {

// Tests that keep the CPU on purpose, under the interrupt lock (the kernel
// counts the wait of an interrupt behind it like any other).
bool exempt(const testing::TestInfo& t) {
  static const std::set<std::string> names = {"KernelTest.InterruptWaitsForTheLockHolderAndRunsAtUnlock",
                                              "ZtosTest.ProcessDeletedWhileItRunsUnderTheLockEnds"};
  return names.count(std::string(t.test_suite_name()) + "." + t.name()) > 0;
}

class PreemptWatchListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { host::preempt_watch_reset(); }
  // Runs before the result printer's (the end events go to the listeners in
  // reverse order), while the test is still the current one.
  void OnTestEnd(const testing::TestInfo& t) override {
    const host::PreemptWatch w = host::preempt_watch();
    if (!exempt(t) && w.fired > 0) {
      std::printf("%s.%s: preemption watchdog: task \"%s\" held the CPU for up to %llu us (%llu waits over the limit)\n",
                  t.test_suite_name(), t.name(), w.holder.c_str(), static_cast<unsigned long long>(w.longest_us),
                  static_cast<unsigned long long>(w.fired));
      if (w.longest_us > test_support::kStallBoundUs)
        ADD_FAILURE() << t.test_suite_name() << "." << t.name() << ": preemption watchdog: task \"" << w.holder
                      << "\" held the CPU for up to " << w.longest_us
                      << " us past a higher-priority task or interrupt (" << w.fired << " waits over the limit; a stall is "
                      << test_support::kStallBoundUs << " us)";
    }
    host::preempt_watch_reset();
  }
};

const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new PreemptWatchListener);
  return true;
}();

}  // namespace

// Linked into every test program: after each test, the preemption watchdog must
// not have seen a task hold the CPU past a higher-priority task or interrupt for
// longer than the bound. The test fails naming the task. A test that computes
// without preemption points on purpose resets the watchdog itself.
#include <gtest/gtest.h>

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
    if (!exempt(t) && w.fired > 0 && w.longest_us > test_support::preempt_bound_us())
      ADD_FAILURE() << t.test_suite_name() << "." << t.name() << ": preemption watchdog: task \"" << w.holder << "\" held the CPU for up to " << w.longest_us
                    << " us past a higher-priority task or interrupt (" << w.fired
                    << " waits over the limit; bound " << test_support::preempt_bound_us() << " us)";
    host::preempt_watch_reset();
  }
};

const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new PreemptWatchListener);
  return true;
}();

}  // namespace

// The check of a controller's output for the preemption watchdog's reports:
// a report during the start or while the application runs fails the test;
// one during the stop or a reset's new start, or within the bound, does not.
#include <gtest/gtest.h>

#include <string>

#include "support/preempt_watch.h"

namespace {

std::string report(const char* task, std::uint64_t us) {
  return std::string("kernel: task \"") + task + "\" computed " + std::to_string(us) +
         " us past a higher-priority task or interrupt\n";
}

}  // namespace

TEST(PreemptWatchLines, ReportsOutsideAStopOrAResetCount) {
  const std::uint64_t over = test_support::preempt_bound_us() + 1;
  const std::string running = "2026-01-01 00:00:00.000 state 9: Application is running\n";
  struct Case {
    const char* what;
    std::string output;
    std::string expected;
  } cases[] = {
      {"during the start", report("tPlatformStart", over) + running, report("tPlatformStart", over)},
      {"during the start, within the bound", report("tPlatformStart", over - 1) + running, ""},
      {"while running", running + report("_R10", over), report("_R10", over)},
      {"within the bound", running + report("_R10", over - 1), ""},
      {"during the stop", running + "state 17: Application is stopping\n" + report("tPlatformStop", over), ""},
      {"during a reset's start",
       running + "loader: reset requested: stopping the application\n" + report("tPlatformStart", over), ""},
      {"after a reset's start", running + "loader: reset requested\n" + running + report("TW_SLAVE", over),
       report("TW_SLAVE", over)},
      {"never ran", report("tPlatformStart", over), report("tPlatformStart", over)},
      {"a stop before any run", "state 17: Application is stopping\n" + report("tRGEnd", over), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(test_support::preempt_lines_over_bound(c.output, test_support::preempt_bound_us()), c.expected) << c.what;
}

// The ratio limiter sheets and the start chart in the running controller: a
// service tool finds their pins in the interface definition and reads them
// over TCP while the application runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(RatioAndChartInTheController, ServedWhileRunning) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  const int port = 666 + s.offset;

  // The interface definition, as the tool downloads it.
  ASSERT_TRUE(s.fetch_definition());
  const auto handle = [&](const std::string& sheet, const std::string& name) {
    const auto it = s.items.find(sheet + "." + name);
    return it == s.items.end() ? std::string() : std::to_string(it->second.handle);
  };
  const auto read = [&](const std::string& h) {
    std::string r;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + std::to_string(port) +
                      " read " + h,
                  &r),
              0)
        << r;
    const std::size_t at = r.rfind("value ");
    return at == std::string::npos ? -1.0 : std::stod(r.substr(at + 6));
  };

  // The transfer threshold at its initial value.
  const std::string thresh = handle("RATIO_LIM", "RATIO_LIM2.MODE_XFER_THRESH");
  ASSERT_FALSE(thresh.empty());
  EXPECT_FLOAT_EQ(static_cast<float>(read(thresh)), 15.0f);
  // The 40 ms pass has formed the LP maximum of a single-valve turbine: 101
  // limited to the LP maximum lift.
  const std::string lp_max = handle("RATIO_LIM", "LP_MAX.A_LIMITER");
  ASSERT_FALSE(lp_max.empty());
  EXPECT_FLOAT_EQ(static_cast<float>(read(lp_max)), 100.0f);
  // The unit starts tripped (the power-up trip), so the chart stands in its
  // shutdown step, whose time grows.
  const std::string ready_time = handle("SPDC", "Z00_STEP.ACTIVETIME");
  ASSERT_FALSE(ready_time.empty());
  const double t1 = read(ready_time);
  usleep(400 * 1000);
  const double t2 = read(ready_time);
  EXPECT_GT(t1, 0);
  EXPECT_GT(t2, t1);

  EXPECT_EQ(s.controller().stop(SIGINT), 0) << s.controller().output();
}

}  // namespace

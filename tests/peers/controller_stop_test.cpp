// The shared controller support when a controller's application stops by
// itself: the test that runs it fails at once with the console's lines, and
// the commands that address it end (or are not run) instead of waiting for
// their time-outs, while a command addressing nothing of it runs. A refused
// start (a footprint that does not match) is the stop made here: it prints
// "Application is NOT running" as an overrun does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/command.h"
#include "support/controller_process.h"

namespace {

using test_support::Controller;
using test_support::run_command;

std::vector<std::string> refused_start(const test_support::TempRoot& tmp, int offset) {
  return {"--root", tmp.root(), "--port-offset", std::to_string(offset), "--part-number", "7300-9999"};
}

TEST(ControllerStop, AStopNotAskedForFailsTheTestAndEndsTheRequestsToIt) {
  test_support::TempRoot tmp;
  const int offset = test_support::free_port_offset();
  const std::string service_port = std::to_string(offset + 666);
  // A request under way when it stops: it would wait ten minutes, far longer
  // than the start takes on a busy machine, so only its end by the stop ends
  // it (status -1, the reason in its output).
  test_support::CommandOutput pending;
  std::thread request([&] { pending = run_command("sleep 600 # " + service_port); });
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      {
        Controller c(refused_start(tmp, offset));
        EXPECT_EQ(c.wait_exit(), 1) << c.output();
        request.join();
        const std::string report = c.stopped_by_itself();
        EXPECT_NE(report.find("state 18: Application is NOT running\n"), std::string::npos) << report;
        // A request asked afterwards is not run; one to another port is.
        const test_support::CommandOutput later = run_command("echo asked " + service_port);
        EXPECT_EQ(later.status, -1);
        EXPECT_EQ(later.out.find("[test] not run: the controller"), 0u) << later.out;
        EXPECT_EQ(run_command("echo asked " + service_port + "1").out, "asked " + service_port + "1\n");
      },
      "stopped by itself");
  EXPECT_EQ(pending.status, -1);
  EXPECT_NE(pending.out.find("[test] ended: the controller"), std::string::npos) << pending.out;
  // Once the controller is gone, its ports are free for the next one.
  EXPECT_EQ(run_command("echo asked " + service_port).out, "asked " + service_port + "\n");
}

TEST(ControllerStop, AStopTheTestExpectsFailsNothing) {
  test_support::TempRoot tmp;
  Controller c(refused_start(tmp, test_support::free_port_offset()), Controller::StopExpected);
  EXPECT_EQ(c.wait_exit(), 1) << c.output();
  EXPECT_NE(c.output().find("state 18: Application is NOT running\n"), std::string::npos) << c.output();
  EXPECT_EQ(c.stopped_by_itself(), "");
}

}  // namespace

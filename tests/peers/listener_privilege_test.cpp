// A controller started by a user without the privilege to bind ports below the
// system's unprivileged range, on the default ports: each TCP listener says
// once that its port cannot be bound and what to do, neither retries, and the
// start stops with a failed status instead of claiming to run.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"

namespace {

// The lowest port every user may bind; -1 when the system does not say.
int unprivileged_port_start() {
  std::ifstream in("/proc/sys/net/ipv4/ip_unprivileged_port_start");
  int port = -1;
  in >> port;
  return in ? port : -1;
}

TEST(ListenerPrivilege, WithoutItTheDefaultPortsAreReportedOnceAndTheStartStops) {
  const int start = unprivileged_port_start();
  if (start >= 0 && start <= 666)
    GTEST_SKIP() << "this host lets every user bind port " << start
                 << " and above (ip_unprivileged_port_start): ports 502 and 666 need no privilege here";
  REQUIRE_PEER("command -v setpriv", "setpriv", "util-linux");
  // The child and whatever it runs lose the capability to bind privileged
  // ports: a root user keeps it through the bounding set unless that drops it
  // too (which only a privileged caller may do).
  std::string drop = "setpriv --inh-caps=-net_bind_service --ambient-caps=-net_bind_service";
  if (geteuid() == 0) drop += " --bounding-set=-net_bind_service";
  test_support::TempRoot tmp;
  // The default ports: the binds are refused before any port is looked at, so
  // this start meets no other program's listener. A start that did not stop
  // by itself is ended after 300 s and fails below.
  const test_support::CommandOutput run = test_support::run_command(
      "timeout -s KILL 300 " + drop + " -- " + test_support::controller_path() + " --root " + tmp.root() + " 2>&1");
  const std::string& out = run.out;
  EXPECT_EQ(run.status, 1) << out;

  for (const std::string what : {"Service port 666", "Modbus TCP port 502"}) {
    SCOPED_TRACE(what);
    const std::string report = what + " cannot be bound (Permission denied): not retrying";
    const std::size_t line = test_support::find_line(out, report + "; ");
    ASSERT_NE(line, std::string::npos) << out;
    const std::string text = out.substr(line, out.find('\n', line) - line);
    EXPECT_NE(text.find("privilege"), std::string::npos) << text;
    EXPECT_NE(text.find("--port-offset N"), std::string::npos) << text;
    EXPECT_EQ(test_support::count_lines(out, report), 1u) << "reported once on the console:\n" << out;
    EXPECT_EQ(out.find("event 6: " + report), out.rfind("event 6: " + report)) << "one event:\n" << out;
    EXPECT_EQ(out.find(what + " cannot be bound (Permission denied): retrying"), std::string::npos) << out;
    EXPECT_EQ(out.find(what + " listening"), std::string::npos) << out;
  }
  EXPECT_EQ(out.find("state 9: Application is running"), std::string::npos) << out;
  const std::size_t not_running = out.find("state 9: Application is NOT running");
  const std::size_t failed = out.find("loader: start failed: the ports above need a privilege this user lacks");
  const std::size_t stopped = out.find("loader: stopped");
  ASSERT_NE(not_running, std::string::npos) << out;
  ASSERT_NE(failed, std::string::npos) << out;
  ASSERT_NE(stopped, std::string::npos) << out;
  EXPECT_LT(not_running, failed) << out;
  EXPECT_LT(out.find("state 10: Application is stopped"), stopped) << "stopped in order:\n" << out;
}

}  // namespace

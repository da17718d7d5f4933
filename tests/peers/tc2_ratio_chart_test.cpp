// The ratio limiter sheets and the start chart in the running controller: a
// service tool finds their pins in the interface definition and reads them
// over TCP while the application runs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"

namespace {

using test_support::free_port_offset;
using test_support::python;
using test_support::run;

namespace fs = std::filesystem;

struct TempDir {
  std::string dir;
  TempDir() {
    char tmpl[] = "/tmp/tc2_peer_XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
  }
  ~TempDir() {
    if (!dir.empty()) fs::remove_all(dir);
  }
};

TEST(RatioAndChartInTheController, ServedWhileRunning) {
  TempDir tmp;
  const int offset = free_port_offset();
  const int port = 666 + offset;
  test_support::Controller c({"--root", tmp.dir + "/run", "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();

  // The interface definition, as the tool downloads it.
  const std::string blob = tmp.dir + "/sid.gz", xml = tmp.dir + "/sid.xml";
  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + std::to_string(port) +
                    " sid out=" + blob,
                &out),
            0)
      << out;
  ASSERT_EQ(run("gzip -dc " + blob + " > " + xml, &out), 0) << out;
  const auto handle = [&](const std::string& sheet, const std::string& name) {
    std::string h;
    run("xmllint --xpath \"string(//Namespace[@Name='" + sheet + "']/DataItem[@Name='" + name +
            "']/CommunicationProperties/*/@Handle)\" " + xml,
        &h);
    while (!h.empty() && (h.back() == '\n' || h.back() == ' ')) h.pop_back();
    return h;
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

  EXPECT_EQ(c.stop(SIGINT), 0) << c.output();
}

}  // namespace

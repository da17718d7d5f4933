// The protection-device link of the running controller against a libmodbus
// server that the loader's address map puts at the device's address: values
// decoded from the device's registers, a NaN pair, an exception status latched
// in its group until the link reset, a stopped server and a server that never
// answers. The values are read with an independent service-protocol client.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"

namespace {

using namespace std::chrono_literals;

const std::string kPython = "/usr/bin/python3";

// The device program in one of its modes (links2_device.py).
class Device {
 public:
  Device(int port, const std::string& mode) {
    const std::string cmd = kPython + " -u " TC_SOURCE_DIR "/tests/peers/links2_device.py " + std::to_string(port) +
                            " " + mode + " 120 2>&1";
    f_ = ::popen(cmd.c_str(), "r");
    char buf[128];
    if (f_ && std::fgets(buf, sizeof buf, f_) && std::sscanf(buf, "ready %d", &pid_) == 1) return;
    pid_ = -1;
  }
  ~Device() { stop(); }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  bool ready() const { return pid_ > 0; }
  void stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    pid_ = -1;
    if (f_) ::pclose(f_);
    f_ = nullptr;
  }

 private:
  FILE* f_ = nullptr;
  int pid_ = -1;
};

class Links : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PEER(kPython + " -c 'import ctypes; ctypes.CDLL(\"libmodbus.so.5\")'", "libmodbus", "libmodbus5");
    // Free ports of loopback: the device's, and the service port (666 above the offset).
    device_port_ = test_support::free_port_offset() + 666;
    offset_ = test_support::free_port_offset();
    sid_ = tmp_.dir + "/sid.gz";
  }

  // Starts the controller with the device's addresses routed to the device
  // program: the address the link has while its settings sheet is not built
  // (0.0.0.0) and the address those settings give by default.
  bool start() {
    const std::string route = "=" + std::to_string(device_port_);
    controller_ = std::make_unique<test_support::Controller>(std::vector<std::string>{
        "--root", tmp_.root(), "--port-offset", std::to_string(offset_), "--map", "0.0.0.0" + route, "--map",
        "192.168.1.5" + route});
    return controller_->wait_for("state 9: Application is running");
  }

  std::map<std::string, std::string> read(const std::vector<std::string>& names) {
    std::string cmd = kPython + " " TC_SOURCE_DIR "/tests/peers/links2_values.py " + std::to_string(666 + offset_) +
                      " " + sid_ + " read";
    for (const auto& n : names) cmd += " " + n;
    const test_support::CommandOutput r = test_support::run_command(cmd + " 2>&1");
    std::map<std::string, std::string> v;
    EXPECT_EQ(r.status, 0) << r.out << unanswered();
    for (const std::string& line : r.lines()) {
      const auto sp = line.find(' ');
      if (sp != std::string::npos) v[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return v;
  }
  std::string value(const std::string& name) { return read({name})[name]; }
  void write(const std::string& name, const std::string& v) {
    const test_support::CommandOutput r =
        test_support::run_command(kPython + " " TC_SOURCE_DIR "/tests/peers/links2_values.py " +
                                  std::to_string(666 + offset_) + " " + sid_ + " write " + name + " " + v + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out << unanswered();
  }
  // What a request that got no answer leaves to go on: the controller's
  // threads and its console.
  std::string unanswered() const {
    return "the controller's threads:\n" + controller_->threads_report() + "its console:\n" + controller_->output();
  }
  // Polls `name` until it reads `want` (true) or `seconds` have passed; gives
  // up at once when the controller has stopped by itself (its test has failed
  // with the console's lines already).
  bool wait_value(const std::string& name, const std::string& want, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end && controller_->stopped_by_itself().empty()) {
      if (value(name) == want) return true;
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }

  test_support::TempRoot tmp_;
  std::unique_ptr<test_support::Controller> controller_;
  int device_port_ = 0, offset_ = 0;
  std::string sid_;
};

const std::string V = "IFACE_VELMO.";
const std::string M = "IFACE_VELMO.MBUS_M_TCP.";

TEST_F(Links, ProtectionDeviceValuesLinkLossAndLatchedStatuses) {
  // A device without the upper input registers answers exception 2 there.
  auto device = std::make_unique<Device>(device_port_, "short");
  ASSERT_TRUE(device->ready());
  ASSERT_TRUE(start()) << controller_->output();

  // Values decoded from the device's registers; the exception latched in
  // groups 3 and 4, which is no link loss.
  ASSERT_TRUE(wait_value(V + "FREQ.A_NAME", "50", 40)) << controller_->output();
  ASSERT_TRUE(wait_value(M + "E_NUM_1_3", "2", 20));
  ASSERT_TRUE(wait_value(M + "E_NUM_1_4", "2", 20));
  auto v = read({V + "GEN_FREQ.A_NAME", V + "FLOAT_320130.A_OUT_1", V + "FLOAT_320130.ALM", M + "E_ERR_1_3",
                 M + "E_ERR_1_4", M + "L_ERR_1_3", M + "L_ERR_1_1", M + "E_ERR_1_1", M + "E_ERR_1_2",
                 M + "L_ERR_2_1", V + "TCP_P.TCP_P"});
  EXPECT_EQ(v[V + "GEN_FREQ.A_NAME"], "50");
  EXPECT_EQ(v[V + "FLOAT_320130.A_OUT_1"], "0") << "a NaN pair gives 0 ...";
  EXPECT_EQ(v[V + "FLOAT_320130.ALM"], "1") << "... and the alarm";
  EXPECT_EQ(v[M + "E_ERR_1_3"], "1");
  EXPECT_EQ(v[M + "E_ERR_1_4"], "1");
  EXPECT_EQ(v[M + "L_ERR_1_3"], "0") << "an answered exception is no link loss";
  EXPECT_EQ(v[M + "L_ERR_1_1"], "0");
  EXPECT_EQ(v[M + "E_ERR_1_1"], "0") << "the coil write is accepted";
  EXPECT_EQ(v[M + "E_ERR_1_2"], "0");
  EXPECT_EQ(v[M + "L_ERR_2_1"], "1");
  EXPECT_EQ(v[V + "TCP_P.TCP_P"], "9");

  // A stopped server: link loss and the values gone.
  device->stop();
  // Each group's link error follows its own failed request.
  ASSERT_TRUE(wait_value(M + "L_ERR_1_1", "1", 40));
  ASSERT_TRUE(wait_value(M + "L_ERR_1_2", "1", 40));
  ASSERT_TRUE(wait_value(V + "FREQ.A_NAME", "0", 5));
  EXPECT_EQ(value(V + "FLOAT_320130.ALM"), "1") << "the alarm stays until its reset";

  // The full device: every group's values come back, the error statuses stay
  // latched until the link reset.
  device = std::make_unique<Device>(device_port_, "values");
  ASSERT_TRUE(device->ready());
  ASSERT_TRUE(wait_value(V + "REAL_POWER.A_NAME", "1000", 40));
  v = read({V + "FREQ.A_NAME", M + "L_ERR_1_1", M + "E_ERR_1_3"});
  EXPECT_EQ(v[V + "FREQ.A_NAME"], "50");
  EXPECT_EQ(v[M + "L_ERR_1_1"], "0");
  EXPECT_EQ(v[M + "E_ERR_1_3"], "1");
  write(V + "RSET_LINK.IN", "1");
  EXPECT_TRUE(wait_value(M + "E_ERR_1_3", "0", 5));
  write(V + "RSET_LINK.IN", "0");
  std::this_thread::sleep_for(1s);
  v = read({M + "E_ERR_1_3", M + "E_NUM_1_3", M + "E_ERR_1_4"});
  EXPECT_EQ(v[M + "E_ERR_1_3"], "0");
  EXPECT_EQ(v[M + "E_NUM_1_3"], "0");
  EXPECT_EQ(v[M + "E_ERR_1_4"], "0");

  // A server that takes the connection but never answers.
  device->stop();
  device = std::make_unique<Device>(device_port_, "stall");
  ASSERT_TRUE(device->ready());
  EXPECT_TRUE(wait_value(M + "L_ERR_1_1", "1", 40));
  EXPECT_TRUE(wait_value(M + "L_ERR_1_4", "1", 40));
  EXPECT_TRUE(wait_value(V + "REAL_POWER.A_NAME", "0", 5));

  // The other pieces of the device links run beside it.
  v = read({"IFACE_TRAX2.SYNC_STR.I_TO_STR", "IFACE_TOLM.GEN_FREQ.A_NAME", "IFACE_TRAX2.TCP_P.TCP_P"});
  EXPECT_EQ(v["IFACE_TRAX2.SYNC_STR.I_TO_STR"], "No LINK");
  EXPECT_EQ(v["IFACE_TOLM.GEN_FREQ.A_NAME"], "0");
  EXPECT_EQ(v["IFACE_TRAX2.TCP_P.TCP_P"], "8");
}

}  // namespace

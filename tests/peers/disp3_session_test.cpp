// The display session sheet in the running controller: sessions from
// 127.0.0.1 and 127.0.0.2 through the real service protocol, the local level
// and the simulation permissive, the heartbeat and password checks by peer,
// and the served levels of the display's items.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace {

using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

const std::string kClient = TC_SOURCE_DIR "/tests/peers/disp3_session.py";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Running {
  test_support::TempRoot tmp;
  std::string root, accounts;
  int port = 0;
  std::unique_ptr<test_support::Controller> controller;
  std::map<std::string, Item> items;

  explicit Running(std::vector<std::string> extra) {
    root = tmp.dir + "/run";
    accounts = tmp.dir + "/accounts";
    std::string out;
    EXPECT_EQ(run(python() + " " + kClient + " accounts " + accounts, &out), 0) << out;
    const int offset = test_support::free_port_offset();
    port = 666 + offset;
    std::vector<std::string> args = {"--root", root, "--port-offset", std::to_string(offset), "--accounts", accounts};
    args.insert(args.end(), extra.begin(), extra.end());
    controller = std::make_unique<test_support::Controller>(args);
    const bool running = controller->wait_for("state 9: Application is running");
    EXPECT_TRUE(running) << controller->output();
    if (!running) return;
    const std::string blob = tmp.dir + "/sid.gz";
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + std::to_string(port) +
                      " sid out=" + blob,
                  &out),
              0)
        << out;
    EXPECT_EQ(run("gzip -dc " + blob + " > " + tmp.dir + "/sid.xml", &out), 0) << out;
    items = test_support::definition_items(read_file(tmp.dir + "/sid.xml"));
  }
  ~Running() {
    if (controller) controller->stop();
  }
  std::string handle_args(const std::vector<std::string>& names) {
    std::string args;
    for (const std::string& n : names) {
      const auto it = items.find(n);
      if (it == items.end()) {
        ADD_FAILURE() << "no item " << n;
        continue;
      }
      args += " " + n + "=" + std::to_string(it->second.handle);
    }
    return args;
  }
};

TEST(Disp3Session, LocalDisplayAndOtherPeers) {
  Running c({});
  ASSERT_FALSE(c.items.empty());
  // Served levels of the display's items.
  const struct {
    const char* name;
    int read, write;
  } levels[] = {{"IFACE_MODE.LOCAL_LVL.IN_2", 0, 11},     {"IFACE_MODE.HEART_CYCLE.IN_2", 0, 2},
                {"IFACE_MODE.QT_TROUBLE.DLY_TIME", 0, 2}, {"IFACE_MODE.QT_OI_LOCAL.IN_1", 0, 0},
                {"IFACE_MODE.A_PT.A_PT_IN", 2, 2},        {"IFACE_MODE.B_PT.B_PT_SERV", 11, 11},
                {"UNIT_DEMO1.DELAY.DLY_TIME", 0, 2},      {"CUST_TREND.TREND1_VAR_INT.QT_TREND1_VAR", 0, 2}};
  for (const auto& l : levels) {
    ASSERT_TRUE(c.items.count(l.name)) << l.name;
    EXPECT_EQ(c.items[l.name].read_level, l.read) << l.name;
    EXPECT_EQ(c.items[l.name].write_level, l.write) << l.name;
  }
  EXPECT_EQ(c.items["IFACE_MODE.HEART_CYCLE.IN_2"].initial, "2");
  std::string out;
  EXPECT_EQ(run(python() + " " + kClient + " check " + std::to_string(c.port) +
                    c.handle_args({"IFACE_MODE.LOCAL_LEVEL.INT_SEL", "IFACE_MODE.LOCAL_LEVEL.I_MUX_HSS",
                                   "IFACE_MODE.TARNWICK.IP_LEV_2", "IFACE_MODE.LOCATE_DISPLY_2.GT",
                                   "IFACE_MODE.SIM_PERM.B_NAME", "IFACE_MODE.QT_OI_LOCAL.IN_1",
                                   "IFACE_MODE.QT_HEARTBEAT.B_NAME", "MASTER.OPERATOR_PASSWORD.IN",
                                   "MASTER.OPERATOR_PASSWORD.S_NAME", "IFACE_MODE.LOCAL_LVL.IN_2"}),
                &out),
            0)
      << out;
  EXPECT_NE(out.find("ok"), std::string::npos) << out;
}

// The simulation flag of the loader permits simulation without any local session.
TEST(Disp3Session, SimulationFlagPermits) {
  for (const bool sim : {false, true}) {
    Running c(sim ? std::vector<std::string>{"--sim"} : std::vector<std::string>{});
    ASSERT_TRUE(c.items.count("IFACE_MODE.SIM_PERM.B_NAME"));
    std::string out;
    ASSERT_EQ(run(python() + " " + kClient + " simperm " + std::to_string(c.port) + " " +
                      std::to_string(c.items["IFACE_MODE.SIM_PERM.B_NAME"].handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find(sim ? "value 1" : "value 0"), std::string::npos) << "sim " << sim << ": " << out;
  }
}

}  // namespace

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
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

const std::string kClient = TC_SOURCE_DIR "/tests/peers/disp3_session.py";

struct Running {
  test_support::ServedController s;
  test_support::TempRoot& tmp = s.tmp;
  std::string root = s.tmp.root(), accounts = s.tmp.dir + "/accounts";
  int port = 666 + s.offset;
  test_support::Controller* controller = nullptr;
  std::map<std::string, Item>& items = s.items;

  explicit Running(std::vector<std::string> extra) {
    std::string out;
    EXPECT_EQ(run(python() + " " + kClient + " accounts " + accounts, &out), 0) << out;
    extra.insert(extra.begin(), {"--accounts", accounts});
    const ::testing::AssertionResult running = s.start(extra);
    controller = &s.controller();
    EXPECT_TRUE(running);
    if (!running) return;
    EXPECT_TRUE(s.fetch_definition());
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
  } levels[] = {{"IFACE_MODE.LOCAL_LVL.IN_2", 0, 0},      {"IFACE_MODE.HEART_CYCLE.IN_2", 0, 0},
                {"IFACE_MODE.QT_TROUBLE.DLY_TIME", 0, 0}, {"IFACE_MODE.QT_OI_LOCAL.IN_1", 0, 0},
                {"IFACE_MODE.A_PT.A_PT_IN", 2, 2},        {"IFACE_MODE.B_PT.B_PT_SERV", 11, 11},
                {"UNIT_DEMO1.DELAY.DLY_TIME", 0, 0},      {"CUST_TREND.TREND1_VAR_INT.QT_TREND1_VAR", 0, 2}};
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

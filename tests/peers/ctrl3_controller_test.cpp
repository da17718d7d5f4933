// The running controller serves the remote setpoints and the control-mode
// conditions: their settings listed with the operators' defaults and write
// levels, and their values, computed with nothing configured, read over TCP
// by the service tool's client.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Ctrl3Controller, ServesTheRemoteSetpointsAndTheModeConditions) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  const struct {
    const char* name;
    double initial;
    int level;
  } settings[] = {
      {"REMOTE_AUX.RMT_AUX_MX.QT_RMT_SP_MAX", 0, 2},
      {"RMT_CAS.RMT_CASC_L.QT_RMT_LAGTAU", 0, 2},
      {"REMOTE.N_MCH_RATE.QT_RMT_SPD_N_MTCH_RT", 15, 2},
      {"REMOTE.N_MCH_KW_RATE.QT_N_MCH_KW_RATE", 15, 2},
  };
  for (const auto& s : settings) {
    const auto it = items.find(s.name);
    ASSERT_NE(it, items.end()) << s.name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), s.initial) << s.name;
    EXPECT_EQ(it->second.write_level, s.level) << s.name;
  }
  const auto enable = items.find("IFACE_IN_CASC.RMT_CAS_ENBL.QT_RMT_CAS_ENBL");
  ASSERT_NE(enable, items.end());
  EXPECT_EQ(enable->second.write_level, 1);

  // Nothing configured and the start sequence not complete: no remote
  // setpoint is enabled, each mode returns to speed control, only the
  // exhaust entry is not held back, and every condition block shows its
  // qualifier 1; the entered speed setpoint's saved permission stands.
  // Booleans and integers, read as the bytes of their value.
  const std::pair<const char*, long> values[] = {
      {"RMT_ENBL.ENABLED.LATCH_R", 0}, {"RMT_ENBL.DISABLED.NOT", 1}, {"RMT_AUX_EN.ENABLED.LATCH_R", 0},
      {"RCTRL.CTRL_INHIB.NAND", 1},    {"RCTRL.B05_C1.B_ACTION", 1}, {"RCTRL.B00_C1.B_ACTION", 0},
      {"RCTRL.B09_C7.ACT_OUT", 1},     {"REMOTE.ENTR_ENBL.IN_7", 1},
  };
  std::string handles;
  for (const auto& [name, value] : values) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    handles += " " + std::to_string(it->second.handle);
  }
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/lio1_read.py " + port + handles, &out), 0) << out;
  std::istringstream lines(out);
  for (const auto& [name, value] : values) {
    std::string handle, status, bytes;
    ASSERT_TRUE(lines >> handle >> status >> bytes) << out;
    EXPECT_EQ(status, "0") << name;
    EXPECT_EQ(std::stol(bytes, nullptr, 16), value) << name;
  }
}

}  // namespace

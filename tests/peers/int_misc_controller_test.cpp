// The running controller serves the small sheets that closed the last gaps of
// the application: the start timers' enable, the cascade configuration flags,
// the remote-cascade contact permission, and the settings of the pulse length
// and the analog-write delay, read over TCP by the service tool's client.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(IntMiscController, ServesTheClosingSheets) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  const struct {
    const char* name;
    double initial;
  } settings[] = {{"MAIN.E_D_PLS.IN", 0.3}, {"MOD.AW_DLY.IN", 2}};
  for (const auto& t : settings) {
    const auto it = items.find(t.name);
    ASSERT_NE(it, items.end()) << t.name;
    EXPECT_NEAR(std::stod(it->second.initial), t.initial, 1e-6) << t.name;
  }

  // Nothing configured, the chart not in A08: the timers run, no cascade is
  // configured, and no cascade enable contact is configured. Booleans read as
  // the bytes of their value.
  const std::pair<const char*, long> values[] = {
      {"TIMER.ENABLED.NAND", 1}, {"CONF_VAL_1.NO_CASC.NOT", 1}, {"CONF_VAL_1.CAS_EN_TRK.AND", 0},
      {"CASC_ENBL.NO_BI_CF.NOT", 1}, {"C_OPERATE.C5B.B_NAME", 0}, {"CNFG_LATCH.XT_HW_CHECK.B_ACTION", 0}};
  std::string handles;
  for (const auto& [name, value] : values) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    handles += " " + std::to_string(it->second.handle);
  }
  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/lio1_read.py " + s->port() + handles, &out), 0) << out;
  std::istringstream lines(out);
  for (const auto& [name, value] : values) {
    std::string handle, status, bytes;
    ASSERT_TRUE(lines >> handle >> status >> bytes) << out;
    EXPECT_EQ(status, "0") << name;
    EXPECT_EQ(std::stol(bytes, nullptr, 16), value) << name;
  }
}

}  // namespace

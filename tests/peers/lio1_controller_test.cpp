// The running controller serves the contact multiplexer, the clock and the
// trip time sources: their values read over TCP by the service tool's client,
// their tunables listed with the sheets' initial values and levels.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Lio1Controller, ServesTheContactsClockAndTripTimes) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  // Tunables with their initial values; the clock-set command at level 2.
  const std::pair<const char*, const char*> initial[] = {
      {"BI_MUX.CONT_MUX.DFLT_35", "true"},         {"BI_MUX.BI_CHAN_USED.SEL_7", "7"},
      {"BI_MUX.BI_05_TRIP.IN_90", "12"},           {"VANTAT92_IO.RTC.YEAR_IN", "15"},
      {"VANTAT92_IO.USE_HALF.NO", "0.5"},          {"VANTAT92_IO.SET_CLOCK.QT_SET_CLOCK", "false"},
      {"CNFG_BI.BI_FUNCT.BI01_FUNCT", "1"},       {"CNFG_BI.WIZFUN_BI_CH03.IN", "3"},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, value) << name;
  }
  EXPECT_EQ(items.at("VANTAT92_IO.SET_CLOCK.QT_SET_CLOCK").write_level, 2);

  // Values of the running sheets with nothing configured, read as a tool reads
  // them: the presets of the
  // multiplexer, and the controller's clock running without a fault.
  const std::vector<std::string> names = {"BI_MUX.CONT_MUX.OUT_9", "BI_MUX.EXT_TRIP_4.B_NAME",
                                          "BI_MUX.CONT_MUX.OUT_2", "VANTAT92_IO.RTC.YEARS",
                                          "VANTAT92_IO.RTC.FAULT"};
  std::string handles;
  for (const std::string& name : names) {
    ASSERT_TRUE(items.count(name)) << name;
    handles += " " + std::to_string(items.at(name).handle);
  }
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/lio1_read.py " + port + handles, &out), 0) << out;
  std::map<std::string, long> value;
  std::istringstream lines(out);
  for (const std::string& name : names) {
    std::string handle, hex;
    int status = -1;
    ASSERT_TRUE(lines >> handle >> status >> hex) << out;
    EXPECT_EQ(status, 0) << name;
    // A boolean comes as one byte, an integer as four (big-endian).
    ASSERT_TRUE(hex.size() == 2 || hex.size() == 8) << name << ": " << out;
    const unsigned long word = std::stoul(hex, nullptr, 16);
    value[name] = hex.size() == 2 ? static_cast<long>(word) : static_cast<std::int32_t>(word);
  }
  EXPECT_EQ(value["BI_MUX.CONT_MUX.OUT_9"], 1);
  EXPECT_EQ(value["BI_MUX.EXT_TRIP_4.B_NAME"], 1);
  EXPECT_EQ(value["BI_MUX.CONT_MUX.OUT_2"], 0);
  EXPECT_GE(value["VANTAT92_IO.RTC.YEARS"], 2024);
  EXPECT_EQ(value["VANTAT92_IO.RTC.FAULT"], 0);
}

}  // namespace

// The running controller serves the external turbine simulator on its UDP
// port 5005 (plus the port offset): a pymodbus UDP client reads the discrete
// inputs and input registers, which match the sheets' pins read over the
// service protocol, and writes the coils and the holding register, which the
// exchange shows while the link is alive and clears once it has been silent
// for its time-out. The status texts and display points are served as well.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/peers.h"
#include "support/service_reads.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits up to `seconds` for `word` in the file.
bool wait_for_word(const std::string& path, const std::string& word, int seconds) {
  for (int n = 0; n < seconds * 10; ++n) {
    if (read_file(path).find(word) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The numbers after `key` on its line.
std::vector<long> numbers(const std::string& text, const std::string& key) {
  std::vector<long> v;
  const std::size_t at = text.find(key + " ");
  if (at == std::string::npos) return v;
  std::istringstream line(text.substr(at + key.size() + 1, text.find('\n', at) - at - key.size() - 1));
  for (long x; line >> x;) v.push_back(x);
  return v;
}

// A register as the link sends it: the value times the scale, rounded with
// halves away from zero, as a signed 16-bit number.
long reg(double value, double scale) {
  const long r = std::lround(static_cast<double>(static_cast<float>(value) * static_cast<float>(scale)));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(r & 0xFFFF));
}

TEST(Tc14Controller, ServesTheExternalSimulatorOverUdp) {
  REQUIRE_PEER(std::string(kPython) + " -c 'import pymodbus.client'", "pymodbus", "python3-pymodbus");
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());

  const std::string out = s.tmp.dir + "/sim.txt";
  const std::string cmd = std::string(kPython) + " " TC_SOURCE_DIR "/tests/peers/tc14_sim_client.py " +
                          std::to_string(5005 + s.offset) + " 4 > " + out + " 2>&1 &";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(wait_for_word(out, "holding", 60)) << read_file(out);
  // While the simulator keeps asking: its writes are shown.
  std::map<std::string, long> bits;
  ASSERT_NO_FATAL_FAILURE(s.read_integers(
      {"SIM.XFER_TO_SIM.BW_V_1", "SIM.XFER_TO_SIM.BW_V_2", "SIM.XFER_TO_SIM.LNK_ERR_1"}, &bits));
  EXPECT_EQ(bits["SIM.XFER_TO_SIM.BW_V_1"], 1);
  EXPECT_EQ(bits["SIM.XFER_TO_SIM.BW_V_2"], 1);
  EXPECT_EQ(bits["SIM.XFER_TO_SIM.LNK_ERR_1"], 0);
  EXPECT_EQ(s.read_real("SIM.XFER_TO_SIM.AW_V_1"), -10);

  const std::string text = read_file(out);
  EXPECT_NE(text.find("coils 1 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("holding -10\n"), std::string::npos) << text;

  const std::vector<long> inputs = numbers(text, "inputs");
  ASSERT_EQ(inputs.size(), 7u) << text;
  const std::vector<std::string> input_pins = {
      "SIM.TRIP_ACT.B_NAME",   "SIM.SIM_START.B_NAME",         "SIM.CLOSE_GEN.B_NAME",
      "SIM.CLOSE_UTIL.B_NAME", "SIM.GEN_UNIT.B_NAME",          "CNFG_CHECK.USE_LD_SHR.B_NAME",
      "IFACE_OUT_LOAD.FREQ_ARMD.B_NAME"};
  std::map<std::string, long> states;
  ASSERT_NO_FATAL_FAILURE(s.read_integers(input_pins, &states));
  for (std::size_t k = 0; k < input_pins.size(); ++k) EXPECT_EQ(inputs[k], states[input_pins[k]]) << input_pins[k];
  EXPECT_EQ(inputs[0], 1);  // the unit starts tripped

  const std::vector<long> regs = numbers(text, "registers");
  ASSERT_EQ(regs.size(), 46u) << text;
  const std::pair<int, std::pair<const char*, double>> rows[] = {
      {0, {"CNFG_SETPT.RATED.A_NAME", 1}},          {1, {"IFACE_IN_SPEED.OST_LIMIT.A_NAME", 1}},
      {2, {"SPEED_SIM.LOAD_MW.A_SW", 100}},         {8, {"SPEED_SIM.AI_LOAD_MW.A_SW", 10}},
      {4, {"CNFG_AI.AI_01.MAX.SAMP_TUNE", 10}},     {34, {"CNFG_AI.AI_08.MAX.SAMP_TUNE", 1}},
      {36, {"MAP.K1.A_NAME", 100}},                 {40, {"MAP.K5.A_NAME", 100}},
      {44, {"SPEED_SIM.I_TO_AN.OUT_1", 1}},         {45, {"SPEED_SIM.I_TO_AN.OUT_2", 1}},
  };
  for (const auto& [offset, source] : rows)
    EXPECT_EQ(regs[offset], reg(s.read_real(source.first), source.second)) << offset << " " << source.first;
  EXPECT_EQ(regs[44], 2);  // the power scale code's initial value

  // Silent for longer than the time-out: the link error, the writes cleared.
  ASSERT_TRUE(wait_for_word(out, "done", 60)) << read_file(out);
  // The time-out runs from the simulator's last request; the controller's
  // clock falls behind on a loaded machine, so the wait is generous.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    bits.clear();
    ASSERT_NO_FATAL_FAILURE(s.read_integers({"SIM.XFER_TO_SIM.BW_V_1", "SIM.XFER_TO_SIM.LNK_ERR_1"}, &bits));
    const bool timed_out = bits["SIM.XFER_TO_SIM.LNK_ERR_1"] == 1 && bits["SIM.XFER_TO_SIM.BW_V_1"] == 0 &&
                           s.read_real("SIM.XFER_TO_SIM.AW_V_1") == 0;
    if (timed_out || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(bits["SIM.XFER_TO_SIM.LNK_ERR_1"], 1);
  EXPECT_EQ(bits["SIM.XFER_TO_SIM.BW_V_1"], 0);
  EXPECT_EQ(s.read_real("SIM.XFER_TO_SIM.AW_V_1"), 0);

  // The other sheets of this work are served too.
  const std::pair<const char*, double> reals[] = {{"MAP.MAP_DISPLAY_POINTS.POWER_MAX.A_NAME", 100},
                                                  {"SPEED_SIM.ENA_SIMSPD.A_SW", 0}};
  ASSERT_NO_FATAL_FAILURE(s.expect_reals(reals));
  std::map<std::string, long> numbers_shown;
  ASSERT_NO_FATAL_FAILURE(s.read_integers({"EXH_MESS.F_EXH.MSG_SEL", "INL_MESS.F_RMT_INL.MSG_SEL"}, &numbers_shown));
  EXPECT_GE(numbers_shown["EXH_MESS.F_EXH.MSG_SEL"], 0);
  EXPECT_LE(numbers_shown["EXH_MESS.F_EXH.MSG_SEL"], 10);
  EXPECT_GE(numbers_shown["INL_MESS.F_RMT_INL.MSG_SEL"], 0);
  EXPECT_LE(numbers_shown["INL_MESS.F_RMT_INL.MSG_SEL"], 4);
  const std::pair<const char*, long> ints[] = {{"SPEED_SIM.ENA__SIM.B_NAME", 0},
                                               {"MAP.MAP_DISPLAY_POINTS.DIPS_MIN_LOAD_.B_NAME", 1}};
  ASSERT_NO_FATAL_FAILURE(s.expect_integers(ints));
  s.controller().stop();
}

}  // namespace

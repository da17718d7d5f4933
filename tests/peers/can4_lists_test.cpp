// Network B's alarm list in the running controller: both lists described in
// the interface definition as latched lists 3 and 4, their settings served
// with their initial values, a spare condition set by the service tool
// latched (the network put in use first, which lifts the lists' override)
// and read back over TCP as list 3 and from the event log, and the vibration
// supervision's count read as a pin.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The EventStatus element named `name` whose entries are those of `path`.
std::string event_status(const std::string& sid, const std::string& name, const std::string& path) {
  const std::string open = "<EventStatus Name=\"" + name + "\">";
  for (std::size_t at = sid.find(open); at != std::string::npos; at = sid.find(open, at + 1)) {
    const std::string one = sid.substr(at, sid.find("</EventStatus>", at) - at);
    if (one.find("<Value>" + path + ".SEL_") != std::string::npos) return one;
  }
  return {};
}

TEST(Can4Controller, NetworkBListsOverTheServiceProtocol) {
  test_support::ServedController s;
  const std::string root = s.tmp.root();
  ASSERT_TRUE(s.start());
  const std::string port = s.port();
  ASSERT_TRUE(s.fetch_definition());
  const std::string& sid = s.xml;
  const auto& defs = s.items;
  std::string out;

  // Both lists: handle 0xC0C08000 + number, their entries and three commands.
  const std::string summary = event_status(sid, "SUMMARY", "KORV_ALMS.SUMMARY");
  const std::string trips = event_status(sid, "TRIP_SUM", "KORV_ALMS.TRIP_SUM");
  ASSERT_FALSE(summary.empty());
  ASSERT_FALSE(trips.empty());
  EXPECT_NE(summary.find("<Tarnwick Handle=\"3233841155\"/>"), std::string::npos);  // 0xC0C08003
  EXPECT_NE(trips.find("<Tarnwick Handle=\"3233841156\"/>"), std::string::npos);    // 0xC0C08004
  EXPECT_NE(summary.find("<Value>KorVane Node 1 Comm Fault</Value>"), std::string::npos);
  EXPECT_NE(summary.find("<Value>SPARE_90</Value>"), std::string::npos);
  EXPECT_NE(summary.find("<Event Identifier=\"93\">"), std::string::npos);
  EXPECT_EQ(summary.find("<Event Identifier=\"94\">"), std::string::npos);
  EXPECT_NE(trips.find("<Value>Loss of VIB Signals -Trip</Value>"), std::string::npos);
  EXPECT_NE(trips.find("<Event Identifier=\"38\">"), std::string::npos);
  EXPECT_EQ(trips.find("<Event Identifier=\"39\">"), std::string::npos);

  // Settings with their initial values.
  const test_support::Setting settings[] = {
      {"KORV_ALMS.ERR_DELAY.DLY_TIME", "2"},  {"KORV_ALMS.OVRD_ALMS.IN_1", "false"},
      {"KORV_ALMS.OVRD_SDS.IN_1", "false"},   {"KORV_ALMS.SUMMARY.IN_90", "false"},
      {"KORV_ALMS.TRIP_SUM.IN_26", "false"},  {"KO5_BO.RLY1_ON.IN_2", "false"},
      {"KO8_BO.RLY8_OFF.IN_2", "false"},      {"KO5_BO.MOD_RELAY8_ON.IN_2", "false"},
  };
  ASSERT_NO_FATAL_FAILURE(s.expect_settings(settings));

  // A boolean or integer value (one or four bytes, big-endian).
  const auto read = [&](const std::string& name) -> long {
    const auto it = defs.find(name);
    EXPECT_NE(it, defs.end()) << name;
    if (it == defs.end()) return -1;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/lio1_read.py " + port + " " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    std::istringstream f(out);
    std::string handle, hex;
    int status = -1;
    if (!(f >> handle >> status >> hex) || status != 0 || (hex.size() != 2 && hex.size() != 8)) {
      ADD_FAILURE() << name << ": " << out;
      return -1;
    }
    return static_cast<std::int32_t>(std::stoul(hex, nullptr, 16));
  };
  const auto set = [&](const std::string& name) {
    const auto it = defs.find(name);
    ASSERT_NE(it, defs.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " set " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find("written 0"), std::string::npos) << name << ": " << out;
  };
  // The vibration supervision's defaults: one good channel of one.
  long good = -1;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       good != 1 && std::chrono::steady_clock::now() < until;) {
    good = read("KORV_VIB.NUM_GOOD.I_SUBTRACT");
    if (good != 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(good, 1);
  EXPECT_EQ(read("KORV_ALMS.NOT_USED.NOT"), 1);  // network B not in use

  // In use, the spare condition latches as entry 90 of list 3.
  set("CNFG_CAN2.USE_KO.IN");
  set("KORV_ALMS.SUMMARY.IN_90");
  bool listed = false;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !listed && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " 3", &out), 0) << out;
    listed = out.find("item 90 ") != std::string::npos;
  }
  EXPECT_TRUE(listed) << out;
  EXPECT_EQ(read("KORV_ALMS.SUMMARY.SEL_90"), 1);
  EXPECT_EQ(read("KORV_OUTS.KORV_ALM_SUM.B_NAME"), 1);

  const auto log_path = [&root] {
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(root, ec))
      if (f.path().filename() == "ae_eventlog.csv") return f.path().string();
    return std::string();
  };
  std::string log;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       log.find("SPARE_90") == std::string::npos && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    log = read_file(log_path());
  }
  EXPECT_NE(log.find(",KORV_ALMS.SUMMARY.SEL_90,SPARE_90,,500\n"), std::string::npos) << log;
}

}  // namespace

// The alarm list in the running controller: the test alarm raised by the
// service tool, read back over TCP as latched list 2 and found in the event
// log, and the alarm sheets' values served with their Parts' initial values.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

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

TEST(Seq3Controller, TestAlarmInTheAlarmListAndTheEventLog) {
  test_support::ServedController s;
  const std::string root = s.tmp.root();
  ASSERT_TRUE(s.start());
  const std::string port = s.port();
  std::string out;

  ASSERT_TRUE(s.fetch_definition());
  const auto& defs = s.items;
  const std::pair<const char*, const char*> initial[] = {
      {"ALARMS.ALM_128.DLY_TIME", "10"},     {"ALARMS.ACK_D.DLY_TIME", "0.2"},
      {"ALARMS.RST_DLY.DLY_TIME", "0.5"},    {"ALARMS.RST_SD_OVRD.DLY_TIME", "0.2"},
      {"ALARMS.ALM_001.OVRD", "false"},      {"ALM_LOGIC.SERV_INTERVAL.IN", "15000"},
      {"ALM_LOGIC.HPDIFF_AMT.IN", "5"},      {"ALM_LOGIC.SYNC_FLT.IN_2", "true"},
      {"F_KEY.BLINK_ON.DLY_TIME", "0.5"},    {"F_KEY.BLINK_OFF.DLY_TIME", "0.4"},
  };
  for (const auto& [name, value] : initial) {
    const auto it = defs.find(name);
    ASSERT_NE(it, defs.end()) << name;
    EXPECT_EQ(it->second.initial, value) << name;
  }
  EXPECT_EQ(defs.count("ALARMS.ALM_043.OVRD"), 0u);

  // The test alarm, set as the service tool sets it, latches and is listed.
  const auto test_alarm = defs.find("ALARMS.TUNABLE_ALARM.IN");
  ASSERT_NE(test_alarm, defs.end());
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " set " +
                    std::to_string(test_alarm->second.handle),
                &out),
            0)
      << out;
  EXPECT_NE(out.find("written 0"), std::string::npos) << out;
  bool listed = false;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !listed && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " 2", &out), 0) << out;
    listed = out.find("item 82 ") != std::string::npos;
  }
  EXPECT_TRUE(listed) << out;
  // A computed value of the alarm logic, read as the service tool reads it.
  const auto amount = defs.find("ALM_LOGIC.HPDIFF_AMT.A_NAME");
  ASSERT_NE(amount, defs.end());
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                    std::to_string(amount->second.handle),
                &out),
            0)
      << out;
  EXPECT_NE(out.find("value 5"), std::string::npos) << out;

  // The event log: the alarm, then the horn's automatic acknowledge.
  const auto log_path = [&root] {
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(root, ec))
      if (f.path().filename() == "ae_eventlog.csv") return f.path().string();
    return std::string();
  };
  std::string log;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < until;) {
    log = read_file(log_path());
    if (log.find("ALARMS.ANY,Acknowledge command activated,,1") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const std::size_t alarm_at = log.find(",ALARMS.ANY.SEL_82,ALM_082 Tunable Alarm,,500\n");
  EXPECT_NE(alarm_at, std::string::npos) << log;
  EXPECT_GT(log.find(",ALARMS.ANY,Acknowledge command activated,,1\n"), alarm_at) << log;
  EXPECT_EQ(s.controller().stop(), 0);
}

}  // namespace

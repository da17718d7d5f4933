// The shutdown list in the running controller: read over TCP as the service
// tool reads a latched list (class 0xC array), compared with the event-log
// file the controller wrote for the same entries, and the shutdown sheets'
// values served with their Parts' initial values.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

struct ListItem {
  int id;
  long sec, usec;
};

TEST(Seq2Controller, ShutdownListOverTheServiceProtocolAndInTheEventLog) {
  test_support::ServedController s;
  const std::string root = s.tmp.root();
  ASSERT_TRUE(s.start());
  const std::string port = s.port();
  // The power-up trip has latched (and the trip pulse is over) after 2 s.
  std::this_thread::sleep_for(std::chrono::seconds(2));

  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " 1", &out), 0) << out;
  std::vector<ListItem> items;
  std::istringstream lines(out);
  std::string word;
  int size = -1, beyond = -1;
  while (lines >> word) {
    if (word == "size") lines >> size;
    if (word == "beyond") lines >> beyond;
    if (word == "item") {
      ListItem i{};
      lines >> i.id >> i.sec >> i.usec;
      items.push_back(i);
    }
  }
  ASSERT_EQ(size, static_cast<int>(items.size())) << out;
  ASSERT_FALSE(items.empty()) << out;
  // The power-up reset's command line (number 56, the first beyond the 55
  // entries) may come first; then the latched shutdowns, the power-up trip
  // first.
  EXPECT_EQ(beyond, 2) << out;
  std::vector<ListItem> entries;
  for (const ListItem& i : items) {
    if (i.id > 55) {
      EXPECT_EQ(i.id, 56) << "only the reset command has been given\n" << out;
      continue;
    }
    EXPECT_GE(i.id, 1);
    entries.push_back(i);
  }
  ASSERT_FALSE(entries.empty()) << out;
  EXPECT_EQ(entries[0].id, 8) << out;
  std::set<int> ids;
  for (const ListItem& i : entries) ids.insert(i.id);
  EXPECT_EQ(ids.size(), entries.size());
  // The other lists are not built yet (alarms) or have no such number.
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " 6", &out), 0) << out;
  EXPECT_NE(out.find("size 0"), std::string::npos) << out;

  // The event log holds one line per latched entry, in the same order, with
  // its full text: "SHUTDOWNS.ANY.SEL_<n>,<list text>,,500".
  // (The file lies in the application directory under the root folder.)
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
    if (log.find("SEL_" + std::to_string(entries.back().id) + ",") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::vector<int> logged;
  std::istringstream log_lines(log);
  std::string line;
  while (std::getline(log_lines, line)) {
    const std::size_t at = line.find(",SHUTDOWNS.ANY.SEL_");
    if (at == std::string::npos) continue;
    logged.push_back(std::stoi(line.substr(at + 19)));
  }
  std::vector<int> listed;
  for (const ListItem& i : entries) listed.push_back(i.id);
  EXPECT_EQ(logged, listed) << log;
  EXPECT_NE(log.find(",SHUTDOWNS.ANY.SEL_8,TRIP_008 Power Up Trip,,500\n"), std::string::npos) << log;

  // The sheets' values: the first-out number and the options' initial values.
  ASSERT_TRUE(s.fetch_definition());
  const std::string& sid = s.xml;
  const auto& defs = s.items;
  // The list as an EventStatus of the sheet: its class-0xC handle, its change
  // counter, its entries and its three commands.
  // Other sheets hold lists named ANY too: take the one whose entries are the
  // shutdown sheet's.
  std::string list;
  for (std::size_t at = sid.find("<EventStatus Name=\"ANY\">"); at != std::string::npos && list.empty();
       at = sid.find("<EventStatus Name=\"ANY\">", at + 1)) {
    const std::string one = sid.substr(at, sid.find("</EventStatus>", at) - at);
    if (one.find("<Value>SHUTDOWNS.ANY.SEL_") != std::string::npos) list = one;
  }
  ASSERT_FALSE(list.empty());
  EXPECT_NE(list.find("<Tarnwick Handle=\"3233841153\"/>"), std::string::npos);  // 0xC0C08001
  const auto changes = defs.find("SHUTDOWNS.ANY.CHANGES");
  ASSERT_NE(changes, defs.end());
  EXPECT_NE(list.find("<StateCommunicationProperties><Tarnwick Handle=\"" + std::to_string(changes->second.handle) + "\"/>"),
            std::string::npos);
  EXPECT_NE(list.find("<Event Identifier=\"8\">"), std::string::npos);
  EXPECT_NE(list.find("<Value>TRIP_008 Power Up Trip</Value>"), std::string::npos);
  EXPECT_NE(list.find("<Value>SHUTDOWNS.ANY.SEL_55</Value>"), std::string::npos);
  EXPECT_NE(list.find("<Event Identifier=\"58\">"), std::string::npos);
  EXPECT_NE(list.find("<Value>Acknowledge command activated</Value>"), std::string::npos);
  EXPECT_EQ(list.find("<Event Identifier=\"59\">"), std::string::npos);

  // The acknowledge of the display and service tool: its event in the log.
  const auto ack = defs.find("SHUTDOWNS.ACKNOWLEDG.IN_2");
  ASSERT_NE(ack, defs.end());
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " set " +
                    std::to_string(ack->second.handle),
                &out),
            0)
      << out;
  EXPECT_NE(out.find("written 0"), std::string::npos) << out;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       log.find("Acknowledge") == std::string::npos && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    log = read_file(log_path());
  }
  EXPECT_NE(log.find(",SHUTDOWNS.ANY,Acknowledge command activated,,1\n"), std::string::npos) << log;
  EXPECT_NE(log.find(",SHUTDOWNS.ANY,Reset command activated,,1\n"), std::string::npos) << log;
  const std::pair<const char*, const char*> initial[] = {
      {"SD_LOGIC.PWR_UP_SD.DLY_TIME", "0.8"}, {"SHUTDOWNS.PWR_UP_OVRD.DLY_TIME", "0.5"},
      {"S_ALARMS.S6.IN", "true"},           {"S_PORT_1.S4.IN", "true"},
      {"SD_LOGIC.SD_NOT_DLY.DLY_TIME", "3.5"}, {"SHUTDOWNS.SD_FO_NOW.IN_8", "SD_08 - Power Up Trip"},
  };
  for (const auto& [name, value] : initial) {
    const auto it = defs.find(name);
    ASSERT_NE(it, defs.end()) << name;
    EXPECT_EQ(it->second.initial, value) << name;
  }
  const auto fo = defs.find("SHUTDOWNS.SD_FRSTOUT.A_NAME");
  ASSERT_NE(fo, defs.end());
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                    std::to_string(fo->second.handle),
                &out),
            0)
      << out;
  EXPECT_NE(out.find("value 8"), std::string::npos) << out;
}

}  // namespace

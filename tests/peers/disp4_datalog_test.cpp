// The data logs in the running controller: their settings served to a service
// tool, and a stop command given as the display gives it making the fast-log
// process print the ring 3 s later into a file that the independent reader
// reads back with the 118 columns in the line's order.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "storage/datalog_fast.h"
#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(text.substr(start, nl - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

TEST(Disp4Controller, ServesTheDataLogPinsAndPrintsTheFastLogOnAStopCommand) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  const std::string port = s.port();
  ASSERT_TRUE(s.fetch_definition());
  std::string out;
  const auto handle = [&](const std::string& sheet, const std::string& item) {
    const auto it = s.items.find(sheet + "." + item);
    EXPECT_NE(it, s.items.end()) << sheet << "." << item;
    return it == s.items.end() ? std::string() : std::to_string(it->second.handle);
  };

  // Settings of the data logs and the redundancy delay, read by the tool.
  const std::pair<std::pair<const char*, const char*>, const char*> values[] = {
      {{"DATALOG_SLOW", "STP_DLY.DLY_TIME"}, "value 20"},
      {{"DATALOG_FAST", "PRT_OS.DLY_TIME"}, "value 3"},
      {{"DATALOG_FAST", "COUNTER.IN_1"}, "value 3"},
      {{"DRVR_REDUN", "NO_SD.DLY_TIME"}, "value 3.5"},
  };
  for (const auto& [pin, want] : values) {
    ASSERT_NO_FATAL_FAILURE(s.read_text(std::string(pin.first) + "." + pin.second, &out));
    EXPECT_NE(out.find(want), std::string::npos) << pin.first << "." << pin.second << ": " << out;
  }

  // After power-up the trend log's stop, its file and its automatic restart
  // start the fast log too; the display's stop command then stops it, and the
  // file follows 3 s later.
  const std::string commands = python() + " " TC_SOURCE_DIR "/tests/peers/datalog_commands.py " + port;
  ASSERT_EQ(run(commands + " wait " + handle("DATALOG_FAST", "DLOG.COLLECTING") + " 30", &out), 0) << out;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(run(commands + " press " + handle("DATALOG_FAST", "DLOG_CMDS.QT_DLOG_STOP"), &out), 0) << out;
  const fs::path file = fs::path(s.tmp.root()) / "HD1/Quillane/Applications/DATALOG_FAST_DLOG1.log";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(file) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(file)) << s.controller().output();

  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/storage/dlog_reader.py " + file.string(), &out), 0) << out;
  std::vector<std::string> labels;
  for (const std::string& l : lines(out))
    if (l.rfind("var ", 0) == 0) labels.push_back(l.substr(4, l.find('|') - 4));
  ASSERT_EQ(labels.size(), static_cast<std::size_t>(FAST_DLOG_COLUMNS));
  for (int k = 0; k < FAST_DLOG_COLUMNS; ++k) EXPECT_EQ(labels[k], fastDlogColumns[k].label) << k;
  EXPECT_EQ(labels[0], "Speed");
  EXPECT_EQ(labels[70], "TRIP");
  EXPECT_EQ(labels[117], "Exhaust Control Enabled");
}

}  // namespace

// The controlled stop, the breaker logic and the condition monitor in the
// running controller: their settings are in the interface definition with
// their initial values, and the condition monitor, started beside a value log
// left by an earlier run, shows the stored counts and hours, read over TCP
// with the independent client.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace {

using test_support::free_port_offset;
using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

void put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.write(b, 4);
}

// A condition-monitor value log as the value-log process writes it: two
// heading lines, the last index, the write count and the values, big-endian.
void write_value_log(const std::string& path, const float (&values)[11], std::uint32_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "NVLog Variables Save File (Binary Format)\n"
      << "Application \"7300-2210_f\" CODER-generated Wed Jan 26 14:06:14 2022\n";
  put32(out, 10);
  put32(out, count);
  for (float v : values) {
    std::uint32_t w;
    std::memcpy(&w, &v, 4);
    put32(out, w);
  }
}

TEST(Seq5Controller, ServesTheSheetsAndRestoresTheConditionRecord) {
  test_support::TempRoot tmp;
  const std::string apps = tmp.root() + "/HD1/Quillane/Applications";
  std::filesystem::create_directories(apps);
  //                   starts hot  SD   SD1  SD2  hours    hours1 hours2 peak  accel ospd
  const float stored[11] = {42, 7, 12, 5, 3, 1234.5f, 800, 100, 3800, 55, 2};
  write_value_log(apps + "/7300-2210_f.nlg", stored, 9);

  const int offset = free_port_offset();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  const std::string port = std::to_string(666 + offset);

  std::string out;
  const std::string blob = tmp.dir + "/sid.gz";
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + port + " sid out=" + blob, &out), 0)
      << out;
  ASSERT_EQ(run("gzip -dc " + blob, &out), 0);
  const std::map<std::string, Item> items = test_support::definition_items(out);

  for (const auto& [name, initial] : {std::pair<const char*, const char*>{"BRKR_LOGIC.GEN_OP_OS_T.IN", "2"},
                                      {"BRKR_LOGIC.SPD_FREQ.HYSTER", "-2"},
                                      {"BRKR_LOGIC.GEN_OP_PLS.IN_4", "true"},
                                      {"CNTRL_STOP.OR_ENABLE.IN_4", "false"},
                                      {"COND_MON.RSTNVTRIG.IN_2", "24"},
                                      {"COND_MON.RST_DYN.DLY_TIME", "5.2"},
                                      {"COND_MON.TRUNSET.IN", "0"},
                                      {"COND_MON.NV_MEM_LOG.B_ENABLE", "true"}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, initial) << name;
  }

  // Half a second into the power-up pulse the counters and totals take the
  // stored values.
  const auto read = [&](const char* name) {
    const auto it = items.find(name);
    EXPECT_NE(it, items.end()) << name;
    if (it == items.end()) return std::string();
    std::string o;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &o),
              0)
        << o;
    return o;
  };
  const std::pair<const char*, const char*> expected[] = {
      {"COND_MON.STRT_TURB.A_NAME", "value 42\n"},      {"COND_MON.STRTS_HOT.A_NAME", "value 7\n"},
      {"COND_MON.SD_NUM.A_NAME", "value 12\n"},         {"COND_MON.OSPD_NUM.A_NAME", "value 2\n"},
      {"COND_MON.TRUNHRS.A_NAME", "value 1234\n"},      {"COND_MON.SEL_TMR_1.A_SW", "value 1234.5\n"},
      {"COND_MON.TRUNLDHRS.A_NAME", "value 800\n"},     {"COND_MON.NV_MEM_LOG.OUT_9", "value 3800\n"},
      {"BRKR_LOGIC.GEN_OP_OS_T.A_NAME", "value 2\n"},
  };
  std::string got;
  for (int k = 0; k < 50; ++k) {
    got = read("COND_MON.STRT_TURB.A_NAME");
    if (got == "value 42\n") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (const auto& [name, value] : expected) EXPECT_EQ(read(name), value) << name;
  c.stop();
}

}  // namespace

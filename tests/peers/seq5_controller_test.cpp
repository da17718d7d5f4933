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
#include <string>
#include <thread>
#include <utility>

#include "support/service_reads.h"

namespace {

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
  test_support::ServedController s;
  const std::string apps = s.tmp.root() + "/HD1/Quillane/Applications";
  std::filesystem::create_directories(apps);
  //                   starts hot  SD   SD1  SD2  hours    hours1 hours2 peak  accel ospd
  const float stored[11] = {42, 7, 12, 5, 3, 1234.5f, 800, 100, 3800, 55, 2};
  write_value_log(apps + "/7300-2210_f.nlg", stored, 9);

  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());

  const test_support::Setting settings[] = {{"BRKR_LOGIC.GEN_OP_OS_T.IN", "2"},
                                            {"BRKR_LOGIC.SPD_FREQ.HYSTER", "-2"},
                                            {"BRKR_LOGIC.GEN_OP_PLS.IN_4", "true"},
                                            {"CNTRL_STOP.OR_ENABLE.IN_4", "false"},
                                            {"COND_MON.RSTNVTRIG.IN_2", "24"},
                                            {"COND_MON.RST_DYN.DLY_TIME", "5.2"},
                                            {"COND_MON.TRUNSET.IN", "0"},
                                            {"COND_MON.NV_MEM_LOG.B_ENABLE", "true"}};
  ASSERT_NO_FATAL_FAILURE(s.expect_settings(settings));

  // Half a second into the power-up pulse the counters and totals take the
  // stored values.
  const auto read = [&](const char* name) {
    std::string o;
    s.read_text(name, &o);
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
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < until;) {
    got = read("COND_MON.STRT_TURB.A_NAME");
    if (got == "value 42\n") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (const auto& [name, value] : expected) EXPECT_EQ(read(name), value) << name;
  s.controller().stop();
}

}  // namespace

// The trend data log's configuration: the memory and the static list, the
// reader's findings on the configuration file, reloads by file time, and the
// bounds of the request list and of the dynamic records.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "datalog_fixture.h"
#include "storage/datalog_fast.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(DataLogTest, StaticListFillsItsGroupsInOrder) {
  LoadStaticDATA_LOG_M_Configuration();
  ASSERT_NE(DATA_LOG_M_MEMORY_START, nullptr);
  EXPECT_EQ(DATA_LOG_M_MEMORY_SIZE, 6291456u);
  EXPECT_EQ(TREND_DLOG.MEM_MB, 6);
  EXPECT_EQ(maxItemsInConfiguration, 24576);
  EXPECT_EQ(pDynamicCfgStart - static_cast<std::uint8_t*>(DATA_LOG_M_MEMORY_START), 137 * 128);
  EXPECT_EQ(computeNumVariables(), 137);
  const int counts[DL_NUM_RATES][DL_NUM_TYPES] = {{52, 8, 39}, {11, 0, 0}, {5, 1, 0}, {4, 0, 8}, {7, 1, 1}};
  for (int r = 0; r < DL_NUM_RATES; ++r)
    for (int t = 0; t < DL_NUM_TYPES; ++t) {
      EXPECT_EQ(dataLogGroups[r][t].staticCount, counts[r][t]) << r << "/" << t;
      EXPECT_EQ(dataLogGroups[r][t].pStatic == nullptr, counts[r][t] == 0) << r << "/" << t;
    }
  const DataLogValueGroup& r10 = dataLogGroups[DL_R10][DL_REAL];
  EXPECT_STREQ(r10.pStatic[0].name, "DATALOG_SLOW.SPEED.A_NAME");
  EXPECT_STREQ(r10.pStatic[0].label, "Speed");
  EXPECT_STREQ(r10.pStatic[12].name, "SPD_CTRL.SPD_PID.PID_OPTI");
  EXPECT_EQ(datalog_value(r10.pStatic[12]), &pid_opti);
  EXPECT_EQ(datalog_value(r10.pStatic[0]), &slow_speed);
  // A name the application lacks reads as zero.
  EXPECT_EQ(datalog_value(r10.pStatic[1]), &datalog_zero_word);
  // The pins of both logs the application has are bound.
  EXPECT_EQ(trend_dlog_pins.COLLECTING, &slow_collecting);
  EXPECT_EQ(trend_dlog_pins.MININTVL, &slow_minintvl);
  EXPECT_NE(trend_dlog_pins.PRINTING, nullptr);
  EXPECT_EQ(fast_dlog_sources[0], reinterpret_cast<const std::uint32_t*>(&slow_speed));
  EXPECT_EQ(fast_dlog_sources[2], reinterpret_cast<const std::uint32_t*>(&datalog_zero_word));
  EXPECT_STREQ(dataLogGroups[DL_R10][DL_BOOL].pStatic[9].label, "Halt/Continue Auto Start Contac");
  EXPECT_STREQ(dataLogGroups[DL_R20][DL_REAL].pStatic[7].name, "CNFG_AI.AI_08.VALUE_OUT");
  EXPECT_STREQ(dataLogGroups[DL_R160][DL_REAL].pStatic[6].label, "K6");
  EXPECT_STREQ(dataLogGroups[DL_R160][DL_BOOL].pStatic[0].label, "Turbine Start");
  // The groups lie back to back.
  EXPECT_EQ(dataLogGroups[DL_R10][DL_INT].pStatic, r10.pStatic + 52);
  EXPECT_EQ(dataLogGroups[DL_R80][DL_REAL].pStatic, dataLogGroups[DL_R40][DL_INT].pStatic + 1);
}

TEST_F(DataLogTest, MemoryTooSmallForTheStaticList) {
  data_log_memory(35071);
  LoadStaticDATA_LOG_M_Configuration();
  EXPECT_EQ(DATA_LOG_M_MEMORY_SIZE, 35071u);
  EXPECT_EQ(maxItemsInConfiguration, 136);
  EXPECT_EQ(events(), Lines{"6 FATAL ERROR: Not Enough RAM available for DataLogM block values"});
  EXPECT_EQ(ApplicationInitedOK, 0);
  EXPECT_EQ(pDynamicCfgStart, nullptr);
  // The group of the 137th row keeps no count.
  EXPECT_EQ(dataLogGroups[DL_R160][DL_INT].staticCount, 1);
  EXPECT_EQ(dataLogGroups[DL_R160][DL_BOOL].staticCount, 0);
  // Nothing is read into a list that has no room.
  config(cfg_file("TEST.R10.REAL x\n"));
  EXPECT_EQ(readDynamicConfiguration(), 0);
  EXPECT_TRUE(host::log_lines().empty());

  reset_datalog();
  storage_clear_events();
  data_log_memory(35072);
  LoadStaticDATA_LOG_M_Configuration();
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(computeNumVariables(), 137);
}

TEST_F(DataLogTest, NoMemoryLeavesTheListEmpty) {
  host::set_mem_partition_size(5242880);
  LoadStaticDATA_LOG_M_Configuration();
  EXPECT_EQ(DATA_LOG_M_MEMORY_START, nullptr);
  EXPECT_EQ(events(), Lines{"3 Not Enough RAM available for DATA_LOG_M block"});
  EXPECT_EQ(host::console_lines(), Lines{"Not Enough RAM available for DATA_LOG_M block."});
  EXPECT_EQ(computeNumVariables(), 0);
}

struct FindingCase {
  const char* what;
  std::string file;
  Lines findings;  // after the "Loaded new configuration" line
  const char* revision;
  int dynamic;  // dynamic values taken
};

class ReaderFindings : public DataLogTest, public ::testing::WithParamInterface<FindingCase> {};

TEST_P(ReaderFindings, AreLoggedAndLatched) {
  const FindingCase& c = GetParam();
  LoadStaticDATA_LOG_M_Configuration();
  config(c.file);
  readDynamicConfiguration();
  Lines expected{"Loaded new configuration 'TREND_DLOG.logConfig'"};
  expected.insert(expected.end(), c.findings.begin(), c.findings.end());
  EXPECT_EQ(findings(), expected);
  EXPECT_STREQ(TREND_DLOG.CFG_REV.c, c.revision);
  EXPECT_EQ(TREND_DLOG.CFG_FAIL, c.findings.empty() ? 0 : 1);
  EXPECT_EQ(events(), c.findings.empty()
                          ? Lines{}
                          : Lines{"3 DATA_LOG_M Configuration error:  See LogFile.txt for details"});
  EXPECT_EQ(computeNumVariables(), 137 + c.dynamic);
}

const std::string kLabel61(61, 'L');
const std::string kLong(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    DataLog, ReaderFindings,
    ::testing::Values(
        FindingCase{"empty file", "", {"Configuration error:  First line of file unexpected ''"}, "", 0},
        FindingCase{"first line only", cfg_file(""), {}, "", 0},
        FindingCase{"trailing blank on the first line",
                    std::string(DATA_LOG_M_FIRST_LINE) + " \nTEST.R10.REAL x\n",
                    {"Configuration error:  First line of file unexpected 'QUILLANE DATA_LOG_M Configuration File '"},
                    "",
                    0},
        FindingCase{"CR LF lines, comments and short lines",
                    std::string(DATA_LOG_M_FIRST_LINE) +
                        "\r\n   //x\r\n   \r\nab\r\n[Revision] Rev A\r\n\tTEST.R10.REAL \t Speed two \r\n",
                    {},
                    "Rev A",
                    1},
        FindingCase{"three letters", cfg_file("abc\nTEST.R10.REAL x\n"),
                    {"Configuration error:  Improper line 'abc'"}, "", 1},
        FindingCase{"second revision", cfg_file("[Revision] one\n[Revision] two\n"),
                    {"Configuration error:  Duplicate revision string ignored ('two')"}, "one", 0},
        FindingCase{"revision cut to its slot", cfg_file("[Revision] " + std::string(50, 'r') + "\n"), {},
                    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", 0},
        FindingCase{"label of 61 characters", cfg_file("TEST.R10.REAL " + kLabel61 + "\n"),
                    {"Configuration error:  String truncated to '" + kLabel61.substr(0, 60) + "'"}, "", 1},
        FindingCase{"text and timer values",
                    cfg_file("TEST.TEXT.C t\nTEST.TIMER.T t\n"),
                    {"Configuration error:  Unsupported value type for 'TEST.TEXT.C'",
                     "Configuration error:  Unsupported value type for 'TEST.TIMER.T'"},
                    "",
                    0},
        FindingCase{"unknown rate group", cfg_file("TEST.ODD.RATE o\n"),
                    {"Configuration error:  Unsupported rate group for 'TEST.ODD.RATE'"}, "", 0},
        FindingCase{"name not found", cfg_file("NO.SUCH.PIN n\n"),
                    {"Configuration error:  Could not find 'NO.SUCH.PIN'"}, "", 0},
        FindingCase{"static duplicate", cfg_file("SPD_CTRL.SPD_PID.PID_OPTI again\n"),
                    {"Configuration error:  Duplicate definition (static/dynamic) for 'SPD_CTRL.SPD_PID.PID_OPTI'"},
                    "",
                    1},
        FindingCase{"dynamic duplicate", cfg_file("TEST.R10.REAL a\nTEST.R10.REAL b\n"),
                    {"Configuration error:  Duplicate definition (dynamic/dynamic) for 'TEST.R10.REAL'"}, "", 2},
        FindingCase{"over-long line", cfg_file(kLong + "\nTEST.R10.REAL x\n"),
                    // The message is cut to its 256-byte buffer, line feed kept.
                    {"Configuration error:  Improper line '" + kLong.substr(0, 197)}, "", 1},
        FindingCase{"file text is data, not a format", cfg_file("%s%n%x.A b\n"),
                    {"Configuration error:  Could not find '%s%n%x.A'"}, "", 0},
        FindingCase{"too many errors",
                    cfg_file("a1x\na2x\na3x\na4x\na5x\na6x\na7x\nTEST.R10.REAL x\n"),
                    {"Configuration error:  Improper line 'a1x'", "Configuration error:  Improper line 'a2x'",
                     "Configuration error:  Improper line 'a3x'", "Configuration error:  Improper line 'a4x'",
                     "Configuration error:  Improper line 'a5x'",
                     "Max error count reached.  Further errors from this file will not be logged..."},
                    "",
                    1}),
    [](const ::testing::TestParamInfo<FindingCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(DataLogTest, EntriesAreGroupedAndLabelledAsWritten) {
  LoadStaticDATA_LOG_M_Configuration();
  config(cfg_file("TEST.R160.REAL slow one\nTEST.R10.BOOL  flag \nTEST.R10.REAL fast\nTEST.TUNE.INT tune\n"
                  "SPD_CTRL.SPD_PID.PID_OPTI pid\n"));
  readDynamicConfiguration();
  EXPECT_EQ(group_names(DL_R10, DL_REAL, true), (Lines{"TEST.R10.REAL", "SPD_CTRL.SPD_PID.PID_OPTI"}));
  EXPECT_EQ(group_names(DL_R10, DL_BOOL, true), Lines{"TEST.R10.BOOL"});
  EXPECT_EQ(group_names(DL_R160, DL_REAL, true), Lines{"TEST.R160.REAL"});
  // A value without a rate group is sampled with the 160 ms group.
  EXPECT_EQ(group_names(DL_R160, DL_INT, true), Lines{"TEST.TUNE.INT"});
  // Records in group order: 10 ms reals, 10 ms booleans, 160 ms reals, 160 ms integers.
  const LogConfigRecord* first = reinterpret_cast<const LogConfigRecord*>(pDynamicCfgStart);
  EXPECT_EQ(dataLogGroups[DL_R10][DL_REAL].pDynamic, first);
  EXPECT_EQ(dataLogGroups[DL_R10][DL_BOOL].pDynamic, first + 2);
  EXPECT_EQ(dataLogGroups[DL_R160][DL_REAL].pDynamic, first + 3);
  EXPECT_EQ(dataLogGroups[DL_R160][DL_INT].pDynamic, first + 4);
  EXPECT_EQ(pDynamicCfgEnd, pDynamicCfgStart + 5 * 128);
  EXPECT_STREQ(first[0].label, "fast");
  EXPECT_STREQ(dataLogGroups[DL_R10][DL_BOOL].pDynamic[0].label, "flag ");
  EXPECT_STREQ(dataLogGroups[DL_R160][DL_REAL].pDynamic[0].label, "slow one");
  EXPECT_EQ(datalog_value(first[0]), &r10_real);
  EXPECT_EQ(datalog_value(dataLogGroups[DL_R160][DL_INT].pDynamic[0]), &tune_int);
}

TEST_F(DataLogTest, ReloadFollowsTheFileTime) {
  LoadStaticDATA_LOG_M_Configuration();
  config(cfg_file("[Revision] A\nabc\nTEST.R10.REAL x\n"), 1000);
  readDynamicConfiguration();
  ASSERT_EQ(findings().size(), 2u);
  ASSERT_EQ(events().size(), 1u);

  // Unchanged: nothing logged, the loaded configuration and its latch stay.
  readDynamicConfiguration();
  EXPECT_EQ(findings().size(), 2u);
  EXPECT_EQ(TREND_DLOG.CFG_FAIL, 1);
  EXPECT_STREQ(TREND_DLOG.CFG_REV.c, "A");
  EXPECT_EQ(computeNumVariables(), 138);

  // Touched: loaded again, the latch re-armed.
  config(cfg_file("[Revision] B\nTEST.R10.REAL x\nTEST.R40.INT i\n"), 2000);
  readDynamicConfiguration();
  EXPECT_EQ(findings().back(), "Loaded new configuration 'TREND_DLOG.logConfig'");
  EXPECT_EQ(TREND_DLOG.CFG_FAIL, 0);
  EXPECT_STREQ(TREND_DLOG.CFG_REV.c, "B");
  EXPECT_EQ(computeNumVariables(), 139);

  // Removed: the dynamic values are dropped.
  std::filesystem::remove(app(DATA_LOG_M_CONFIG_FILE));
  readDynamicConfiguration();
  EXPECT_STREQ(TREND_DLOG.CFG_REV.c, "<static configuration only>");
  EXPECT_EQ(computeNumVariables(), 137);
  EXPECT_EQ(findings().size(), 3u);
}

TEST_F(DataLogTest, ANewMemoryLoadsTheFileAgain) {
  LoadStaticDATA_LOG_M_Configuration();
  config(cfg_file("TEST.R10.REAL x\n"));
  readDynamicConfiguration();
  ASSERT_EQ(computeNumVariables(), 138);
  // A restart returns the memory and takes a new one: the unchanged file is
  // loaded into it.
  ZTOS_FreeMem(DATA_LOG_M_MEMORY_START, DATA_LOG_M_MEMORY_SIZE);
  LoadStaticDATA_LOG_M_Configuration();
  readDynamicConfiguration();
  EXPECT_EQ(computeNumVariables(), 138);
}

TEST_F(DataLogTest, RequestListAndDynamicRecordsAreBounded) {
  // 40,000 bytes: request records from 20,000 while 332 bytes remain after
  // each (151 of them); dynamic records from 17,536 up to the request list
  // (19 of them).
  data_log_memory(40000);
  LoadStaticDATA_LOG_M_Configuration();
  std::string body;
  for (int i = 0; i < 160; ++i) body += "MANY.V.R_" + std::to_string(1000 + (i % kMany)) + " v\n";
  config(cfg_file(body));
  readDynamicConfiguration();
  const Lines f = findings();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[1], "Configuration error:  Configuration overflow truncated at ('MANY.V.R_1150')");
  EXPECT_EQ(pToAddCfgEnd - pToAddCfgStart, 151 * 132);
  EXPECT_EQ(f[2], "Configuration error:  Configuration overflow truncated at ('MANY.V.R_1019')");
  EXPECT_EQ(dataLogGroups[DL_R20][DL_REAL].dynamicCount, 19);
  EXPECT_LE(pDynamicCfgEnd, pToAddCfgStart);
  EXPECT_EQ(datalog_value(dataLogGroups[DL_R20][DL_REAL].pDynamic[18]), &many[18]);
}

}  // namespace

// The speed, idle and start checks on the configuration bench: each case
// changes a valid configuration and lists exactly the entries of the
// configuration-error list it raises (equal values error or not as the checks
// define them), then the start-sequence flags the checks hand on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/application/config/config.h"

namespace {

using namespace cfg4;
using Writes = std::vector<std::pair<std::string, double>>;

TEST(Cfg4Checks, TheValidConfigurationRaisesNoEntry) {
  Cfg4Bench b;
  b.power_up_valid();
  EXPECT_EQ(b.errors(), std::vector<int>{});
  EXPECT_EQ(b.get("CNFG_CHECK.OTHR_STRT.OR"), 1);
  EXPECT_EQ(b.get("CNFG_START.IDLE_2_3.AND"), 1);
}

TEST(Cfg4Checks, EachChangeRaisesExactlyItsEntries) {
  const std::string spd1 = "CNFG_SPEED.SPD1_", spd2 = "CNFG_SPEED.SPD2_";
  const struct {
    const char* what;
    Writes writes;
    std::vector<int> entries;
  } cases[] = {
      {"idle 1 at a band's minimum is inside it", {{BAND1_MIN, 1000}, {BAND1_MAX, 1200}}, {76, 90}},
      {"idle 2 at a band's maximum is inside it", {{BAND1_MIN, 1300}, {BAND1_MAX, 1500}}, {77}},
      {"a band of equal limits", {{BAND1_MIN, 1}, {BAND1_MAX, 1}}, {90, 92}},
      {"minimum governor at idle 1", {{MIN_GOV, 1000}}, {80, 81, 82, 91}},
      {"idle 1 equal to idle 2", {{IDLE_2, 1000}}, {83}},
      {"governor limits equal", {{MAX_GOV, 3000}}, {93, 95, 107}},
      {"rated speeds at the governor limits", {{RATED, 3800}, {AUTO_RATED, 3000}}, {}},
      {"maximum governor at the test limit", {{OST_LIMIT, 3800}}, {96, 97}},
      {"overspeed trip at the test limit", {{OSPD_TRIP, 4200}}, {97}},
      {"slow rate at the band rate before the first start",
       {{cfg4_setpt(6), 5}, {"START.NOT_STRTD.NOT", 1}},
       {88}},
      {"a band without an idle sequence", {{AUTO_SEQ, 0}}, {89}},
      // The rated speed selected by SPDC reads 0 here (its sheet is a stub).
      {"idle/rated sequence with idle 2", {{cfg4_start_b(5), 1}}, {94, 129}},
      {"rates all equal", {{IDLE2_COLD, 8}, {IDLE2_HOT, 8}, {IDLE2_WARM, 8}, {USE_WARM, 1}}, {}},
      {"hot rate below cold", {{IDLE2_COLD, 8}}, {85}},
      {"warm rate above hot, warm starts used", {{IDLE2_WARM, 8}, {USE_WARM, 1}}, {85}},
      {"warm rate above hot, no warm starts", {{IDLE2_WARM, 8}}, {}},
      {"warm rate below cold", {{IDLE2_WARM, 3}, {USE_WARM, 1}}, {}},
      {"hours equal", {{HOT_HOURS, 5}, {COLD_HOURS, 5}}, {}},
      {"hot-start hours above cold", {{HOT_HOURS, 5}, {COLD_HOURS, 2}}, {106}},
      {"hot reset level at the minimum governor", {{HOT_RST, 3000}}, {}},
      {"hot reset level below the governor range", {{HOT_RST, 2000}}, {107}},
      {"120 teeth at 17500 rpm give 35000 Hz",
       {{spd1 + "TEETH.IN", 120}, {spd1 + "MAXSPD.IN", 17500}, {spd1 + "LOW_SP.IN", 400}},
       {99}},
      {"120 teeth at 17499 rpm", {{spd1 + "TEETH.IN", 120}, {spd1 + "MAXSPD.IN", 17499}, {spd1 + "LOW_SP.IN", 400}}, {}},
      // 1000 rpm x 0.02 x 1.02: the failed-speed level must exceed 20.4 rpm.
      {"failed-speed level at the floor", {{spd1 + "MAXSPD.IN", 1000}, {spd1 + "LOW_SP.IN", 20.4}}, {98, 101}},
      {"failed-speed level above the floor", {{spd1 + "MAXSPD.IN", 1000}, {spd1 + "LOW_SP.IN", 20.5}}, {98}},
      {"probe 2 unused, its settings wrong",
       {{spd2 + "MAXSPD.IN", 4000}, {spd2 + "TEETH.IN", 300}, {spd2 + "GEAR.IN", 100}, {spd2 + "LOW_SP.IN", 50}},
       {}},
      {"probe 2 used, its range wrong",
       {{"CNFG_SPEED.SPD2_USED.IN", 1}, {spd2 + "MAXSPD.IN", 4000}, {spd2 + "TEETH.IN", 300}, {spd2 + "GEAR.IN", 100},
        {spd2 + "LOW_SP.IN", 50}},
       {98, 100, 102}},
      {"probe 2 used, failing above the minimum governor",
       {{"CNFG_SPEED.SPD2_USED.IN", 1}, {spd2 + "MAXSPD.IN", 5000}, {spd2 + "LOW_SP.IN", 3000}},
       {79}},
      {"turbine temperatures without an input", {{cfg4_start_b(10), 1}}, {108}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Cfg4Bench b;
    b.power_up_valid();
    b.configure(c.writes);
    EXPECT_EQ(b.errors(), c.entries);
  }
}

// A turbine-temperature or start-temperature mode needs its analog inputs;
// the second input only with its own option.
TEST(Cfg4Checks, TemperatureInputsFollowTheStartMode) {
  Cfg4Bench b;
  b.power_up_valid();
  b.configure({{cfg4_start_b(14), 1}, {cfg4_start_b(15), 1}});  // start temperatures 1 and 2, automatic sequence
  EXPECT_EQ(b.get("CNFG_CHECK_TEMP.TEMP1_CFG.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK_TEMP.TEMP2_CFG.B_NAME"), 1);
  b.set("AI_MUX.START_TEMP_1_USED.B_NAME", 1);
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("CNFG_CHECK_TEMP.TEMP1_CFG.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CHECK_TEMP.TEMP_CFG.OR"), 1);
  b.set("AI_MUX.START_TEMP_2_USED.B_NAME", 1);
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("CNFG_CHECK_TEMP.TEMP_CFG.OR"), 0);
  // Without an automatic sequence the start temperatures are not needed.
  b.set("AI_MUX.START_TEMP_1_USED.B_NAME", 0);
  b.configure({{AUTO_SEQ, 0}});
  EXPECT_EQ(b.get("CNFG_CHECK_TEMP.TEMP_CFG.OR"), 0);
}

// Switching a check off with its tunable.
TEST(Cfg4Checks, AnEnableTunableSwitchesItsCheckOff) {
  Cfg4Bench b;
  b.power_up_valid();
  b.configure({{MIN_GOV, 1000}});
  ASSERT_EQ(b.get("CNFG_CHECK_SPEED.IDL_ERROR.AND"), 1);
  b.set("CNFG_CHECK_SPEED.IDL_ERROR.IN_3", 0);
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("CNFG_CHECK_SPEED.IDL_ERROR.AND"), 0);
}

// The sequence flags handed to the start and speed sheets.
TEST(Cfg4Checks, StartSequenceFlags) {
  Cfg4Bench b;
  b.power_up_valid();
  EXPECT_EQ(b.get("CNFG_START.IDLE_2_ASEQ.AND"), 1);
  EXPECT_EQ(b.get("CNFG_START.USE_HOTCOLD.OR"), 1);  // automatic sequence
  EXPECT_EQ(b.get("CNFG_CHECK.USE_A_CRIT.OR"), 1);
  EXPECT_EQ(b.get("CONF_VAL_2.NO_MPU2.NOT"), 1);
  b.configure({{USE_IDLE_2, 0}, {"CNFG_SPEED.SPD2_USED.IN", 1}});
  // Idle 3 counts only with idle 2.
  EXPECT_EQ(b.get("CNFG_START.IDLE_2_ASEQ.AND"), 0);
  EXPECT_EQ(b.get("CNFG_START.IDLE_2_3.AND"), 0);
  EXPECT_EQ(b.get("CONF_VAL_2.NO_MPU2.NOT"), 0);
  EXPECT_EQ(b.get("CNFG_CHECK.USED_IDL23.OR"), 1);
}

}  // namespace

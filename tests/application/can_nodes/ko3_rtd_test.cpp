// The two-level analog alarm block on the bench: hysteresis on both sides and
// inverted, the delay counted in passes of each rate group, the speed
// threshold, the inhibits and the reset, level 2 routed to alarm or trip, the
// setpoint limit, and the RTD limit converted to the shown unit.
//
// The two-level analog alarms and the RTD node in the whole linked
// application: the 29 alarm instances and where each piece runs, the RTD
// channels' cuts over their task functions, the service facts of the
// settings, and the exact stubs these sheets still read.
//
// The RTD node on the bench: channel-word decoding, substitutes while the node
// is lost, the filter, the range latches and their reset, the unit switch, the
// sensor set-up words, and the channel block's function, texts and Modbus
// multiplier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "application/analog_in/rtd_channel.h"
#include "application/links/mod_link1.h"
#include "blocks/rtd_node.h"
#include "support/link_checks.h"
#include "tests/application/can_nodes/can_nodes.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80;

// The exhaust-pressure instance, level 1 in use, turbine running, healthy
// value, range top 1000, no delay.
struct ExhAlarm : ::testing::Test {
  Ai3Bench b;
  const std::string e = "AI_EVENT.EXH_PRESS.";
  void SetUp() override {
    b.set("MPU.TURB_SPD.A_NAME", 3000);
    b.set("AI_MUX.AI_MAX.OUT_18", 1000);
    b.set(e + "USE_SP1.IN", 1);
    b.set(e + "ALM_DLY.IN", 0);
  }
  void value(double v) {
    b.set("AI_MUX.AI_MUX.OUT_18", v);
    b.run(R40);
  }
};

TEST_F(ExhAlarm, HysteresisSignAndInversion) {
  struct Case {
    double hyster;
    bool invert;
    std::vector<std::pair<double, int>> steps;  // value, comparison after the pass
  };
  const Case cases[] = {
      {-3, false, {{59.9, 0}, {60, 1}, {57, 1}, {56.9, 0}, {59.9, 0}}},
      {3, false, {{62.9, 0}, {63, 1}, {60, 1}, {59.9, 0}}},
      {-3, true, {{60.1, 0}, {60, 1}, {63, 1}, {63.1, 0}}},
      {3, true, {{57.1, 0}, {57, 1}, {60, 1}, {60.1, 0}}},
  };
  for (const Case& c : cases) {
    ExhAlarm::SetUp();
    b.set(e + "HYSTER.IN", c.hyster);
    b.set(e + "INVERT_LVL1.IN", c.invert);
    for (const auto& [v, want] : c.steps) {
      value(v);
      EXPECT_EQ(b.get(e + "ALM_LVL1.A_COMPARE"), want) << c.hyster << (c.invert ? " inverted at " : " at ") << v;
    }
    // Back to a quiet state for the next case.
    value(c.invert ? 1000 : -1000);
    b.set("RESET.RESET.B_NAME", 1);
    value(c.invert ? 1000 : -1000);
    b.set("RESET.RESET.B_NAME", 0);
  }
}

TEST_F(ExhAlarm, LatchHoldsUntilAResetFindsTheConditionGone) {
  value(60);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1) << "no delay: the first pass at the setpoint";
  b.set("RESET.RESET.B_NAME", 1);
  value(61);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1) << "a reset while the condition holds";
  value(10);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  b.set("RESET.RESET.B_NAME", 0);
  // Taken out of use, or faulted, while latched: held until the reset.
  value(61);
  b.set(e + "USE_SP1.IN", 0);
  value(61);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
  EXPECT_EQ(b.get(e + "OVRD1.NAND"), 1);
  b.set("RESET.RESET.B_NAME", 1);
  value(61);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0) << "inhibited, so the reset clears it";
  b.set("RESET.RESET.B_NAME", 0);
  b.set(e + "USE_SP1.IN", 1);
  b.set("AI_MUX.AI_FLTS.OUT_18", 1);
  value(100);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0) << "a faulted value raises nothing";
}

TEST_F(ExhAlarm, DefaultsNeverRaiseAnything) {
  b.set(e + "USE_SP1.IN", 0);
  for (double v : {0.0, 100.0, 1e6, -1e6}) {
    value(v);
    for (const char* out : {"ALM_LVL1_OUT", "ALM_LVL2_OUT", "TRIP_LVL2_OUT"}) EXPECT_EQ(b.get(e + out), 0) << out;
  }
}

TEST_F(ExhAlarm, SpeedThresholdWithHysteresis) {
  const std::pair<double, int> steps[] = {{0, 0}, {109.9, 0}, {110, 1}, {100, 1}, {99.9, 0}, {105, 0}};
  for (const auto& [rpm, want] : steps) {
    b.set("MPU.TURB_SPD.A_NAME", rpm);
    value(0);
    EXPECT_EQ(b.get(e + "SPDENA.A_COMPARE"), want) << rpm;
  }
  // -1 rpm with hysteresis -10: allowed at standstill (a speed below 2 counts as 2).
  b.set(e + "SPEED_ENA.IN", -1);
  b.set(e + "SPDENA.HYSTER", -10);
  b.set("MPU.TURB_SPD.A_NAME", -50);
  value(0);
  EXPECT_EQ(b.get(e + "DIS_AT_ZERO.A_MAX"), 2);
  EXPECT_EQ(b.get(e + "SPDENA.A_COMPARE"), 1);
}

TEST_F(ExhAlarm, Level2RoutedToAlarmOrTripWithoutTouchingTheLatch) {
  b.set(e + "USE_SP2.IN", 1);
  b.set(e + "TRIP_SP2.IN", 1);
  value(75);
  b.run(R40);  // the trip copy runs later in the pass, after the alarm latches
  EXPECT_EQ(b.get(e + "TRIP_LVL2_OUT"), 1);
  EXPECT_EQ(b.get(e + "ALM_LVL2_OUT"), 0);
  value(0);
  b.set(e + "TRIP_SP2.IN", 0);
  value(0);
  EXPECT_EQ(b.get(e + "TRIP_LVL2_OUT"), 0);
  EXPECT_EQ(b.get(e + "ALM_LVL2_OUT"), 1) << "the latched state moves to the alarm output";
}

TEST_F(ExhAlarm, SetpointsLimitedToTheRangeTop) {
  b.set("AI_MUX.AI_MAX.OUT_18", 100);
  b.set(e + "ALM_SP1.IN", 120);
  value(99.9);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 100);
  EXPECT_EQ(b.get(e + "ALM_SP2_OUT"), 70);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  value(100);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
}

// Delay 2 s: the latch sets on the 52nd pass at 40 ms, the 102nd at 20 ms and
// the 26th at 80 ms (single-precision sums of the period stay just below 2).
TEST(AlarmDelay, CountsWholePassesOfTheGroup) {
  struct Case {
    const char* instance;
    RateGroup group;
    int passes;
  };
  const Case cases[] = {
      {"AI_EVENT.PV1", R40, 52}, {"KO1_AIO.AI_1_EVENT", R20, 102}, {"KO3_RTD.RTD_1_EVENT", R80, 26}};
  for (const Case& c : cases) {
    Ai3Bench b;
    const std::string e = std::string(c.instance) + ".";
    b.set("MPU.TURB_SPD.A_NAME", 3000);
    b.set(e + "USE_SP1.IN", 1);
    // Below any value the watched channels give on the bench.
    b.set(e + "ALM_SP1.IN", -90000);
    int passes = 0;
    while (b.get(e + "ALM_LVL1_OUT") == 0 && passes < 200) {
      b.run(c.group);
      ++passes;
    }
    EXPECT_EQ(passes, c.passes) << c.instance;
  }
}

// PV1 watching a function no channel serves: value 0, range top 0, both
// setpoints limited to 0; with the default hysteresis both comparisons are on.
TEST(AlarmUnservedFunction, LatchesAfterTheDelay) {
  Ai3Bench b;
  const std::string e = "AI_EVENT.PV1.";
  b.set("AI_EVENT.PV1_SEL.IN", 20);  // its slot is a stub reading 0
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.set(e + "USE_SP1.IN", 1);
  b.set(e + "USE_SP2.IN", 1);
  b.run(R40, 51);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 0);
  EXPECT_EQ(b.get(e + "ALM_SP2_OUT"), 0);
  EXPECT_EQ(b.get(e + "ALM_LVL1.A_COMPARE"), 1);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  b.run(R40);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
  EXPECT_EQ(b.get(e + "ALM_LVL2_OUT"), 1);
}

// An RTD shown in degrees Fahrenheit, range top 200 C: the limit is 392 F, so
// a 300 F setpoint stays 300 F and the alarm comes at 300 F.
TEST(RtdAlarmLimit, ConvertedToTheShownUnit) {
  Ai3Bench b;
  const std::string e = "KO3_RTD.RTD_2_EVENT.";
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 1);
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1);
  b.set("KO3_RTD.CNFG_RTD_2.RANGE_HI.IN", 200);
  b.set(e + "USE_SP1.IN", 1);
  b.set(e + "ALM_DLY.IN", 0);
  b.set(e + "ALM_SP1.IN", 300);
  b.set(e + "ALM_SP2.IN", 500);
  // 148.875 C = 299.975 F, then 149 C = 300.2 F.
  b.set("KO3_RTD.RTD_2.RAW_IN", 148.875 * 16);
  b.set("KO3_RTD.CNFG_RTD_2.CH_FILTR.IN", 0);
  b.run(R80, 40);
  EXPECT_FLOAT_EQ(b.get(e + "RANGE_TOP.A_SW"), 392);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 300);
  EXPECT_EQ(b.get(e + "ALM_SP2_OUT"), 392);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  b.set("KO3_RTD.RTD_2.RAW_IN", 149 * 16);
  b.run(R80, 40);
  EXPECT_GE(b.get("KO3_RTD.RTD2.A_SW"), 300) << b.get("KO3_RTD.RTD_2.KO_RTD") << " " << b.get("KO3_RTD.CNFG_RTD_2.TEMP_F.A_NAME") << " " << b.get("KO3_RTD.RTD_2.RAW_IN");
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
  // Shown in Celsius the limit is the range top itself.
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 0);
  b.run(R80);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 200);
}

}  // namespace

namespace {

class Ai3WholeApp : public test_support::WholeAppLinkOnce {
 protected:
  static std::string fn(const std::string& step) { return at_->count(step) ? at_->at(step).first : "nowhere"; }
  // Steps run in this order, each right after the one before, in one task function.
  static void consecutive(const std::vector<std::string>& steps) {
    for (std::size_t i = 1; i < steps.size(); ++i) {
      ASSERT_TRUE(at_->count(steps[i - 1]) && at_->count(steps[i])) << steps[i - 1] << " / " << steps[i];
      EXPECT_EQ(at_->at(steps[i]).first, at_->at(steps[i - 1]).first) << steps[i];
      EXPECT_EQ(at_->at(steps[i]).second, at_->at(steps[i - 1]).second + 1) << steps[i];
    }
  }
  static void before(const std::string& a, const std::string& b) {
    ASSERT_TRUE(at_->count(a) && at_->count(b)) << a << " / " << b;
    EXPECT_EQ(at_->at(a).first, at_->at(b).first) << a << " / " << b;
    EXPECT_LT(at_->at(a).second, at_->at(b).second) << a << " before " << b;
  }
  static const PinDecl* pin(const std::string& path, const std::string& block_pin) {
    const std::string block = block_pin.substr(0, block_pin.find('.'));
    const std::string name = block_pin.substr(block_pin.find('.') + 1);
    for (const auto& c : loaded_app()->decl->categories())
      if (c->path() == path)
        for (const auto& b : c->blocks())
          if (b->name == block)
            for (const PinDecl& p : b->pins)
              if (name == p.name) return &p;
    ADD_FAILURE() << path << "." << block_pin;
    return nullptr;
  }
};

std::vector<std::string> alarm_instances() {
  std::vector<std::string> v = {"AI_EVENT.EXH_PRESS", "AI_EVENT.INLET_PRESS", "AI_EVENT.PV1", "AI_EVENT.PV2",
                                "AI_EVENT.PV3"};
  for (int node = 1; node <= 2; ++node)
    for (int n = 1; n <= 8; ++n)
      v.push_back("KO" + std::to_string(node) + "_AIO.AI_" + std::to_string(n) + "_EVENT");
  for (int n = 1; n <= 8; ++n) v.push_back("KO3_RTD.RTD_" + std::to_string(n) + "_EVENT");
  return v;
}

TEST_F(Ai3WholeApp, TwentyNineAlarmInstancesInTheirGroups) {
  ASSERT_TRUE(report_->ok());
  for (const std::string& e : report_->errors) ADD_FAILURE() << e;
  const std::vector<std::string> all = alarm_instances();
  ASSERT_EQ(all.size(), 29u);
  for (const std::string& inst : all) {
    const std::string group = inst.rfind("AI_EVENT", 0) == 0 ? "_R40_" : inst.rfind("KO3", 0) == 0 ? "_R80_" : "_R20_";
    for (const char* block : {"PV_VAL", "SPDENA", "ALM_LVL1", "LVL1_ALM", "ALARM_LVL1", "LVL2_ALM", "B_SW_REV",
                              "ALARM_LVL2", "TRIP_LVL2", "MSG"})
      EXPECT_EQ(fn(inst + "." + block).rfind(group, 0), 0u) << inst << "." << block << " runs in " << fn(inst + "." + block);
    for (const char* out : {"ALM_LVL1_OUT", "ALM_LVL2_OUT", "TRIP_LVL2_OUT", "ALM_SP1_OUT", "ALM_SP2_OUT",
                            "MSG_EVENT1", "MSG_EVENT2", "USE_SP1_IN", "SPDENA_HYSTER", "MSG_EVENT2_IN"})
    {
      CellRef cell{};
      EXPECT_TRUE(find_cell(inst + "." + out, cell)) << inst << "." << out;
    }
  }
}

TEST_F(Ai3WholeApp, AnalogEventPlacement) {
  // Exhaust and inlet pressure in _R40_TASK_4, PV1 and PV2 in 5, up to their
  // alarm outputs; trip copies and texts in 20; PV3 whole at the start of 6.
  for (const char* inst : {"EXH_PRESS", "INLET_PRESS", "PV1", "PV2"}) {
    const std::string e = std::string("AI_EVENT.") + inst + ".";
    const std::string task = std::string(inst).rfind("PV", 0) == 0 ? "_R40_TASK_5" : "_R40_TASK_4";
    EXPECT_EQ(fn(e + "PV_VAL"), task);
    EXPECT_EQ(fn(e + "ALARM_LVL2"), task);
    consecutive({e + "MSG", e + "TRIP_LVL2"});
    EXPECT_EQ(fn(e + "TRIP_LVL2"), "_R40_TASK_20");
  }
  EXPECT_EQ(at_->at("AI_EVENT.PV3.PV_VAL").first, "_R40_TASK_6");
  consecutive({"AI_EVENT.PV3.ALARM_LVL2", "AI_EVENT.PV3.MSG", "AI_EVENT.PV3.TRIP_LVL2"});
  before("AI_EVENT.PV3_SEL", "AI_EVENT.PV3_VAL");
  EXPECT_EQ(fn("AI_EVENT.PV3_VAL"), "_R40_TASK_1");
  // Each node channel's alarm right after its value.
  for (int node = 1; node <= 2; ++node)
    for (int n = 1; n <= 8; ++n) {
      const std::string ch = std::to_string(n), sheet = "KO" + std::to_string(node) + "_AIO.";
      consecutive({sheet + "CNFG_AI_" + ch + ".DERIV", sheet + "AI_" + ch + "_EVENT.PV_VAL"});
    }
}

TEST_F(Ai3WholeApp, RtdChannelsOverTheirTaskFunctions) {
  // Settings, node block, temperatures, unit switch, channel by channel; the
  // task function changes inside channels 2 and 6.
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n), c = "KO3_RTD.CNFG_RTD_" + k + ".";
    consecutive({c + "TEMP_F", "KO3_RTD.RTD" + k});
    const std::string settings = n <= 2 ? "_R80_TASK_32" : n <= 6 ? "_R80_TASK_33" : "_R80_TASK_34";
    const std::string temps = n <= 1 ? "_R80_TASK_32" : n <= 5 ? "_R80_TASK_33" : "_R80_TASK_34";
    EXPECT_EQ(fn(c + "CURVE_C"), settings) << n;
    EXPECT_EQ(fn(c + "TEMP_IN"), temps) << n;

  }
  before("ISOL_CNTRL.RMP_FBCK", "KO3_RTD.CNFG_RTD_1.CURVE_C");
  // Function and fault, then the channel's alarm block, which reads it;
  // channel 8's alarm block fills _R80_TASK_42.
  const char* fn_task[8] = {"36", "36", "37", "38", "39", "40", "41", "41"};
  const char* alarm_task[8] = {"36", "36", "37", "38", "39", "40", "41", "42"};
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    if (n < 8) consecutive({"KO3_RTD.CNFG_RTD_" + k + ".CHNL_FLT", "KO3_RTD.RTD_" + k + "_EVENT.RANGE_F"});
    EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_" + k + ".FUN_NUM"), std::string("_R80_TASK_") + fn_task[n - 1]);
    EXPECT_EQ(fn("KO3_RTD.RTD_" + k + "_EVENT.LVL2_ALM"), std::string("_R80_TASK_") + alarm_task[n - 1]);
  }
  EXPECT_EQ(fn("KO3_RTD.RTD_8_EVENT.RANGE_F"), "_R80_TASK_42");
  // Level-1 stages of channels 6 (from its latch), 7 and 8 with the lists.
  EXPECT_EQ(fn("KO3_RTD.RTD_6_EVENT.OVRD1"), "_R80_TASK_40");
  consecutive({"KO3_RTD.RTD_6_EVENT.LVL1_ALM", "KO3_RTD.RTD_6_EVENT.ALARM_LVL1", "KO3_RTD.RTD_6_EVENT.ALARM_LVL2",
               "KO3_RTD.RTD_7_EVENT.INVERT_LVL1"});
  consecutive({"KO3_RTD.RTD_8_EVENT.ALARM_LVL1", "KO3_RTD.RTD_8_EVENT.ALARM_LVL2"});
  EXPECT_EQ(fn("KO3_RTD.RTD_6_EVENT.LVL1_ALM"), "_R80_TASK_43");
  before("KO3_RTD.RTD_8_EVENT.ALARM_LVL2", "LOAD_SHARE.LS_PLS");
  // Texts and Modbus values.
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_4.S_DEG_SW"), "_R80_TASK_50");
  consecutive({"KO3_RTD.CNFG_RTD_4.ENG_UNIT", "KO3_RTD.CNFG_RTD_4.FUN_STRG"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_4.ENG_UNIT"), "_R80_TASK_51");
  consecutive({"KO3_RTD.CNFG_RTD_4.USAGE", "KO3_RTD.CNFG_RTD_5.CH_DISAB"});
  consecutive({"KO3_RTD.CNFG_RTD_7.USAGE", "KO3_RTD.CNFG_RTD_8.CH_DISAB"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_8.QT_DECIMALS"), "_R80_TASK_51");
  consecutive({"KO3_RTD.CNFG_RTD_8.TAG", "KO3_RTD.CNFG_RTD_8.USAGE"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_8.TAG"), "_R80_TASK_52");
  consecutive({"KO3_RTD.CNFG_RTD_1.USAGE", "KO3_RTD.CNFG_RTD_2.CH_DISAB"});
  consecutive({"KO3_RTD.CNFG_RTD_2.USAGE", "KO3_RTD.CNFG_RTD_3.CH_DISAB"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_1.CH_DISAB"), "_R80_TASK_55");
  consecutive({"KO3_RTD.RTD_8_EVENT.MSG", "IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC"});
  // The set-up words ahead of node 3's status block, with only network B's
  // supervision between them.
  before("KO3_RTD.RTD_SETUP", "CNFG_CAN2.KO_NODE3_RTD_8C");
}

TEST_F(Ai3WholeApp, SettingsWithTheirServiceFacts) {
  struct Setting {
    const char* path;
    const char* pin;
    double init, min, max;
    int level;
    const char* item;
  };
  const Setting settings[] = {
      {"AI_EVENT.EXH_PRESS", "USE_SP1.IN", 0, 0, 0, 2, "QT_USE_SP1"},
      {"AI_EVENT.PV3", "TRIP_SP2.IN", 0, 0, 0, 2, "QT_TRIP_SP2"},
      {"KO2_AIO.AI_8_EVENT", "ALM_SP1.IN", 60, -90000, 90000, 2, "QT_ALM_SP1"},
      {"KO3_RTD.RTD_8_EVENT", "ALM_SP2.IN", 70, -90000, 90000, 2, "QT_ALM_SP2"},
      {"AI_EVENT.INLET_PRESS", "HYSTER.IN", -3, -100, 100, 2, "QT_HYSTER"},
      {"KO1_AIO.AI_1_EVENT", "ALM_DLY.IN", 2, 0, 300, 2, "QT_ALM_DLY"},
      {"AI_EVENT.PV1", "SPEED_ENA.IN", 100, -1, 10000, 2, "QT_SPEED_ENA"},
      {"KO3_RTD.RTD_1_EVENT", "SPDENA.HYSTER", 10, -100, 100, 2, "QT_SPDENA_HYSTER"},
      {"KO3_RTD.CNFG_RTD_1", "FUNCT.IN", 1, 1, 20, 3, "QT_RTD_FUNCT"},
      {"KO3_RTD.CNFG_RTD_2", "FUN_NUM.TUNE", 1, 1, 20, 0, ""},
      {"KO3_RTD.CNFG_RTD_3", "CURVE_C.IN", 1, 1, 2, 0, "QT_CURVE"},
      {"KO3_RTD.CNFG_RTD_4", "GAIN.IN", 1, 0.8, 1.2, 2, "QT_RTD_GAIN"},
      {"KO3_RTD.CNFG_RTD_5", "RANGE_HI.IN", 1500, -10000, 10000, 3, "QT_RTD_HI"},
      {"KO3_RTD.CNFG_RTD_6", "CH_FILTR.IN", 0, -100, 100, 2, "QT_RTD_LAG"},
      {"KO3_RTD.CNFG_RTD_7", "RTD_MOD_X.IN", 3, 1, 5, 2, "QT_MODRTD_X"},
      {"KO3_RTD.CNFG_RTD_8", "QT_DECIMALS.IN", 1, 0, 3, 0, "QT_DECIMAL_DISP"},
      {"KO3_RTD", "RTD_3.LATCH_DLY", 0.2, 0, 10000, 0, ""},
      {"KO3_RTD", "RTD_3.OVRD", 0, 0, 0, 0, ""},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(std::string(s.path) + "." + s.pin);
    const PinDecl* p = pin(s.path, s.pin);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    EXPECT_FLOAT_EQ(static_cast<float>(p->init), static_cast<float>(s.init));
    if (s.max > s.min) {
      EXPECT_FLOAT_EQ(static_cast<float>(p->extra->min), static_cast<float>(s.min));
      EXPECT_FLOAT_EQ(static_cast<float>(p->extra->max), static_cast<float>(s.max));
    }
    EXPECT_EQ(p->extra ? p->extra->service.write_level : 0, s.level);
    EXPECT_EQ(p->extra ? p->extra->service.item : "", s.item);
  }
  // Texts, with their levels.
  const std::tuple<const char*, const char*, const char*, int, const char*> texts[] = {
      {"AI_EVENT.EXH_PRESS", "MSG.IN_1", "Exhaust Steam PR ALM1", 0, "QT_MSG_EVENT1"},
      {"KO2_AIO.AI_3_EVENT", "MSG.IN_2", "KO2_AI_3 Event2 Message", 0, "QT_MSG_EVENT2"},
      {"KO3_RTD.RTD_5_EVENT", "MSG.IN_1", "KO3_RTD_5 Event1 Message", 0, "QT_MSG_EVENT1"},
      {"KO3_RTD.CNFG_RTD_6", "TAG.IN", "RTD_6", 1, "QT_TAG"},
      {"KO3_RTD.CNFG_RTD_8", "USAGE.IN", "RTD_8 Description", 3, "QT_USAGE"},
  };
  for (const auto& [path, name, text, level, item] : texts) {
    const PinDecl* p = pin(path, name);
    ASSERT_NE(p, nullptr) << path << "." << name;
    EXPECT_TRUE(p->tunable && p->saved) << path;
    EXPECT_EQ(p->extra->init_text, text);
    EXPECT_EQ(p->extra->service.write_level, level) << path << "." << name;
    EXPECT_EQ(p->extra->service.item, item) << path << "." << name;
  }
  EXPECT_EQ(pin("AI_EVENT.PV2", "TSPEED.IN")->extra->service.item, "QT_TSPEED");
  // The function enumeration: 20 texts, "Not Configured" otherwise.
  const auto& enums = loaded_app()->decl->enumerations();
  const auto it = std::find_if(enums.begin(), enums.end(), [](const EnumDecl& e) { return e.name == "QT_RTD_FUNCT_Enum"; });
  ASSERT_NE(it, enums.end());
  ASSERT_EQ(it->elements.size(), 20u);
  EXPECT_EQ(it->elements[4].second, "Extraction Steam Temperature Input");
  EXPECT_EQ(it->elements[19].second, "Spare_20");
  EXPECT_EQ(it->else_text, "Not Configured");
  EXPECT_EQ(pin("KO3_RTD.CNFG_RTD_1", "RTD_MOD_X.IN")->extra->service.enumeration, "QT_MODRTD_X_Enum");
}

}  // namespace

namespace {

constexpr RateGroup R160 = RateGroup::R160;

Text40 text(const char* s) {
  Text40 t{};
  std::strncpy(t.c, s, sizeof t.c - 1);
  return t;
}

TEST(RtdWord, Decoding) {
  struct Case {
    std::int32_t word;
    float celsius;
    bool fault;
  };
  const Case cases[] = {{0x3E80, 1000.0f, false}, {0x4000, -1024.0f, false}, {0x7FFF, -0.0625f, false},
                        {0x8000, 0.0f, true},     {0xFFF0, -1.0f, true},     {0x8190, 25.0f, true}};
  for (const Case& c : cases) {
    const RtdWord r = decode_rtd_word(c.word);
    EXPECT_EQ(r.celsius, c.celsius) << std::hex << c.word;
    EXPECT_EQ(r.fault, c.fault) << std::hex << c.word;
  }
}

TEST(RtdWord, SensorWordFromTheSettingTexts) {
  struct Case {
    const char *curve, *ohms;
    std::uint32_t word;
  };
  const Case cases[] = {{"A", "100", 0x100}, {"E", "100", 0x101}, {"A", "200", 0x102}, {"E", "200", 0x103},
                        {"a", "100", 0x100}, {"A", "1000", 0x102}, {"", "", 0x103}};
  for (const Case& c : cases) EXPECT_EQ(rtd_sensor_word(text(c.curve), text(c.ohms)), c.word) << c.curve << "/" << c.ohms;
  EXPECT_EQ(rtd_substitute(0x100), 850.0f);
  EXPECT_EQ(rtd_substitute(0x101), 850.0f);
  EXPECT_EQ(rtd_substitute(0x102), 550.0f);
  EXPECT_EQ(rtd_substitute(0), 550.0f);
}

// Channel 1 with the node delivering.
struct RtdChannel : ::testing::Test {
  Ai3Bench b;
  const std::string n = "KO3_RTD.RTD_1.";
  const std::string c = "KO3_RTD.CNFG_RTD_1.";
  void SetUp() override { b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1); }
  void word(double celsius) { b.set(n + "RAW_IN", celsius * 16); }
};

TEST_F(RtdChannel, DefaultFilterStep) {
  word(100);
  const float want[] = {43.98f, 93.25f, 99.19f, 99.90f};
  for (float w : want) {
    b.run(R80);
    EXPECT_NEAR(b.get(n + "KO_RTD"), w, 0.005);
  }
  b.run(R80, 40);
  EXPECT_EQ(b.get(c + "TEMP_C_OUT"), 100);
  EXPECT_EQ(b.get(c + "TEMP_F_OUT"), 212);
  EXPECT_EQ(b.get("KO3_RTD.RTD1.A_SW"), 100) << "degrees Celsius while the unit selection is off";
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 1);
  b.run(R80);
  EXPECT_EQ(b.get("KO3_RTD.RTD1.A_SW"), 212);
  EXPECT_EQ(b.text(c + "ENG_UNIT_OUT"), "Deg F");
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 0);
  b.run(R80);
  EXPECT_EQ(b.text(c + "ENG_UNIT_OUT"), "Deg C");
}

TEST(RtdLatchDelay, CountsMilliseconds) {
  const std::string n = "KO3_RTD.RTD_1.";
  const std::string c = "KO3_RTD.CNFG_RTD_1.";
  const std::pair<double, int> cases[] = {{0, 1}, {0.2, 2}, {160, 3}};
  for (const auto& [delay, passes] : cases) {
    Ai3Bench fresh;
    fresh.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1);
    fresh.set(n + "LATCH_DLY", delay);
    fresh.set(c + "RANGE_HI.IN", 50);
    fresh.set(n + "RAW_IN", 60 * 16);
    int k = 0;
    while (fresh.get(n + "HI_LATCH") == 0 && k < 10) {
      fresh.run(R80);
      ++k;
    }
    EXPECT_EQ(k, passes) << delay;
  }
}

TEST_F(RtdChannel, LatchesClearOnlyOnAResetOnceTheValueIsBack) {
  b.set(c + "RANGE_HI.IN", 50);
  b.set(c + "RANGE_LO.IN", 10);
  word(60);
  b.run(R80, 2);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1);
  EXPECT_EQ(b.get(n + "LATCH_OR"), 1);
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run(R80);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1) << "a reset while still above";
  b.set("RESET.RST.ONE_SHOT", 0);
  word(20);
  b.run(R80);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1) << "back inside, no reset yet";
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run(R80);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 0);
  b.set("RESET.RST.ONE_SHOT", 0);
  // Low latch, and the override that suppresses it (the high one still works).
  word(5);
  b.run(R80, 2);
  EXPECT_EQ(b.get(n + "LO_LATCH"), 1);
  b.set(n + "OVRD", 1);
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run(R80);
  EXPECT_EQ(b.get(n + "LO_LATCH"), 0);
  b.set("RESET.RST.ONE_SHOT", 0);
  word(-500);
  b.run(R80, 3);
  EXPECT_EQ(b.get(n + "LO_LATCH"), 0);
  word(70);
  b.run(R80, 2);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1);
}

TEST_F(RtdChannel, NodeLostSubstitutesBySensorWord) {
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 0);
  b.run(R80, 60);
  EXPECT_EQ(b.get(n + "FAULT"), 1);
  EXPECT_NEAR(b.get(n + "KO_RTD"), 550, 0.01) << "before the node's first initialisation";
  // The node's (re)initialisation builds the words from the channel texts
  // ("E", "100" by default: a 100-ohm sensor).
  b.set("CNFG_CAN2.CAN2_NTW1.NTW_USED", 1);
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.INIT_PERM", 1);
  b.set("CNFG_CAN2.KO3_INIT_OS.ONE_SHOT", 1);
  b.run(R20);
  EXPECT_EQ(ko3_rtd_setup_words[0], 0x101u);
  EXPECT_EQ(ko3_rtd_setup_words[14], 0x101u);
  b.run(R80, 100);
  EXPECT_NEAR(b.get(n + "KO_RTD"), 850, 0.01);
  EXPECT_EQ(b.get(n + "FAULT"), 1);
  // Later setting changes reach the word only at the next initialisation.
  b.set(c + "CURVE_C.IN", 2);
  b.set(c + "OHM_C.IN", 2);
  b.run(R80, 2);
  EXPECT_EQ(b.text(c + "CURV_OUT"), "A");
  EXPECT_EQ(b.text(c + "OHM_OUT"), "200");
  EXPECT_EQ(ko3_rtd_setup_words[0], 0x101u);
  b.set("CNFG_CAN2.KO3_INIT_OS.ONE_SHOT", 0);
  b.run(R20);
  b.set("CNFG_CAN2.KO3_INIT_OS.ONE_SHOT", 1);
  b.run(R20);
  EXPECT_EQ(ko3_rtd_setup_words[0], 0x102u);
  // A node fault marks the channel but keeps the node's value.
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1);
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.NODE_FLT", 1);
  word(25);
  b.run(R80, 100);
  EXPECT_EQ(b.get(n + "FAULT"), 1);
  EXPECT_NEAR(b.get(n + "KO_RTD"), 25, 0.01);
}

TEST_F(RtdChannel, FunctionSampledOnlyWithNodeConfiguration) {
  b.set(c + "FUNCT.IN", 4);
  b.run(R80, 2);
  EXPECT_EQ(b.get(c + "FUNCT_INT_OUT"), 1);
  EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), "--- Not Used ---");
  EXPECT_EQ(b.get(c + "CH_DSBL_OUT"), 1);
  // A node latch on a channel not in use is no channel fault.
  b.set(c + "RANGE_HI.IN", 10);
  word(20);
  b.run(R80, 3);
  EXPECT_EQ(b.get(c + "CHN_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get(c + "CHN_FLT_OUT"), 0);
  // The wizard's choice at the next rising sample pulse.
  b.set(c + "WIZ_ENA.IN", 1);
  b.set(c + "WIZ_FUNCT.IN", 9);
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 1);
  b.run(R80);
  EXPECT_EQ(b.get(c + "FUNCT_INT_OUT"), 1);
  b.set("CNFG_CAN2.SAMPL_LIVE.AND", 1);
  b.run(R80);
  EXPECT_EQ(b.get(c + "FUNCT_INT_OUT"), 9);
  EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), "Bearing Temperature 1");
  EXPECT_EQ(b.get(c + "CH_ENBL_OUT"), 1);
  EXPECT_EQ(b.get(c + "CHN_FLT_OUT"), 1);
}

TEST_F(RtdChannel, FunctionTextsAndModbusMultiplier) {
  for (int f = 0; f <= 21; ++f) {
    b.set(c + "FUN_NUM.SAMP_ITUNE", f);
    b.run(R80);
    const std::string want = f >= 1 && f <= 20 ? kRtdFunctionTexts[static_cast<std::size_t>(f - 1)] : "Not Configured";
    EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), want) << f;
    EXPECT_LE(want.size(), 39u);
  }
  EXPECT_EQ(b.get(c + "MOD_MULT_OUT"), 1);
  const std::pair<int, float> mults[] = {{1, 0.01f}, {2, 0.1f}, {4, 10.0f}, {5, 100.0f}, {7, 100.0f}};
  for (const auto& [code, mult] : mults) {
    b.set(c + "RTD_MOD_X.IN", code);
    b.run(R80);
    EXPECT_EQ(static_cast<float>(b.get(c + "MOD_MULT_OUT")), mult) << code;
  }
}

// The default instance: curve "E", resistance "100", range 0 to 1500, gain 1,
// offset 0, function 1; tag and usage by channel.
TEST(RtdDefaults, EveryChannel) {
  Ai3Bench b;
  b.run(R80);
  for (int k = 1; k <= 8; ++k) {
    const std::string c = "KO3_RTD.CNFG_RTD_" + std::to_string(k) + ".";
    EXPECT_EQ(b.text(c + "CURV_OUT"), "E");
    EXPECT_EQ(b.text(c + "OHM_OUT"), "100");
    EXPECT_EQ(b.get(c + "LO_SP_OUT"), 0);
    EXPECT_EQ(b.get(c + "HI_SP_OUT"), 1500);
    EXPECT_EQ(b.get(c + "GAIN_OUT"), 1);
    EXPECT_EQ(b.get(c + "OFFSET_OUT"), 0);
    EXPECT_EQ(b.get(c + "QT_DECIMALS_OUT"), 1);
    EXPECT_EQ(b.text(c + "TAG_OUT"), "RTD_" + std::to_string(k));
    EXPECT_EQ(b.text(c + "USAGE_OUT"), "RTD_" + std::to_string(k) + " Description");
    EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), "--- Not Used ---");
  }
}

// The Modbus map of link 1 sends an RTD temperature times its channel's
// multiplier: 123.45 with multiplier code 5 is 12345.
TEST(RtdModbus, MultiplierReachesTheMap) {
  AppBench b{sheets_named({"C_COMM", "CNFG_COMMS", "MOD", "MOD_BW", "KO3_RTD"}),
             {.allow_stubs = true, .runtime_pins = false}};
  b.start();
  ModLink1Block* m = mod_link1_block();
  ASSERT_NE(m, nullptr);
  b.set("KO3_RTD.CNFG_RTD_1.RTD_MOD_X.IN", 5);
  b.set("KORV_OUTS.KO_RTDS.LIST_1", 123.45);
  b.run_passes(R160, 2);
  EXPECT_EQ(m->ar[30220 - 30001], 12345);
}

}  // namespace

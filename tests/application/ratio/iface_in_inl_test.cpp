// The process controllers' and the extraction demand's interface sheets on
// the bench: the gauge tick by its code, the display's raise held past its
// limit, the inlet tuner's status flags, the exhaust remote fault under
// simulation, the valve arrangement's feedback choice and the failed-input
// options of the extraction controller.
//
// The process controllers' and the extraction demand's entered-setpoint and
// interface sheets in the whole application: every copy and stored value they
// serve with its type, rate group, source, initial value and limits; no stub
// left among their pins; the stubs their files still read; and where their
// pieces run.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/app_memory.h"
#include "executive/link.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "support/app_bench.h"
#include "support/pass_order.h"
#include "support/stubs_read_by.h"
#include "tests/application/ratio/process_iface_pins.h"

namespace {

struct Bench {
  AppBench b{sheets_named({"IFACE_IN_EXT_TABLES", "IFACE_IN_INL_TABLES", "IFACE_IN_EXH_TABLES", "IFACE_IN_EXT_DMD",
                           "IFACE_OUT_EXT", "IFACE_OUT_INL", "IFACE_OUT_EXH", "IFACE_OUT_EXT_DMD"})};
  Bench() {
    b.start();
    b.run_ms(0);
  }
  // A write by the display or the service tool, re-derived as the service
  // protocol does.
  void write(const std::string& name, double v) {
    b.set(name, v);
    special_case_tune(b.address(name));
  }
};

TEST(Tc12Iface, GaugeTickByItsCode) {
  Bench t;
  const double ticks[] = {0.01, 0.1, 1, 10, 100, 1000};
  for (const char* x : {"EXT", "INL", "EXH"}) {
    const std::string sheet = std::string("IFACE_IN_") + x;
    EXPECT_EQ(t.b.get(sheet + ".TICK_CONFIG.A_MUX_N_1"), 1) << x;  // code 3 at first
    for (int code = 1; code <= 6; ++code) {
      t.write(sheet + ".GAUGE_TICK_CONFIG.IN", code);
      t.b.run_passes(RateGroup::R160, 1);
      EXPECT_FLOAT_EQ(static_cast<float>(t.b.get(sheet + ".TICK_CONFIG.A_MUX_N_1")),
                      static_cast<float>(ticks[code - 1]))
          << x << " " << code;
    }
  }
}

// A raise written once and not released ends by itself after 60 s; the
// demand's raise likewise, in its 80 ms group.
TEST(Tc12Iface, DisplayRaiseEndsAfterSixtySeconds) {
  const struct {
    const char* in;
    const char* used;
  } cases[] = {{"IFACE_IN_EXT.RSE_LWR.IN_1", "IFACE_IN_EXT.EXT_RSE.B_NAME"},
               {"IFACE_IN_INL.RSE_LWR.IN_2", "IFACE_IN_INL.INL_LWR.B_NAME"},
               {"IFACE_IN_EXT_DMD.RSE_LWR.IN_1", "IFACE_IN_EXT_DMD.RSE.B_NAME"}};
  for (const auto& k : cases) {
    Bench t;
    t.write(k.in, 1);
    t.b.run_ms(1000);
    EXPECT_EQ(t.b.get(k.used), 1) << k.in;
    t.b.run_ms(58000);
    EXPECT_EQ(t.b.get(k.used), 1) << k.in;
    t.b.run_ms(1500);
    EXPECT_EQ(t.b.get(k.used), 0) << k.in;
    EXPECT_EQ(t.b.get(k.in), 0) << k.in;
  }
}

// Status n sets flag n alone; 0 and values above 16 set none.
TEST(Tc12Iface, InletTunerStatusFlags) {
  Bench t;
  const struct {
    int status;
    const char* on;  // "" for none
  } cases[] = {{0, ""},
               {1, "OPTI_RDY"},
               {4, "OPTI_STEPS_ALYZ"},
               {12, "OPTI_AT_SETPT"},
               {13, "OPTI_STEP_GAINS"},
               {16, "OPTI_CMPLT"},
               {17, ""}};
  const char* flags[] = {"OPTI_RDY",       "OPTI_SETTLING", "OPTI_STEPS_ALYZ",  "OPTI_STEPS_THRESH", "OPTI_CALC_GAINS",
                         "OPTI_AT_SETPT",  "OPTI_STEP_GAINS", "OPTI_FAULT_ABORT", "OPTI_STEADY",      "OPTI_CMPLT"};
  for (const auto& k : cases) {
    t.b.set("INL_CTRL.INL_PID.OPTI_STATUS", k.status);
    t.b.run_passes(RateGroup::R160, 2);
    for (const char* f : flags)
      EXPECT_EQ(t.b.get(std::string("IFACE_OUT_INL.") + f + ".B_NAME"), std::string(f) == k.on) << k.status << " " << f;
  }
}

TEST(Tc12Iface, SimulationHoldsTheExhaustRemoteFaultOff) {
  Bench t;
  t.b.set("AI_MUX.RMT_EXH_PRES_SP_FLT.B_NAME", 1);
  t.b.set("AI_MUX.RMT_INL_PRES_SP_FLT.B_NAME", 1);
  t.b.run_ms(40);
  EXPECT_EQ(t.b.get("IFACE_IN_EXH.RMT_EXH_FLT.B_NAME"), 1);
  t.b.set("SPEED_SIM.ENA__SIM.B_NAME", 1);
  t.b.set("EXTRACT_SIM.SIM_INL.A_NAME", 42);
  t.b.run_ms(40);
  EXPECT_EQ(t.b.get("IFACE_IN_EXH.RMT_EXH_FLT.B_NAME"), 0);
  // The inlet's remote fault is the input's own; its process value the
  // simulator's.
  EXPECT_EQ(t.b.get("IFACE_IN_INL.RMT_INL_FLT.B_NAME"), 1);
  EXPECT_EQ(t.b.get("IFACE_IN_INL.INL_INPUT.A_NAME"), 42);
}

// The inlet PID's feedback and in-control flag: the valve select's on a
// single-valve turbine, the HP demand and the HP select's winner otherwise;
// in control: the PID's own flag under the steam map.
TEST(Tc12Iface, InletFeedbackByValveArrangement) {
  Bench t;
  t.b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 30);
  t.b.set("IFACE_OUT_RATIO.HP_DMD.A_NAME", 70);
  t.b.set("IFACE_OUT_VLV.ACT_LSS_SEL_3.B_NAME", 1);
  t.b.set("IN_CNTL_PID.INL_PID_CTRL.B_NAME", 0);
  for (const bool single : {true, false}) {
    t.b.set("IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", single);
    t.b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", !single);
    t.b.run_ms(20);
    EXPECT_EQ(t.b.get("IFACE_IN_INL.FEEDBACK.A_NAME"), single ? 30 : 70) << single;
    EXPECT_EQ(t.b.get("IFACE_IN_INL.FEEDBACK1.B_NAME"), single ? 1 : 0) << single;
    EXPECT_EQ(t.b.get("IFACE_IN_INL.INL_INCTRL.B_NAME"), single ? 1 : 0) << single;
  }
}

// A failed process input: manual P (the saved default) or the LP valve to
// its maximum or minimum when manual P is off.
TEST(Tc12Iface, FailedInputOptions) {
  const struct {
    bool man_p, open, close, lp_max, lp_min;
  } cases[] = {{true, true, true, false, false}, {false, true, false, true, false}, {false, false, true, false, true}};
  for (const auto& k : cases) {
    Bench t;
    EXPECT_EQ(t.b.get("IFACE_IN_EXT.PV_FLD_MAN_P.B_NAME"), 1);
    t.write("IFACE_IN_EXT.PV_FLD_MAN_P.IN", k.man_p);
    t.write("IFACE_IN_EXT.PV_FLD_LP_OPN.IN", k.open);
    t.write("IFACE_IN_EXT.PV_FLD_LP_CLOSE.IN", k.close);
    t.b.run_passes(RateGroup::R160, 2);
    EXPECT_EQ(t.b.get("IFACE_IN_EXT.PV_FLD_LP_MAX.AND"), k.lp_max);
    EXPECT_EQ(t.b.get("IFACE_IN_EXT.PV_FLD_LP_MIN.AND"), k.lp_min);
  }
}

}  // namespace

namespace {

struct Block {
  const BlockDecl* decl;
  std::string sheet;
};

struct Tc12Whole : ::testing::Test {
  LinkReport report;
  std::map<std::string, Block> blocks;          // "SHEET.BLOCK"
  std::map<std::string, const PinDecl*> pins;  // "SHEET.BLOCK.PIN"
  void SetUp() override {
    report = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
    for (const auto& c : loaded_app()->decl->categories())
      for (const auto& blk : c->blocks()) {
        blocks[c->path() + "." + blk->name] = {blk.get(), c->path()};
        for (const PinDecl& p : blk->pins) pins[c->path() + "." + blk->name + "." + p.name] = &p;
      }
  }
  static std::string block_of(const std::string& pin) { return pin.substr(0, pin.rfind('.')); }
  static int group_ms(RateGroup g) { return static_cast<int>(rate_group_period(g) * 1000.0f + 0.5f); }
  // The source of a block's input pin, as a full name.
  std::string source_of(const std::string& block, const char* in = "IN") const {
    std::string src = pins.at(block + "." + in)->source;
    if (src.find('.') == src.rfind('.')) src = blocks.at(block).sheet + "." + src;
    return src;
  }
};

VarType type_of(char t) { return t == 'R' ? VarType::Real : t == 'I' ? VarType::Int : VarType::Bool; }

TEST_F(Tc12Whole, EveryCopyOfTheTablesWithItsTypeGroupAndSource) {
  ASSERT_TRUE(report.ok());
  for (const process_iface_pins::Copy& c : process_iface_pins::kCopies) {
    const auto it = pins.find(c.pin);
    ASSERT_NE(it, pins.end()) << c.pin;
    EXPECT_EQ(it->second->type, type_of(c.type)) << c.pin;
    EXPECT_EQ(group_ms(blocks.at(block_of(c.pin)).decl->group), c.group_ms) << c.pin;
    // A pin its sheet computes in place (a switch) has no single source;
    // its inputs are checked below.
    if (c.source[0] != '\0') {
      EXPECT_EQ(source_of(block_of(c.pin)), c.source) << c.pin;
    }
  }
  EXPECT_EQ(std::size(process_iface_pins::kCopies), 319u);
  // Rows of the name rule and the instances' differences.
  EXPECT_EQ(source_of("IFACE_IN_INL.INL_RATE"), "CNFG_INLET.SP_RATE.A_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXH.MOD_EXH_DIS"), "MOD_BW.BW_CMD.SEL_98");
  EXPECT_EQ(source_of("IFACE_IN_INL.MOD_INL_ENTRD_GO_TO"), "MOD_BW.BW_CMD.SEL_87");
  EXPECT_EQ(source_of("IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE"), "MOD_SCALE.EXT_MOD1.DIVIDE");
  EXPECT_EQ(source_of("IFACE_IN_EXH.ENBL_CONT_USED"), "BI_MUX.EXH_CNTL_ENBL_USED.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_INL.ENBL_CONT_USED"), "BI_MUX.INL_PRES_CNTL_ENBL.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXH.RMT_EXH_FLT"), "IFACE_IN_EXH.SIM_FLT_SW.B_SW");
  EXPECT_EQ(source_of("IFACE_IN_INL.MAN_ENABLED"), "IFACE_OUT_MAN.ENABLED.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT_DMD.MOD_ENTRD_SCALE"), "MOD.MOD1.AW_V_9");
  EXPECT_EQ(source_of("IFACE_OUT_INL.RMT_INL_IN_CONTROL"), "RMT_INL_EN.RMTINL_CTL.AND");
  // The computed pins beside the tables.
  EXPECT_EQ(source_of("IFACE_IN_EXT.LP_RL_CNTRL"), "LP_DRIVER.LP_LIM_CTRL_B_SW.B_SW");
  EXPECT_STREQ(blocks.at("IFACE_IN_EXT.LP_RL_CNTRL").decl->type_name, "B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT.RATIO_MODE_TRACK", "IN_3"), "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT.PV_FLD_LP_MAX", "IN_1"), "IFACE_IN_EXT.PV_FLD_LP_OPN.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_INL.INL_CNTL_SW", "NO"), "IN_CNTL_PID.INL_PID_CTRL.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXH.INL_CNTL_SW", "NC"), "IFACE_OUT_VLV.ACT_LSS_SEL_4.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXH.FROM_INL", "NO"), "INL_ENBL.PLS_ENABL.B_ACTION");
  EXPECT_EQ(source_of("IFACE_IN_INL.FROM_EXH", "NO"), "EXH_ENBL.PLS_ENABL.B_ACTION");
  EXPECT_EQ(source_of("IFACE_IN_INL.SIM_SW", "NO"), "EXTRACT_SIM.SIM_INL.A_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE"), "IFACE_IN_EXT_DMD.EXT_ACTIVE.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT_DMD.EXT_ADM_NO_FLT"), "IFACE_IN_EXT_DMD.EXT_ADM_PV_FLT.B_NAME");
  for (const char* x : {"EXT", "INL", "EXH"}) {
    const std::string i = std::string("IFACE_IN_") + x;
    EXPECT_EQ(source_of(i + "." + x + "_RSE"), i + ".RSE_LWR.OUT_1") << x;
    EXPECT_EQ(source_of(i + "." + x + "_LWR"), i + ".RSE_LWR.OUT_2") << x;
  }
}

TEST_F(Tc12Whole, EveryStoredValueWithItsInitialValueAndLimits) {
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(std::size(process_iface_pins::kStored), 85u);
  for (const process_iface_pins::Stored& s : process_iface_pins::kStored) {
    const auto it = pins.find(s.stored);
    ASSERT_NE(it, pins.end()) << s.stored;
    const PinDecl& p = *it->second;
    EXPECT_TRUE(p.tunable && p.saved) << s.stored;
    EXPECT_EQ(p.type, type_of(s.type)) << s.stored;
    EXPECT_FLOAT_EQ(static_cast<float>(p.init), static_cast<float>(s.init)) << s.stored;
    if (s.type != 'B') {
      ASSERT_TRUE(p.extra) << s.stored;
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->min), static_cast<float>(s.min)) << s.stored;
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), static_cast<float>(s.max)) << s.stored;
    }
    EXPECT_EQ(group_ms(blocks.at(block_of(s.stored)).decl->group), s.group_ms) << s.stored;
    if (s.published[0] != '\0') {
      ASSERT_TRUE(pins.count(s.published)) << s.published;
    }
  }
  // The instances' differences: the exhaust tuner's process limit, the
  // settings only the extraction controller has.
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_EXH.OPID_PRC_MV.IN")->init), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_INL.OPID_PRC_MV.IN")->init), 5);
  EXPECT_TRUE(pins.count("IFACE_IN_EXT.MIN_SPD_ENBL.IN"));
  EXPECT_FALSE(pins.count("IFACE_IN_INL.MIN_SPD_ENBL.IN"));
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_INL.ENA_MIN_PROTECT.IN")->init), 1);
  // The entered sheets' tunables and fixed inputs.
  const struct {
    const char* sheet;
    const char* entered;
  } entered_sheets[] = {{"EXT_ENTRD", "ENTR_EXT_SP"},
                        {"INL_ENTRD", "ENTR_INL_SP"},
                        {"EXH_ENTRD", "ENTR_EXH_SP"},
                        {"EXT_DMD_ENTRD", "ENTR_EXT_SP"}};
  for (const auto& [e, entered] : entered_sheets) {
    const std::string x = e;
    const std::string en = x + "." + entered;
    const PinDecl& entry = *pins.at(en + ".TUNE");
    EXPECT_TRUE(entry.tunable && entry.saved) << e;
    EXPECT_FLOAT_EQ(static_cast<float>(entry.extra->max), 1e30f) << e;
    const PinDecl& m1 = *pins.at(x + ".M1_SMP_TUN.TUNE");
    EXPECT_FLOAT_EQ(static_cast<float>(m1.extra->min), -20000) << e;
    const PinDecl& dly = *pins.at(x + ".LIMITED.DLY_TIME");
    EXPECT_FLOAT_EQ(static_cast<float>(dly.init), 3) << e;
    EXPECT_FLOAT_EQ(static_cast<float>(dly.extra->min), 0.1f) << e;
    EXPECT_FALSE(pins.at(en + ".ENBL_ENTER")->tunable) << e;
    // The unit delay keeps the sheet's own accepted value.
    EXPECT_EQ(pins.at(x + ".ENTR_SP_Z.IN")->source, std::string(entered) + "_A_SW.A_SW") << e;
    EXPECT_FALSE(pins.at(x + ".RST_ENTR.IN_3")->tunable) << e;
    EXPECT_FALSE(pins.at(x + ".RST_M1.IN_4")->tunable) << e;
    EXPECT_EQ(pins.count(x + ".ENTRD_MUX.SEL_3"), x == "EXT_ENTRD" ? 0u : 1u) << e;
  }
}

TEST_F(Tc12Whole, MomentaryCommandsWithTheirGroups) {
  ASSERT_TRUE(report.ok());
  const struct {
    const char* block;
    int group_ms;
  } commands[] = {{"IFACE_IN_EXT.RSE_LWR", 160},       {"IFACE_IN_INL.RSE_LWR", 160},
                  {"IFACE_IN_EXH.RSE_LWR", 160},       {"IFACE_IN_EXT.ADJ_FAST_SLOW", 160},
                  {"IFACE_IN_INL.ADJ_FAST_SLOW", 160}, {"IFACE_IN_EXH.ADJ_FAST_SLOW", 160},
                  {"IFACE_IN_EXT_DMD.RSE_LWR", 80}};
  for (const auto& m : commands) {
    ASSERT_TRUE(blocks.count(m.block)) << m.block;
    const BlockDecl& b = *blocks.at(m.block).decl;
    EXPECT_STREQ(b.type_name, "HMI_VAL") << m.block;
    EXPECT_EQ(group_ms(b.group), m.group_ms) << m.block;
    EXPECT_TRUE(pins.at(std::string(m.block) + ".IN_1")->named) << m.block;
  }
}

TEST_F(Tc12Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  const std::pair<const char*, const char*> placed[] = {
      {"EXT_ENTRD.ENTRD_MUX", "_R160_TASK_84"},     {"INL_ENTRD.ENTRD_MUX", "_R160_TASK_85"},
      {"EXH_ENTRD.ENTRD_MUX", "_R160_TASK_86"},     {"EXT_DMD_ENTRD.ENTRD_MUX", "_R160_TASK_90"},
      {"EXT_ENTRD.AT_ENTRED", "_R80_TASK_9"},       {"INL_ENTRD.AT_ENTRED", "_R80_TASK_32"},
      {"EXH_ENTRD.AT_ENTRED", "_R80_TASK_9"},       {"EXT_DMD_ENTRD.AT_ENTRED", "_R80_TASK_9"},
      {"IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE", "_R160_TASK_94"}, {"IFACE_IN_EXT.EXT_RMT", "_R160_TASK_38"},
      {"IFACE_IN_EXT.ANY_SD", "_R10_TASK_32"},      {"IFACE_IN_INL.RMT_INL_SP", "_R20_TASK_13"},
      {"IFACE_OUT_EXH.RMT_EXH_ACTIVE", "_R80_TASK_9"}, {"IFACE_IN_EXT_DMD.USE_MOD1", "_R160_TASK_87"},
  };
  for (const auto& [step, task] : placed) {
    ASSERT_TRUE(at.count(step)) << step;
    EXPECT_EQ(at.at(step).first, task) << step;
  }
  const auto before = [&](const char* a, const char* b) {
    ASSERT_EQ(at.at(a).first, at.at(b).first) << a << " " << b;
    EXPECT_LT(at.at(a).second, at.at(b).second) << a << " before " << b;
  };
  // The latches before the setpoint ramp takes them; the scaling after the
  // Modbus scale; the remote-setpoint flag after the configuration derives it.
  before("EXT_ENTRD.H_SER_LAT", "EXT_SETPT.ENTER_SP");
  before("INL_ENTRD.GOTO_M1_SP", "INL_SETPT.ENTER_SP");
  before("EXT_DMD_ENTRD.H_SER_LAT", "EXT_DMD_RAMP.ENTER_SP");
  before("MOD_SCALE.EXT_MOD1", "IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE");
  before("CNFG_EXTRACT.RMT_SP_USED", "IFACE_IN_EXT.EXT_RMT");
  before("CNFG_INLET.RMT_SP_USED", "IFACE_IN_INL.INL_RMT");
  before("EXT_DMD_ENTRD.NOT_ENBL", "EXT_DMD_ENTRD.AT_ENTRED");
  before("IFACE_IN_EXT_DMD.RSE_LWR", "IFACE_IN_EXT_DMD.RSE");
  before("IFACE_IN_INL.SIM_SW", "IFACE_IN_INL.INL_INPUT");
  before("IFACE_IN_INL.B_PID_FDBK", "IFACE_IN_INL.FEEDBACK1");
}

}  // namespace

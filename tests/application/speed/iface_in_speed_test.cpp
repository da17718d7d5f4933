// The speed, load and valve interface sheets on the bench (manual clock): the
// momentary commands' hold times, the speed step test, the tuner alarm word,
// the gauge ticks, the kW maximum, the gain maxima, the idle timers and the
// fully decoupled LP demand source. Pins of sheets not on the bench are stubs
// the tests set.
//
// The speed, load and valve interface sheets and the speed texts in the whole
// application: every copy and stored value they serve with its type, rate
// group, source, initial value and limits; no stub left among their pins; the
// stubs their files still read; and the task functions their pieces run in.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "support/app_bench.h"
#include "support/link_checks.h"
#include "tests/application/speed/speed_iface_pins.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

struct Tc11Iface : ::testing::Test {
  AppBench b{sheets_named(
      {"IFACE_IN_SPEED", "IFACE_OUT_SPEED", "IFACE_IN_LOAD", "IFACE_OUT_LOAD", "IFACE_IN_VLV", "IFACE_OUT_VLV"})};
  void SetUp() override {
    b.start();
    b.run_ms(0);
  }
  // A write as the service tool makes it.
  void write(const std::string& name, double v) {
    b.set(name, v);
    special_case_tune(b.address(name));
  }
  double get(const std::string& name) const { return b.get(name); }
  // Passes of `g` until `pin` reads 0; the count (at most `limit`).
  int passes_while_on(RateGroup g, const std::string& pin, int limit) {
    int n = 0;
    while (get(pin) != 0 && n < limit) {
      b.run_passes(g);
      ++n;
    }
    return n;
  }
};

TEST_F(Tc11Iface, MomentaryCommandsHoldForTheirLimit) {
  const struct {
    const char* block;
    RateGroup group;
    int passes;  // passes with the output on
  } cases[] = {
      {"IFACE_IN_SPEED.RSE_LWR", R160, 376},   // 60 s: 376 additions of 0.16 in single precision
      {"IFACE_IN_VLV.RSE_LWR", R160, 376},
      {"IFACE_IN_VLV.LP_RSE_LWR", R160, 376},
      {"IFACE_IN_SPEED.GO_STEP_SP", R40, 25},  // 1 s
  };
  for (const auto& c : cases) {
    const std::string in = std::string(c.block) + ".IN_1", out = std::string(c.block) + ".OUT_1";
    write(in, 1);
    b.run_passes(c.group);
    EXPECT_EQ(get(out), 1) << c.block;
    const int on = passes_while_on(c.group, out, 1000);
    EXPECT_EQ(on, c.passes) << c.block;
    EXPECT_EQ(get(in), 0) << c.block;  // the input is cleared with the output
  }
  // Written false, a command ends in the next pass.
  write("IFACE_IN_SPEED.RSE_LWR.IN_2", 1);
  b.run_passes(R160, 3);
  EXPECT_EQ(get("IFACE_IN_SPEED.RSE_LWR.OUT_2"), 1);
  write("IFACE_IN_SPEED.RSE_LWR.IN_2", 0);
  b.run_passes(R160);
  EXPECT_EQ(get("IFACE_IN_SPEED.RSE_LWR.OUT_2"), 0);
  // The 80 ms republished raise of the HP limiter follows its command.
  write("IFACE_IN_VLV.RSE_LWR.IN_1", 1);
  b.run_passes(R160);
  b.run_passes(R80, 2);
  EXPECT_EQ(get("IFACE_IN_VLV.VLIM_RSE.B_NAME"), 1);
  EXPECT_EQ(get("IFACE_IN_VLV.VLIM_LWR.B_NAME"), 0);
}

TEST_F(Tc11Iface, StepTestEnableAndStepSize) {
  const std::string EN = "IFACE_IN_SPEED.ENA_STEPTEST.B_ACTION", TUNE = "IFACE_IN_SPEED.SP_STEP.TUNE";
  b.set("IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", 1);  // speed in control
  b.run_passes(R10, 4);
  // Not limited before every rate group has run.
  write(TUNE, 150);
  b.run_passes(R40);
  EXPECT_EQ(get(TUNE), 150);
  EXPECT_EQ(get("IFACE_IN_SPEED.SP_STEP.LIMITED"), 0);
  AllRgExecutedwMMM = 1;  // as the dispatcher sets it after the 160 ms group's second pass
  write(TUNE, 40);
  b.run_passes(R40);
  EXPECT_EQ(get(TUNE), 40);  // kept until the test is enabled
  EXPECT_EQ(get(EN), 0);
  write("IFACE_IN_SPEED.GO_STEP_SP.IN_2", 1);
  b.run_passes(R40, 2);
  EXPECT_EQ(get(EN), 1);
  EXPECT_EQ(get(TUNE), 0);  // cleared at the enable's rising edge
  EXPECT_EQ(get("IFACE_IN_SPEED.SP_STEP.EN_ENT_OUT"), 1);
  // Entered out of range: limited in the next pass and flagged.
  write(TUNE, 150);
  b.run_passes(R40);
  EXPECT_EQ(get(TUNE), 100);
  EXPECT_EQ(get("IFACE_IN_SPEED.SP_STEP.SAMP_ITUNE"), 100);
  EXPECT_EQ(get("IFACE_IN_SPEED.SP_STEP.LIMITED"), 1);
  write(TUNE, -30);
  b.run_passes(R40);
  EXPECT_EQ(get("IFACE_IN_SPEED.SP_STEP.LIMITED"), 0);
  EXPECT_EQ(get("IFACE_IN_SPEED.SP_STEP.LO_LIM_OUT"), -100);
  EXPECT_EQ(get("IFACE_IN_SPEED.SP_STEP.HI_LIM_OUT"), 100);

  // Each reset condition disables the test; the enable holds otherwise.
  b.run_passes(R40, 30);
  EXPECT_EQ(get(EN), 1);
  const char* resets[] = {"SPD_R_L.RSE_LWR.OR", "RMT_ENBL.ENABLED.LATCH_R", "RMT_ENBL.ENABLED_KW.LATCH_R",
                          "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME"};
  for (const char* r : resets) {
    write("IFACE_IN_SPEED.GO_STEP_SP.IN_2", 1);
    b.run_passes(R40, 2);
    ASSERT_EQ(get(EN), 1) << r;
    const bool loss = std::string(r) == "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME";
    b.set(r, loss ? 0 : 1);  // a raise, a remote enable, or speed control lost
    b.run_passes(R40, 2);
    EXPECT_EQ(get(EN), 0) << r;
    b.set(r, loss ? 1 : 0);
    b.run_passes(R40, 2);
  }
  write("IFACE_IN_SPEED.GO_STEP_SP.IN_2", 1);
  b.run_passes(R40, 2);
  write("IFACE_IN_SPEED.GO_STEP_SP.IN_3", 1);
  b.run_passes(R40, 2);
  EXPECT_EQ(get(EN), 0);
  AllRgExecutedwMMM = 0;
}

TEST_F(Tc11Iface, TunerAlarmWordAndLamps) {
  write("IFACE_OUT_SPEED.TEST.NO", 5);
  write("IFACE_OUT_SPEED.TEST.CTRL", 1);
  b.set("SPD_CTRL.SPD_PID.OPTI_ALARM", 64);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_OUT_SPEED.OPTI_ALM.I_NAME"), 5);
  const std::pair<const char*, int> bits[] = {{"ALM_1", 1},  {"ALM_2", 0},  {"ALM_4", 1}, {"ALM_8", 0},
                                              {"ALM_16", 0}, {"ALM_32", 0}, {"ALM_64", 0}};
  for (const auto& [name, v] : bits) EXPECT_EQ(get(std::string("IFACE_OUT_SPEED.") + name + ".B_NAME"), v) << name;
  // Without the test switch the tuner's word; the top bit of 32 too.
  write("IFACE_OUT_SPEED.TEST.CTRL", 0);
  b.set("SPD_CTRL.SPD_PID.OPTI_ALARM", static_cast<double>(64 + (1u << 31)) - 4294967296.0);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_OUT_SPEED.ALM_64.B_NAME"), 1);
  EXPECT_EQ(get("IFACE_OUT_SPEED.ALM_1.B_NAME"), 0);
  EXPECT_EQ(get("IFACE_OUT_SPEED.OPTI_ALARMS.OUT_32_1"), 1);
  EXPECT_EQ(get("IFACE_OUT_SPEED.OPTI_ALARMS.OUT_31_1"), 0);

  // The lamps: any one of their one-hot states.
  const struct {
    int led;
    const char* lamp;
  } lamps[] = {{3, "OPTI_STEPS_ALYZ"}, {6, "OPTI_STEPS_THRESH"}, {12, "OPTI_AT_SETPT"}, {13, "OPTI_STEP_GAINS"}};
  for (const auto& l : lamps) {
    const std::string led = "SPD_CTRL.QT_STATUS_LEDS.OUT_" + std::to_string(l.led);
    b.set(led, 1);
    b.run_passes(R160, 2);
    EXPECT_EQ(get(std::string("IFACE_OUT_SPEED.") + l.lamp + ".B_NAME"), 1) << l.lamp;
    b.set(led, 0);
    b.run_passes(R160, 2);
    EXPECT_EQ(get(std::string("IFACE_OUT_SPEED.") + l.lamp + ".B_NAME"), 0) << l.lamp;
  }
}

TEST_F(Tc11Iface, GaugeTicksAndKwMaximumKeepTheirValueOnAnUnknownCode) {
  EXPECT_EQ(get("IFACE_IN_SPEED.TICK_CONFIG.A_MUX_N_1"), 1);  // code 3, the initial one
  const std::pair<int, double> ticks[] = {{6, 1000}, {1, 0.01}, {0, 0.01}, {7, 0.01}, {4, 10}};
  for (const auto& [code, spacing] : ticks) {
    write("IFACE_IN_SPEED.GAUGE_TICK_CONFIG.IN", code);
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(static_cast<float>(get("IFACE_IN_SPEED.TICK_CONFIG.A_MUX_N_1")), static_cast<float>(spacing))
        << code;
  }
  b.set("CNFG_OPERATE.CONFIG_A.LIST_1", 25000);
  b.set("AI_MUX.KW_UNIT_LOAD_MAX.A_NAME", 30000);
  const std::pair<int, double> sources[] = {{3, 25000}, {2, 30000}, {9, 30000}, {1, 0}, {-1, 0}};
  for (const auto& [src, max] : sources) {
    b.set("CNFG_OPERATE.KW_SRC1.I_NAME", src);
    b.run_passes(R160, 2);
    EXPECT_EQ(get("IFACE_IN_SPEED.SIG_KW_MAX_LD.A_NAME"), max) << src;
  }
}

TEST_F(Tc11Iface, GainMaximaAndIdleTimers) {
  const std::pair<const char*, double> points[] = {
      {"SPD_GAINS.DGAIN_PT1.A_NAME", 1}, {"SPD_GAINS.PT2_Y_D.A_SW", 7}, {"SPD_GAINS.PT3_Y_D.A_SW", 3},
      {"SPD_GAINS.IGAIN_PT1.A_NAME", 2}, {"SPD_GAINS.PT2_Y_I.A_SW", 4}, {"SPD_GAINS.PT3_Y_I.A_SW", 5},
      {"SPD_GAINS.PGAIN_PT1.A_NAME", 6}, {"SPD_GAINS.PT2_Y_P.A_SW", 1}, {"SPD_GAINS.PT3_Y_P.A_SW", 2}};
  for (const auto& [pin, v] : points) b.set(pin, v);
  b.set("SPDC.A02_TMR.R_TIME", 12.3456);
  b.run_passes(R160, 3);
  EXPECT_EQ(get("IFACE_OUT_SPEED.D_MAX2.A_MAX"), 7);
  EXPECT_EQ(get("IFACE_OUT_SPEED.I_MAX2.A_MAX"), 5);
  EXPECT_EQ(get("IFACE_OUT_SPEED.P_MAX2.A_MAX"), 6);
  EXPECT_EQ(get("IFACE_OUT_SPEED.MAX1.A_MAX"), 6);
  EXPECT_EQ(get("IFACE_OUT_SPEED.MAX_GAIN.A_MAX"), 7);
  // 12.3456 s: 12 s and 345 ms.
  const TimerValue t = b.get_timer("IFACE_OUT_SPEED.IDLE1_TIME_TMR.A_TO_T");
  EXPECT_EQ(t.sec, 12);
  EXPECT_EQ(t.usec, 345000u);
}

TEST_F(Tc11Iface, FullyDecoupledExhaustOnlyWhenConfigured) {
  write("IFACE_IN_VLV.DCPL_EXH.IN", 1);
  b.set("IFACE_IN_EXT_DMD.USE_FULL_DECUP.B_NAME", 0);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_IN_VLV.F_DCLP_EXH.AND"), 0);
  EXPECT_EQ(get("IFACE_IN_VLV.DCPL_EXH.B_NAME"), 1);
  b.set("IFACE_IN_EXT_DMD.USE_FULL_DECUP.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_IN_VLV.F_DCLP_EXH.AND"), 1);
  // The admission-map flags.
  b.set("IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_OUT_VLV.ANY_ADM_MAP_USED.AND"), 1);
  b.set("IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_OUT_VLV.NO_ADM_MAP.B_NAME"), 1);
  EXPECT_EQ(get("IFACE_OUT_VLV.ANY_ADM_MAP_USED.AND"), 0);
}

TEST_F(Tc11Iface, PublishedCopiesAndStoredValues) {
  // Initial values published in the first pass of their group.
  EXPECT_EQ(get("IFACE_IN_VLV.SLFPWR_MPUOVR.B_NAME"), 1);
  EXPECT_EQ(get("IFACE_IN_SPEED.DRPMV_PCT.A_NAME"), 10);
  EXPECT_EQ(get("IFACE_IN_SPEED.TREND1_Y_MAX.I_NAME"), 100);
  EXPECT_EQ(get("IFACE_IN_LOAD.TIE_OPEN_RAMP.B_NAME"), 1);
  EXPECT_EQ(get("IFACE_IN_SPEED.NO_REMOTE.B_SW"), 1);
  b.set("CNFG_SETPT.USE_RMT_SPD_SP.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_IN_SPEED.NO_REMOTE.B_SW"), 0);
  EXPECT_EQ(get("IFACE_IN_SPEED.NO_RMT_SPD.NOT"), 0);
  EXPECT_EQ(get("IFACE_IN_SPEED.RMT_KW_NOT_USED.NOT"), 1);
  // The breaker copies and their inverses at 10 ms.
  b.set("BRKR_LOGIC.BOTH_BRKRS.AND", 1);
  b.set("BI_MUX.GEN_BRKR_CONT.B_NAME", 1);
  b.run_passes(R10, 2);
  EXPECT_EQ(get("IFACE_OUT_LOAD.NOT_BOTH_BRKRS.NOT"), 0);
  EXPECT_EQ(get("IFACE_IN_LOAD.GEN_BRKR.B_NAME"), 1);
}

}  // namespace

namespace {

struct Block {
  const BlockDecl* decl;
  std::string sheet;
};

struct Tc11Whole : ::testing::Test {
  LinkReport report;
  std::map<std::string, Block> blocks;          // "SHEET.BLOCK"
  std::map<std::string, const PinDecl*> pins;  // "SHEET.BLOCK.PIN"
  void SetUp() override {
    report = test_support::link_whole_application();
    for (const auto& c : loaded_app()->decl->categories())
      for (const auto& blk : c->blocks()) {
        blocks[c->path() + "." + blk->name] = {blk.get(), c->path()};
        for (const PinDecl& p : blk->pins) pins[c->path() + "." + blk->name + "." + p.name] = &p;
      }
  }
  static std::string block_of(const std::string& pin) { return pin.substr(0, pin.rfind('.')); }
  static int group_ms(RateGroup g) { return static_cast<int>(rate_group_period(g) * 1000.0f + 0.5f); }
  // The source of a copy's input, as a full name.
  std::string source_of(const std::string& pin) const {
    const PinDecl& in = *pins.at(block_of(pin) + ".IN");
    std::string src = in.source;
    if (src.find('.') == src.rfind('.')) src = blocks.at(block_of(pin)).sheet + "." + src;
    return src;
  }
};

VarType type_of(char t) { return t == 'R' ? VarType::Real : t == 'I' ? VarType::Int : VarType::Bool; }

TEST_F(Tc11Whole, EveryCopyOfTheTablesWithItsTypeGroupAndSource) {
  ASSERT_TRUE(report.ok());
  int count = 0;
  for (const speed_iface_pins::Copy& c : speed_iface_pins::kCopies) {
    ++count;
    const auto it = pins.find(c.pin);
    ASSERT_NE(it, pins.end()) << c.pin;
    EXPECT_EQ(it->second->type, type_of(c.type)) << c.pin;
    EXPECT_EQ(group_ms(blocks.at(block_of(c.pin)).decl->group), c.group_ms) << c.pin;
    // The LP limiter's raise command is checked below.
    if (c.source[0] != '\0' && std::string(c.pin) != "IFACE_OUT_VLV.LP_LIM_RAISE_CMD.B_NAME") {
      EXPECT_EQ(source_of(c.pin), c.source) << c.pin;
    }
  }
  // The expected copies, and a few of them as the sheets give them.
  EXPECT_EQ(count, 219);
  EXPECT_STREQ(speed_iface_pins::kCopies[0].pin, "IFACE_IN_SPEED.ANY_SD.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_SPEED.SPEED.A_NAME"), "MPU.TURB_SPD.A_NAME");
  EXPECT_EQ(source_of("IFACE_IN_VLV.AUX_USE.A_NAME"), "AUX_CTRL.AUX_USE_IT.A_SW");
  EXPECT_EQ(source_of("IFACE_IN_LOAD.FWRD_CF.B_NAME"), "CNFG_OPERATE.FF_AND_MECH.AND");
  EXPECT_EQ(source_of("IFACE_IN_SPEED.H_SER_RSE.B_NAME"), "IFACE_IN_SPEED.RSE_LWR.OUT_1");
  // The LP limiter's raise command is the limiter's raise-or-go-to command.
  EXPECT_EQ(source_of("IFACE_OUT_VLV.LP_LIM_RAISE_CMD.B_NAME"), "EXT_ENBL.USER_LMTR_CMD.OR");
}

TEST_F(Tc11Whole, EveryStoredValueWithItsInitialValueAndLimits) {
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(std::size(speed_iface_pins::kStored), 89u);
  for (const speed_iface_pins::Stored& s : speed_iface_pins::kStored) {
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
      EXPECT_EQ(pins.at(s.published)->type, type_of(s.type == 'B' ? 'B' : s.type)) << s.published;
    }
  }
  // The self-powered speed setting stands only under the valve sheet.
  EXPECT_FALSE(pins.count("IFACE_IN_SPEED.SELFPWR_SPD.IN"));
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_VLV.SELFPWR_SPD.IN")->init), 20);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.IN")->extra->max), 20000);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_SPEED.FREQ_OFFSET.IN")->extra->min), -2.5f);
  // The delays of the speed texts.
  for (const char* d : {"SPD_ACTIVE_DLY", "SPD_DISABLED_DLY", "SPD_IN_CTRL_DLY"})
    for (const char* t : {".DLY_TIME", ".NEG_DTIME"}) {
      const PinDecl& p = *pins.at(std::string("SPD_MESS.") + d + t);
      EXPECT_TRUE(p.tunable) << d << t;
      EXPECT_FLOAT_EQ(static_cast<float>(p.init), 0.5f);
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), 5.0f);
    }
}

TEST_F(Tc11Whole, MomentaryCommandsWithTheirGroups) {
  ASSERT_TRUE(report.ok());
  for (const speed_iface_pins::Command& m : speed_iface_pins::kCommands) {
    ASSERT_TRUE(blocks.count(m.block)) << m.block;
    const BlockDecl& b = *blocks.at(m.block).decl;
    EXPECT_STREQ(b.type_name, "HMI_VAL") << m.block;
    EXPECT_EQ(group_ms(b.group), m.group_ms) << m.block;
    EXPECT_TRUE(pins.at(std::string(m.block) + ".IN_1")->named) << m.block;
  }
  EXPECT_EQ(std::size(speed_iface_pins::kCommands), 7u);
}

TEST_F(Tc11Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_tasks(at, {
      {"IFACE_IN_SPEED.SPEED", "_R10_TASK_2"},         {"IFACE_IN_LOAD.GEN_BRKR", "_R10_TASK_7"},
      {"IFACE_IN_SPEED.S_FDBK_CNFG", "_R10_TASK_20"},  {"IFACE_IN_SPEED.S_FDBK", "_R10_TASK_20"},
      {"IFACE_IN_SPEED.BRKRS_OPEN", "_R10_TASK_32"},   {"IFACE_OUT_LOAD.BRKRS_OPEN", "_R10_TASK_32"},
      {"IFACE_IN_SPEED.NOT_SPDCTRL", "_R10_TASK_32"},  {"IFACE_IN_VLV.ONLINE", "_R10_TASK_32"},
      {"IFACE_IN_VLV.HP_FAULT", "_R10_TASK_32"},       {"IFACE_OUT_LOAD.SPD_CTRL", "_R10_TASK_32"},
      {"IFACE_IN_SPEED.GEN_OPN", "_R10_TASK_32"},      {"IFACE_IN_VLV.OFF_RATIO", "_R10_TASK_32"},
      {"IFACE_IN_VLV.AUX_USE", "_R20_TASK_14"},        {"IFACE_IN_SPEED.CASC_PV_FLT", "_R20_TASK_13"},
      {"IFACE_IN_SPEED.RMT_KW_EU", "_R20_TASK_13"},    {"IFACE_IN_VLV.INVERT_HP_DMD", "_R160_TASK_79"},
      {"IFACE_IN_SPEED.USE_MIN_LOAD", "_R160_TASK_97"}, {"IFACE_IN_LOAD.FWRD_CF", "_R160_TASK_89"},
      {"IFACE_IN_SPEED.GEN_SET", "_R160_TASK_68"},     {"IFACE_IN_SPEED.DROOP_CMD_TUNE_OK", "_R160_TASK_68"},
      {"SPD_MESS.SPEED_MSG", "_R160_TASK_135"},         {"IFACE_IN_SPEED.MAX_LOAD", "_R160_TASK_43"},
      {"IFACE_IN_VLV.LP_USED", "_R160_TASK_43"},
  });
  const auto before = [&](const char* a, const char* b) {
    ASSERT_EQ(at.at(a).first, at.at(b).first) << a << " " << b;
    EXPECT_LT(at.at(a).second, at.at(b).second) << a << " before " << b;
  };
  before("MPU.TURB_SPD", "IFACE_IN_SPEED.SPEED");
  before("IFACE_IN_SPEED.SPEED", "OSPD.OSPD_LEVEL");
  before("IFACE_IN_SPEED.S_FDBK_CNFG", "IFACE_IN_AUX.FEEDBACK");
  before("IFACE_IN_LOAD.FWRD_CF", "FREQ.ARM_CF");
  before("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK", "DROOP_CMD.CMD_OK");
  before("CASC_CTRL.EN_MN_LOAD", "IFACE_IN_SPEED.GEN_SET");
  before("IFACE_IN_SPEED.MAX_LOAD", "CONF_CHECK.KW_SCL_CHK");
  // Within the 160 ms pass the gain maxima of D come before the overall one,
  // and the speed texts' steps run in order.
  before("IFACE_OUT_SPEED.D_MAX2", "IFACE_OUT_SPEED.MAX_GAIN");
  before("SPD_MESS.TYPE_SW", "SPD_MESS.RMT_IN_CTL");
  before("SPD_MESS.RMT_IN_CTL", "SPD_MESS.F_RMT");
}

}  // namespace

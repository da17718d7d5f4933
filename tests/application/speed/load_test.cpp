// The load chart and the synchronizer enable on the bench: the ways out of
// the synchronising step and of the off-line and minimum-load steps, a
// shutdown from every step, the generator-only conditions, and the
// synchronizer's enable latch, pulses and inhibit list.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80;
constexpr RateGroup R160 = RateGroup::R160;
using Settings = std::vector<std::pair<const char*, double>>;

const char* const kSteps[] = {"A00_STEP", "A00ASTEP", "A01_STEP", "A02_STEP", "A03_STEP"};

struct Load : ::testing::Test {
  Tc4Bench b{sheets_named({"LOAD", "SPDC_REF"})};
  void SetUp() override {
    b.set("CNFG_CHECK.GEN_SET.B_NAME", 1);
    b.set("SPD_REF.USE_MINLD.B_NAME", 1);
    b.set("SPDC.A08_STEP.SFC_STEP", 1);
    b.run_ms(0);
  }
  void apply(const Settings& settings) {
    for (const auto& [pin, v] : settings) b.set(pin, v);
  }
  void step(const std::string& active) {
    for (const char* st : kSteps) b.set(std::string("LOAD.") + st + ".SFC_STEP", active == st);
  }
  std::string active() const {
    std::string found;
    for (const char* st : kSteps)
      if (b.get(std::string("LOAD.") + st + ".SFC_STEP") != 0) {
        if (!found.empty()) return "several";
        found = st;
      }
    return found;
  }
};

// Breaker closed: minimum load and load sharing choose the step.
TEST_F(Load, SynchronisingStepLeftByBreakerMinimumLoadAndLoadSharing) {
  const struct {
    Settings in;
    const char* next;
  } cases[] = {
      {{{"SHUTDOWNS.ANY_SD.B_NAME", 1}, {"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1}}, "A00_STEP"},  // shutdown wins
      {{{"SYNC.DISABLED.NOT", 1}}, "A00_STEP"},
      {{{"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1}}, "A01_STEP"},
      {{{"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1}, {"SPD_REF.USE_MINLD.B_NAME", 0}}, "A02_STEP"},
      {{{"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1}, {"LOAD_SHARE.LS_CTRL.AND", 1}}, "A03_STEP"},
      // Load sharing with the tie closed, or the breaker open with the
      // synchronizer enabled: the step stays.
      {{{"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1}, {"LOAD_SHARE.LS_CTRL.AND", 1}, {"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 1}},
       "A00ASTEP"},
      {{}, "A00ASTEP"},
  };
  const Settings clear = {{"SHUTDOWNS.ANY_SD.B_NAME", 0}, {"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 0},
                          {"SYNC.DISABLED.NOT", 0},       {"SPD_REF.USE_MINLD.B_NAME", 1},
                          {"LOAD_SHARE.LS_CTRL.AND", 0},   {"LOAD_SHARE.N_LS_CTRL.NOT", 1},
                          {"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 0}};
  int n = 0;
  for (const auto& c : cases) {
    apply(clear);
    apply(c.in);
    b.set("LOAD_SHARE.N_LS_CTRL.NOT", b.get("LOAD_SHARE.LS_CTRL.AND") == 0);
    step("A00ASTEP");
    b.run_passes(R160);
    EXPECT_EQ(active(), c.next) << "case " << n++;
  }
}

// A unit that drives no generator never evaluates the generator conditions:
// only a shutdown leaves the synchronising step.
TEST_F(Load, WithoutAGeneratorOnlyAShutdownLeavesSynchronising) {
  Tc4Bench t{sheets_named({"LOAD", "SPDC_REF"})};
  t.set("SYNC.DISABLED.NOT", 1);
  t.set("IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1);
  t.set("SPD_REF.USE_MINLD.B_NAME", 1);
  t.set("LOAD.A00_STEP.SFC_STEP", 0);
  t.set("LOAD.A00ASTEP.SFC_STEP", 1);
  t.run_passes(R160, 3);
  EXPECT_EQ(t.get("LOAD.A00ASTEP.SFC_STEP"), 1);
  for (const char* c : {"A00AC2", "A00AC3", "A00AC4", "A00AC5", "A00AC6"}) {
    EXPECT_EQ(t.get(std::string("LOAD.") + c + ".B_ACTION"), 0) << c;
    EXPECT_EQ(t.get(std::string("LOAD.") + c + ".ACT_OUT"), 0) << c;
  }
  t.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  t.run_passes(R160);
  EXPECT_EQ(t.get("LOAD.A00_STEP.SFC_STEP"), 1);
  EXPECT_EQ(t.get("LOAD.A00ASTEP.SFC_STEP"), 0);
}

TEST_F(Load, GeneratorConditionsKeepTheirValuesWhileNoGenerator) {
  apply({{"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1}});
  b.run_passes(R160);
  ASSERT_EQ(b.get("LOAD.A00AC3.B_ACTION"), 1);
  EXPECT_EQ(b.get("LOAD.A00AC6.ACT_OUT"), 1);
  EXPECT_EQ(b.get("LOAD.A00AC6.B_ACTION"), 0);
  apply({{"CNFG_CHECK.GEN_SET.B_NAME", 0}, {"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 0}});
  b.run_passes(R160);
  EXPECT_EQ(b.get("LOAD.A00AC3.B_ACTION"), 1);
}

// From off line with the breaker closed and start-up complete: the tie and
// the minimum-load setting choose the step.
TEST_F(Load, BreakerClosedFromOffLine) {
  const struct {
    Settings in;
    const char* next;
    int tran;
  } cases[] = {
      {{{"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 1}}, "A01_STEP", 3},
      {{{"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 1}, {"SPD_REF.USE_MINLD.B_NAME", 0}}, "A02_STEP", 5},
      {{{"BRKR_LOGIC.TIE_OPEN.NOT", 1}}, "A03_STEP", 2},
      // Start-up not complete: nothing.
      {{{"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 1}, {"SPDC.A08_STEP.SFC_STEP", 0}}, "A00_STEP", 0},
      // The synchronizer in control.
      {{{"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 0}, {"SYNC_SEL.SYNC_CTRL.AND", 1}}, "A00ASTEP", 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    apply({{"IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1}, {"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 0}, {"BRKR_LOGIC.TIE_OPEN.NOT", 0},
           {"SPD_REF.USE_MINLD.B_NAME", 1}, {"SPDC.A08_STEP.SFC_STEP", 1}, {"SYNC_SEL.SYNC_CTRL.AND", 0}});
    apply(c.in);
    step("A00_STEP");
    b.run_passes(R160);
    EXPECT_EQ(active(), c.next) << "case " << n;
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(b.get("LOAD.A00_STEP.TRAN_" + std::to_string(k)), k == c.tran) << "case " << n << " TRAN_" << k;
    ++n;
  }
}

// Minimum load reached or the reference moved: to isochronous with the tie
// open and load sharing in control, else to droop.
TEST_F(Load, MinimumLoadStepLeftWhenReachedOrMoved) {
  const struct {
    Settings in;
    const char* next;
  } cases[] = {
      {{{"SPDC.Z_MN_LD.ZMINUS1_B", 1}}, "A02_STEP"},
      {{{"SPDC.MV_REF.OR", 1}, {"LOAD_SHARE.N_LS_CTRL.NOT", 0}}, "A03_STEP"},
      {{{"SPDC.MV_REF.OR", 1}, {"LOAD_SHARE.N_LS_CTRL.NOT", 0}, {"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 1}}, "A02_STEP"},
      {{{"BRKR_LOGIC.GEN_OPEN.NOT", 1}, {"SPDC.MV_REF.OR", 1}}, "A00_STEP"},
      {{}, "A01_STEP"},
  };
  int n = 0;
  for (const auto& c : cases) {
    apply({{"SPDC.Z_MN_LD.ZMINUS1_B", 0}, {"SPDC.MV_REF.OR", 0}, {"LOAD_SHARE.N_LS_CTRL.NOT", 1},
           {"IFACE_IN_SPEED.UTIL_TIE.B_NAME", 0}, {"BRKR_LOGIC.GEN_OPEN.NOT", 0}});
    apply(c.in);
    step("A01_STEP");
    b.run_passes(R160);
    EXPECT_EQ(active(), c.next) << "case " << n++;
  }
}

TEST_F(Load, ShutdownOrBreakerOpeningReturnsEveryStepOffLine) {
  for (const char* open : {"SHUTDOWNS.ANY_SD.B_NAME", "BRKR_LOGIC.GEN_OPEN.NOT"})
    for (const char* st : {"A00ASTEP", "A01_STEP", "A02_STEP", "A03_STEP"}) {
      if (std::string(st) == "A00ASTEP" && std::string(open) == "BRKR_LOGIC.GEN_OPEN.NOT") continue;
      b.set(open, 1);
      step(st);
      b.run_passes(R160);
      EXPECT_EQ(active(), "A00_STEP") << st << " " << open;
      EXPECT_GT(b.get(std::string("LOAD.") + st + ".TRAN_1") + b.get(std::string("LOAD.") + st + ".TRAN_2"), 0);
      b.set(open, 0);
    }
  // Isochronous to droop when the tie closes; droop to isochronous when the
  // isochronous flag comes with the tie open.
  b.set("IFACE_IN_SPEED.UTIL_TIE.B_NAME", 1);
  step("A03_STEP");
  b.run_passes(R160);
  EXPECT_EQ(active(), "A02_STEP");
  b.set("IFACE_IN_SPEED.UTIL_TIE.B_NAME", 0);
  b.set("IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(active(), "A03_STEP");
  b.run_passes(R160);
  EXPECT_EQ(active(), "A03_STEP");
  EXPECT_NEAR(b.get("LOAD.A03_STEP.ACTIVETIME"), 0.16, 1e-6);
}

struct Sync : ::testing::Test {
  Tc4Bench b{sheets_named({"SYNC", "SYNC_SEL"})};
  void SetUp() override {
    b.set("CNFG_CHECK.GEN_SET.B_NAME", 1);
    b.set("CNFG_CHECK.SYNC_LDSHR.OR", 1);
    b.set("SPDC.B00_STEP.SFC_STEP", 1);
    b.run_ms(400);
  }
  void pass(int n = 1) { b.run_passes(R80, n); }
  double enabled() const { return b.get("SYNC.ENABLED.LATCH_R"); }
};

TEST_F(Sync, EnableCommandsAndDisableWinsInOnePass) {
  b.set("IFACE_IN_LOAD.SYNC_EN.B_NAME", 1);
  pass();
  EXPECT_EQ(enabled(), 1);
  EXPECT_EQ(b.get("SYNC.SYNC_ENABLED.B_NAME"), 1);
  EXPECT_EQ(b.get("SYNC.DISABLED.NOT"), 0);
  EXPECT_EQ(b.get("SYNC_SEL.SYNC_CTRL.AND"), 0);  // speed below minimum governor
  b.set("MPU.SPD_GT_MIN.A_COMPARE", 1);
  pass();
  EXPECT_EQ(b.get("SYNC_SEL.SYNC_CTRL.AND"), 1);
  EXPECT_EQ(b.get("SYNC_SEL.SYNCLDSHR.OR"), 1);
  b.set("IFACE_IN_LOAD.SYNC_EN.B_NAME", 0);
  b.set("IFACE_IN_LOAD.SYNC_DIS.B_NAME", 1);
  pass();
  EXPECT_EQ(enabled(), 0);
  b.set("IFACE_IN_LOAD.SYNC_DIS.B_NAME", 0);
  pass();
  // Enable and disable in one pass: disabled.
  b.set("MOD_BW.BW_CMD.SEL_21", 1);
  b.set("MOD_BW.BW_CMD.SEL_22", 1);
  pass();
  EXPECT_EQ(enabled(), 0);
  // Closing the generator breaker disables.
  b.set("MOD_BW.BW_CMD.SEL_21", 0);
  b.set("MOD_BW.BW_CMD.SEL_22", 0);
  pass();
  b.set("MOD_BW.BW_CMD.SEL_21", 1);
  pass();
  ASSERT_EQ(enabled(), 1);
  b.set("IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1);
  pass();
  EXPECT_EQ(b.get("SYNC.GEN_OPND.B_ACTION"), 1);
  EXPECT_EQ(enabled(), 0);
  // A remote or process mode disables.
  b.set("MOD_BW.BW_CMD.SEL_21", 0);
  b.set("IFACE_IN_LOAD.GEN_BRKR.B_NAME", 0);
  pass();
  b.set("MOD_BW.BW_CMD.SEL_21", 1);
  pass();
  ASSERT_EQ(enabled(), 1);
  b.set("SPDC.B00_STEP.SFC_STEP", 0);
  b.run_ms(400);
  EXPECT_EQ(enabled(), 0);
}

TEST_F(Sync, ContactEdgeWhileRemoteIsLost) {
  b.set("REMOTE.REMOTE.B_NAME", 1);
  b.set("BI_MUX.SYNC_ENBL_CONT.B_NAME", 1);
  pass(2);
  b.set("REMOTE.REMOTE.B_NAME", 0);
  pass(3);
  EXPECT_EQ(enabled(), 0);
  // A new closing enables; opening the contact disables.
  b.set("BI_MUX.SYNC_ENBL_CONT.B_NAME", 0);
  pass();
  b.set("BI_MUX.SYNC_ENBL_CONT.B_NAME", 1);
  pass();
  EXPECT_EQ(enabled(), 1);
  b.set("BI_MUX.SYNC_ENBL_CONT.B_NAME", 0);
  pass();
  EXPECT_EQ(enabled(), 0);
  // Without a synchronizer input configured nothing enables.
  b.set("CNFG_CHECK.SYNC_LDSHR.OR", 0);
  b.run_ms(400);
  b.set("IFACE_IN_LOAD.SYNC_EN.B_NAME", 1);
  pass(2);
  EXPECT_EQ(enabled(), 0);
}

// The inhibit list shows the present reasons only, the first numbered.
TEST_F(Sync, InhibitListShowsThePresentReasons) {
  b.set("IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME", 1);
  b.set("MPU.SPD_LT_MIN.A_COMPARE", 1);
  pass();
  EXPECT_EQ(b.get("SYNC.SYNC_IH.FIRST_ALM"), 2);
  EXPECT_EQ(b.get("SYNC.SYNC_IH.ALM_NO_2"), 1);
  EXPECT_EQ(b.get("SYNC.SYNC_IH.ALM_NO_6"), 2);
  EXPECT_EQ(b.get("SYNC.SYNC_IH.LATCH1"), 1);
  EXPECT_EQ(b.get("SYNC_SEL.ENBL_LS.NOR"), 0);
  b.set("IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME", 0);
  pass();
  EXPECT_EQ(b.get("SYNC.SYNC_IH.FIRST_ALM"), 6);
  EXPECT_EQ(b.get("SYNC.SYNC_IH.ALM_NO_2"), 0);
  EXPECT_EQ(b.get("SYNC.SYNC_IH.ALM_NO_6"), 1);
  b.set("MPU.SPD_LT_MIN.A_COMPARE", 0);
  pass();
  EXPECT_EQ(b.get("SYNC.SYNC_IH.LATCH1"), 0);
  EXPECT_EQ(b.get("SYNC.SYNC_IH.FIRST_ALM"), 0);
  EXPECT_EQ(b.get("SYNC_SEL.ENBL_LS.NOR"), 1);
  // A synchronizer-only input that is not enabled forbids load sharing.
  b.set("CNFG_CHECK.USE_SYNC.B_NAME", 1);
  pass();
  EXPECT_EQ(b.get("SYNC_SEL.ENBL_LS.NOR"), 0);
  // The selected input's fault.
  b.set("AI_MUX.SYNC_PV_FLT.B_NAME", 1);
  b.run_ms(80);
  EXPECT_EQ(b.get("SYNC_SEL.FLT_SEL.B_SW"), 1);
  EXPECT_EQ(b.get("SYNC_SEL.FLT_HOLD.B_SW"), 1);
  b.set("CNFG_CHECK.USE_SYNC.B_NAME", 0);
  b.run_ms(80);
  EXPECT_EQ(b.get("SYNC_SEL.FLT_HOLD.B_SW"), 0);
}

}  // namespace

// The entered setpoints of the three process controllers and the entered
// manual extraction demand on the bench (every neighbour a stub the tests
// drive): the display entry's go pulse, latch and target, the reversion of an
// invalid entry, the Modbus value's automatic and commanded go, the two
// sources' latches against each other, and the range limit of a Modbus value.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

namespace {

struct Entered {
  const char* sheet;
  const char* entered;  // the entered value's block; its accepted copy adds "_A_SW"
  const char* min;
  const char* max;
  const char* modbus;   // the Modbus entered value as delivered
  double per_unit;      // register counts per unit of the entered value
  const char* aw_dly;
  const char* mod_go;
  const char* use_mod1;
  const char* link_alarm;
  const char* tun_ok;
  const char* present;
  const char* arrived;
};

const Entered kEntered[] = {
    {"EXT_ENTRD", "ENTR_EXT_SP", "IFACE_IN_EXT.MIN_EXT_SETPT.A_NAME", "IFACE_IN_EXT.MAX_EXT_SETPT.A_NAME",
     "IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE.A_NAME", 1, "IFACE_IN_EXT.EXT_ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_EXT.MOD_EXT_ENTRD_GO_TO.B_NAME", "IFACE_IN_EXT.USE_MOD1.B_NAME", "IFACE_IN_EXT.MOD_LINK_ALARM.B_NAME",
     "IFACE_IN_EXT.EXT_TUN_OK.B_NAME", "IFACE_OUT_EXT.EXT_SP.A_NAME", "EXT_SETPT.SETPT.P_LIM_3"},
    {"INL_ENTRD", "ENTR_INL_SP", "IFACE_IN_INL.MIN_INL_SETPT.A_NAME", "IFACE_IN_INL.MAX_INL_SETPT.A_NAME",
     "IFACE_IN_INL.MOD_INL_ENTRD_SCALE.A_NAME", 1, "IFACE_IN_INL.INL_ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_INL.MOD_INL_ENTRD_GO_TO.B_NAME", "IFACE_IN_INL.USE_MOD1.B_NAME", "IFACE_IN_INL.MOD_LINK_ALARM.B_NAME",
     "IFACE_IN_INL.INL_TUN_OK.B_NAME", "IFACE_OUT_INL.INL_SP.A_NAME", "INL_SETPT.SETPT.P_LIM_3"},
    {"EXH_ENTRD", "ENTR_EXH_SP", "IFACE_IN_EXH.MIN_EXH_SETPT.A_NAME", "IFACE_IN_EXH.MAX_EXH_SETPT.A_NAME",
     "IFACE_IN_EXH.MOD_EXH_ENTRD_SCALE.A_NAME", 1, "IFACE_IN_EXH.EXH_ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_EXH.MOD_EXH_ENTRD_GO_TO.B_NAME", "IFACE_IN_EXH.USE_MOD1.B_NAME", "IFACE_IN_EXH.MOD_LINK_ALARM.B_NAME",
     "IFACE_IN_EXH.EXH_TUN_OK.B_NAME", "IFACE_OUT_EXH.EXH_SP.A_NAME", "EXH_SETPT.SETPT.P_LIM_3"},
    {"EXT_DMD_ENTRD", "ENTR_EXT_SP", "CNFG_EXT_DMD.MIN_DMD_SETPT.A_NAME", "CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME",
     "IFACE_IN_EXT_DMD.MOD_ENTRD_SCALE.A_NAME", 100, "IFACE_IN_EXT_DMD.ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_EXT_DMD.MOD_EXT_ENTRD_GO_TO.B_NAME", "IFACE_IN_EXT_DMD.USE_MOD1.B_NAME",
     "IFACE_IN_EXT_DMD.MOD_LINK_ALARM.B_NAME", "IFACE_IN_EXT_DMD.TUN_OK.B_NAME", "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME",
     "EXT_DMD_RAMP.DEMAND.P_LIM_4"},
};

struct Bench {
  AppBench b{sheets_named({"EXT_ENTRD", "INL_ENTRD", "EXH_ENTRD", "EXT_DMD_ENTRD"})};
  const Entered& e;
  explicit Bench(const Entered& entered) : e(entered) {
    AllRgExecutedwMMM = 0;
    b.start();
    b.set(e.min, 0);
    b.set(e.max, 100);
    b.set(e.present, 30);
    b.set(e.aw_dly, 2);
    b.set("EXT_DMD_ENBL.ENABLED.LATCH_R", 1);  // the demand enabled
    b.run_ms(0);
    AllRgExecutedwMMM = 1;
    pass(2);
  }
  ~Bench() { AllRgExecutedwMMM = 0; }
  std::string pin(std::string_view p) const { return std::string(e.sheet) + "." + std::string(p); }
  double get(std::string_view p) const { return b.get(pin(p)); }
  // A service-tool write of the entered value.
  std::string entry_tune() const { return std::string(e.entered) + ".TUNE"; }
  std::string accepted() const { return std::string(e.entered) + "_A_SW.A_SW"; }
  void enter(double v) {
    b.set(pin(entry_tune()), v);
    special_case_tune(b.address(pin(entry_tune())));
  }
  void pass(int n = 1) { b.run_passes(RateGroup::R160, n); }
  double target() const { return get("ENTRD_MUX.A_MUX_HSS"); }
  int selected() const { return static_cast<int>(get("ENTRD_MUX.INT_SEL")); }
  bool display_latch() const { return get("H_SER_LAT.LATCH_R") != 0; }
  bool modbus_latch() const { return get("GOTO_M1_SP.LATCH_R") != 0; }
};

// The operator enters 57.5 and presses go: a 4-pass go pulse takes it, the
// latch sets and the target is the entry; on arrival, once the pulse has
// ended, the latch clears and the target is the present setpoint again.
TEST(Tc12Entered, DisplayEntryIsTakenLatchedAndDroppedOnArrival) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    EXPECT_EQ(t.target(), 30);
    EXPECT_EQ(t.selected(), 0);
    t.enter(57.5);
    t.b.set(e.tun_ok, 1);
    int pulse = 0;
    for (int n = 0; n < 8; ++n) {
      t.pass();
      pulse += t.get("H_SER_OK.ONE_SHOT") != 0;
      EXPECT_TRUE(t.display_latch()) << n;
      EXPECT_EQ(t.target(), 57.5) << n;
      EXPECT_EQ(t.selected(), 2) << n;
    }
    EXPECT_EQ(pulse, 4);
    EXPECT_EQ(t.get(t.accepted()), 57.5);
    EXPECT_EQ(t.get("INVALID_SP.OR"), 0);
    // Arrival: the 80 ms flag, then the latch clears in the 160 ms pass after.
    t.b.set(e.arrived, 1);
    t.pass(3);
    EXPECT_EQ(t.get("AT_ENTRED.AND"), 1);
    EXPECT_FALSE(t.display_latch());
    EXPECT_EQ(t.selected(), 0);
    EXPECT_EQ(t.target(), 30);
    // The accepted value stays.
    EXPECT_EQ(t.get(t.accepted()), 57.5);
  }
}

// Both range ends are valid; outside, the go does nothing and the entry
// reverts to the last accepted value after 3 s.
TEST(Tc12Entered, InvalidEntryIsRefusedAndReverts) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    const struct {
      double v;
      bool invalid;
    } cases[] = {{0, false}, {100, false}, {-0.001, true}, {120, true}};
    for (const auto& k : cases) {
      Bench t(e);
      t.enter(40);
      t.b.set(e.tun_ok, 1);
      t.pass(2);
      t.b.set(e.tun_ok, 0);
      t.b.set(e.arrived, 1);
      t.pass(6);
      t.b.set(e.arrived, 0);
      ASSERT_FALSE(t.display_latch()) << k.v;
      t.enter(k.v);
      t.pass();
      EXPECT_EQ(t.get("INVALID_SP.OR"), k.invalid) << k.v;
      t.b.set(e.tun_ok, 1);
      t.pass(2);
      EXPECT_EQ(t.display_latch(), !k.invalid) << k.v;
      if (!k.invalid) continue;
      EXPECT_EQ(t.get(t.accepted()), 40) << k.v;
      EXPECT_FLOAT_EQ(static_cast<float>(t.get(t.entry_tune())), static_cast<float>(k.v));
      t.pass(18);  // 3 s of 0.16 s passes and the pass that presets
      EXPECT_EQ(t.get(t.entry_tune()), 40) << k.v;
      EXPECT_EQ(t.get("INVALID_SP.OR"), 0) << k.v;
    }
  }
}

// Display and Modbus go pulses starting in the same pass: both latches set
// (the display value wins), both clear, both set, both clear; from the fifth
// pass the display pulse has ended and the Modbus latch stays set.
TEST(Tc12Entered, SimultaneousGoPulsesEndWithTheModbusLatch) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    t.b.set(e.use_mod1, 1);
    t.b.set(e.modbus, 70 * e.per_unit);
    t.enter(60);
    t.pass(2);
    t.b.set(e.tun_ok, 1);
    t.b.set(e.mod_go, 1);
    const bool display[] = {true, false, true, false, false, false, false, false};
    const bool modbus[] = {true, false, true, false, true, true, true, true};
    for (int n = 0; n < 8; ++n) {
      t.pass();
      EXPECT_EQ(t.display_latch(), display[n]) << n;
      EXPECT_EQ(t.modbus_latch(), modbus[n]) << n;
      if (display[n]) {
        EXPECT_EQ(t.selected(), 2) << n;
      }
    }
    EXPECT_EQ(t.selected(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(t.target()), 70);
  }
}

// A register value that stays changed for the delay is taken and pursued
// without a go command: 5000 hundredths for the demand, 50 for a controller.
TEST(Tc12Entered, ChangedRegisterIsTakenAfterTheDelay) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    t.b.set(e.use_mod1, 1);
    t.b.set(e.modbus, 50 * e.per_unit);
    // 2 s: the 13th pass of the changed value (one pass of unit delay first).
    t.pass(12);
    EXPECT_FALSE(t.modbus_latch());
    t.pass(3);
    EXPECT_TRUE(t.modbus_latch());
    t.pass(2);
    EXPECT_FLOAT_EQ(static_cast<float>(t.get("M1_SMP_TUN.SAMP_TUNE")), 50);
    EXPECT_EQ(t.selected(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(t.target()), 50);
  }
}

// With the link in alarm a changed value is not taken automatically; the
// Modbus go still takes it into the tunable, but the latch cannot set.
TEST(Tc12Entered, LinkAlarmBlocksTheAutomaticGoAndTheLatch) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    t.b.set(e.use_mod1, 1);
    t.b.set(e.link_alarm, 1);
    t.b.set(e.modbus, 45 * e.per_unit);
    t.pass(25);
    EXPECT_FALSE(t.modbus_latch());
    EXPECT_EQ(t.get("M1_SMP_TUN.SAMP_TUNE"), 0);
    t.b.set(e.mod_go, 1);
    for (int n = 0; n < 8; ++n) {
      t.pass();
      EXPECT_FALSE(t.modbus_latch()) << n;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(t.get("M1_SMP_TUN.SAMP_TUNE")), 45);
    EXPECT_EQ(t.selected(), 0);
  }
}

// A Modbus scale of 0 delivers ±1e34 (a controller) and a huge register
// value the demand: the range brings it to the maximum or the minimum.
TEST(Tc12Entered, HugeModbusValueIsLimitedToTheRange) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    for (const double v : {1e34, -1e34}) {
      Bench t(e);
      t.b.set(e.min, 10);
      t.b.set(e.max, 90);
      t.b.set(e.use_mod1, 1);
      t.b.set(e.modbus, v);
      t.b.set(e.mod_go, 1);
      t.pass(4);
      EXPECT_EQ(t.get("M1_SP_LMT.A_LIMITER"), v > 0 ? 90 : 10) << v;
      EXPECT_TRUE(t.modbus_latch()) << v;
      EXPECT_EQ(t.target(), v > 0 ? 90 : 10) << v;
    }
  }
}

}  // namespace

namespace {

// With the Modbus scale of the extraction input at 0 the link's value becomes
// ±1e34 through the Modbus scaling and the interface copy; the entered
// setpoint takes the range's end.
TEST(Tc12Entered, ZeroModbusScaleGivesTheRangeEnd) {
  for (const double reg : {500.0, -500.0}) {
    AppBench b{sheets_named({"MOD_SCALE", "IFACE_IN_EXT_TABLES", "EXT_ENTRD"})};
    b.start();
    b.set("CNFG_EXTRACT.MIN_SP.A_NAME", 10);
    b.set("CNFG_EXTRACT.MAX_SP.A_NAME", 90);
    b.set("AI_MUX.EXT_ADM_IN_MODX.A_NAME", 0);
    b.set("MOD.MOD1.AW_V_4", reg);
    b.set("RMT_LOCAL.ANY_MOD_EN.OR", 1);
    b.run_ms(0);
    AllRgExecutedwMMM = 1;
    b.run_passes(RateGroup::R160, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE.A_NAME")), reg > 0 ? 1e34f : -1e34f);
    b.set("MOD_BW.BW_CMD.SEL_63", 1);
    b.run_passes(RateGroup::R160, 4);
    EXPECT_EQ(b.get("EXT_ENTRD.GOTO_M1_SP.LATCH_R"), 1) << reg;
    EXPECT_EQ(b.get("EXT_ENTRD.ENTRD_MUX.A_MUX_HSS"), reg > 0 ? 90 : 10) << reg;
    AllRgExecutedwMMM = 0;
  }
}

}  // namespace

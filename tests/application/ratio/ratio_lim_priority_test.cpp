// Limiter priorities and the PIDs' in-control flags: the on/off delay of the
// flags (52nd pass, a one-pass drop ignored, a 0.3 s condition ignored), the
// off-ratio conditions, the on-ratio table of mode 0, the mode-0 priority
// commands, the list frozen while a map limit holds, and forced speed
// priority when the generator breaker opens.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/ratio/ratio.h"

namespace {

// Mode 0 on a generator set with both breakers closed.
void mode_zero_generator(Tc6Bench& b) {
  b.set("CNFG_CHECK.GEN_SET.B_NAME", 1);
  b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
  b.set("RATIO_MODE.S_CTRL_MODE.B_MUX_N_1", 1);
  b.set("IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", 1);
  b.set("RATIO_MODE.EXT_CTRL_MODE.B_MUX_N_1", 1);
}

// A Modbus priority command for one 160 ms pass (68 speed, 69 extraction).
void modbus_command(Tc6Bench& b, int n) {
  const std::string pin = "MOD_BW.BW_CMD.SEL_" + std::to_string(n);
  b.set(pin, 1);
  b.run_passes(RateGroup::R160, 1);
  b.set(pin, 0);
  b.run_ms(400);
}

TEST(Tc6InControl, FlagsFollowTheirConditionThroughTheDelay) {
  struct Case {
    const char* condition;  // the select input that wins off ratio control
    const char* flag;
  };
  const Case cases[] = {
      {"HP_DRIVER.HP_LSS.SEL_1", "IN_CNTL_PID.SPD_PID_CTRL.B_NAME"},
      {"HP_DRIVER.S_LSS.SEL_3", "IN_CNTL_PID.INL_PID_CTRL.B_NAME"},
      {"HP_DRIVER.S_LSS.SEL_4", "IN_CNTL_PID.EXH_PID_CTRL.B_NAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    Tc6Bench b;
    b.run_ms(100);
    // A condition of 0.3 s changes nothing.
    b.set(c.condition, 1);
    b.run_ms(300);
    b.set(c.condition, 0);
    b.run_ms(1000);
    EXPECT_EQ(b.get(c.flag), 0);
    // On in the 52nd pass with the condition.
    b.set(c.condition, 1);
    EXPECT_EQ(b.passes_until(c.flag, 1, 100), 52);
    // A one-pass drop is ignored.
    b.set(c.condition, 0);
    b.run_passes(RateGroup::R10, 1);
    b.set(c.condition, 1);
    b.run_ms(1000);
    EXPECT_EQ(b.get(c.flag), 1);
    // Off in the 52nd pass without it.
    b.set(c.condition, 0);
    EXPECT_EQ(b.passes_until(c.flag, 0, 100), 52);
    // The HP valve limiter governing the HP demand takes every off-ratio flag.
    b.set(c.condition, 1);
    b.set("HP_DRIVER.HP_LSS.SEL_2", 1);
    b.run_ms(1000);
    EXPECT_EQ(b.get(c.flag), 0);
    EXPECT_EQ(b.get("IN_CNTL_PID.EXT_PID_CTRL.B_NAME"), 0);  // never in control off ratio
  }
}

TEST(Tc6InControl, OnRatioInModeZero) {
  struct Case {
    const char* what;
    bool map_limit, speed_priority, s_at_max;
    bool spd, ext;
  };
  const Case cases[] = {
      {"no map limit", false, true, false, true, true},
      {"map limit, speed priority", true, true, false, true, false},
      {"map limit, extraction priority", true, false, false, false, true},
      {"map limit, speed priority, S at its maximum", true, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tc6Bench b;
    b.configure(1);
    mode_zero_generator(b);
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);  // mode-0 priority as configured: speed
    b.run_passes(RateGroup::R160, 1);
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
    ASSERT_TRUE(b.go_on_ratio());
    b.set("RATIO_LIM.NOT_MAP_LMT_Z.ZMINUS1_B", 1);  // no limit in the previous pass: the list may change
    if (!c.speed_priority) modbus_command(b, 69);
    b.set("RATIO_LIM.NOT_MAP_LIMITD.NOT", !c.map_limit);
    b.set("RATIO_LIM.RATIO_LIM2.MAX_S_LMT", c.s_at_max);
    b.run_ms(1000);
    EXPECT_EQ(b.get("IFACE_OUT_RATIO.SPD_PRIO.B_NAME"), c.speed_priority);
    EXPECT_EQ(b.get("IN_CNTL_PID.SPD_PID_CTRL.B_NAME"), c.spd);
    EXPECT_EQ(b.get("IN_CNTL_PID.EXT_PID_CTRL.B_NAME"), c.ext);
  }
}

TEST(Tc6Priority, CommandsWaitForTheMapLimitUnlessSpeedIsForced) {
  Tc6Bench b;
  b.configure(1);
  mode_zero_generator(b);
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  b.run_passes(RateGroup::R160, 1);
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
  ASSERT_TRUE(b.go_on_ratio());
  b.set("RATIO_LIM.NOT_MAP_LMT_Z.ZMINUS1_B", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.SPD_PRIO.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.PRIORITY_SEL.B_NAME"), 1);

  // Extraction priority from Modbus, with no map limit: at once.
  modbus_command(b, 69);
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.MODE_0_PRIO.LATCH_R"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.SPD_PRIO.B_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.EXT_PRIO.B_NAME"), 1);

  // A map limit holds: a speed-priority command waits until it clears.
  b.set("RATIO_LIM.NOT_MAP_LMT_Z.ZMINUS1_B", 0);
  b.set("RATIO_LIM.RATIO_LIM2.MAP_LIMITD", 1);
  modbus_command(b, 68);
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.MODE_0_PRIO.LATCH_R"), 1);
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.MAP_LIMIT_HOLD_PRIO.LIST_1"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.EXT_PRIO.B_NAME"), 1);
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.EXT_PRIO_ACTIVE.AND"), 1);
  b.set("RATIO_LIM.NOT_MAP_LMT_Z.ZMINUS1_B", 1);
  b.run_ms(50);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.SPD_PRIO.B_NAME"), 1);
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.SPD_PRIO_ACTIVE.AND"), 1);

  // Back to extraction priority, then the limit holds and the generator
  // breaker opens: speed priority is forced in modes 0, 1 and 3 at once.
  modbus_command(b, 69);
  b.set("IFACE_IN_RATIO.PRIO_MODE_1.IN", 0);
  b.set("IFACE_IN_RATIO.PRIO_MODE_3.IN", 0);
  b.run_ms(400);
  ASSERT_EQ(b.get("RATIO_LIM_PRIORITY.MAP_LIMIT_HOLD_PRIO.LIST_1"), 0);
  ASSERT_EQ(b.get("RATIO_LIM_PRIORITY.MAP_LIMIT_HOLD_PRIO.LIST_2"), 0);
  b.set("RATIO_LIM.NOT_MAP_LMT_Z.ZMINUS1_B", 0);
  b.set("IFACE_OUT_LOAD.NOT_BOTH_BRKRS.NOT", 1);
  b.run_ms(100);
  for (int k : {1, 2, 4})
    EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.MAP_LIMIT_HOLD_PRIO.LIST_" + std::to_string(k)), 1) << k;
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.MAP_LIMIT_HOLD_PRIO.LIST_3"), 1);  // configured, not forced
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.SPD_PRIO.B_NAME"), 1);
}

TEST(Tc6Priority, PerLimitFlagsAndPressureControllerPriorities) {
  Tc6Bench b;
  b.configure(1);
  b.set("IFACE_IN_RATIO.CONFIG_B.IN_3", 1);  // the LP maximum gives way to extraction ...
  b.configure(1);
  b.set("CNFG_CHECK.N_GEN_SET.NOT", 1);  // ... on a unit without a generator
  b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.MODE_PRIO_SEL.B_MUX_N_1"), 1);
  EXPECT_EQ(b.get("RATIO_LIM_PRIORITY.LP_MAX_PRIO.B_NAME"), 0);
  for (const char* f : {"LP_MIN_PRIO", "HP_MAX_PRIO", "HP_MIN_PRIO", "P_MAX_PRIO", "P_MIN_PRIO", "S_MAX_PRIO"})
    EXPECT_EQ(b.get(std::string("RATIO_LIM_PRIORITY.") + f + ".B_NAME"), 1) << f;

  // Modes 1 ... 5 with the configured priorities (speed, or the first-named
  // pressure controller, true by default): the inlet and exhaust priorities.
  struct Mode {
    int mode;
    bool inl, exh;
  };
  for (const Mode& m : {Mode{1, false, false}, Mode{2, true, false}, Mode{3, false, false}, Mode{4, false, true},
                        Mode{5, true, false}, Mode{8, false, true}}) {
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", m.mode + 1);
    b.run_passes(RateGroup::R10, 1);
    EXPECT_EQ(b.get("IFACE_OUT_RATIO.INL_PRIO.B_NAME"), m.inl) << m.mode;
    EXPECT_EQ(b.get("IFACE_OUT_RATIO.EXH_PRIO.B_NAME"), m.exh) << m.mode;
  }
}

}  // namespace

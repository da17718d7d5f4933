// Sheet MOD_SPD_SP: the speed setpoint a master writes into holding register
// 1 of Modbus link 1. A value that has differed from the entered setpoint for
// the link's delay (or the master's go-to coil) sets the go-to latch and is
// sampled into a saved tunable in the next pass, limited to the minimum
// setpoint and the maximum governor speed, and offered to the speed reference
// with the other entered targets. The sheet also forms the target of the
// speed-reference step test.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* MAX_GOV = "IFACE_IN_SPEED.MAX_GOV.A_NAME";
constexpr const char* LINK_ALARM = "IFACE_IN_SPEED.MOD_LINK_ALARM.B_NAME";
constexpr const char* USE_MIN_LD = "SPD_REF.USE_MIN_LD.AND";
constexpr const char* LOWER_SP = "SPDC.LOWER_SP.A_SW";
constexpr const char* GOTO_LOAD = "ENTR_LOAD_SP.GOTO_LOAD_SP.LATCH_R";
constexpr const char* SER_LATCH = "ENTR_SETPT.H_SER_LAT.LATCH_R";

// Limits of an entered Modbus speed setpoint (rpm).
constexpr double kLow = -10, kHigh = 20000;

TC_SHEET(MOD_SPD_SP, "links") {
  // _R160_TASK_94, after MOD_SCALE.
  PassSeq q{RateGroup::R160, 94, 500};
  s.wire(s.block<ZMinus1>("M1_AW2_Z", RateGroup::R160).IN, "MOD.MOD1.AW_V_1");
  auto& m1 = s.add<SampledTune>("M1_SMP_TUN", q);
  s.tunable(m1.TUNE, 0, kLow, kHigh);
  s.wire(m1.ENBL_ENTER, 0);
  s.wire(m1.LO_LIM, kLow);
  s.wire(m1.HI_LIM, kHigh);
  s.wire(m1.LOAD, "SAMPLEMOD1.ZMINUS1_B");
  s.wire(m1.LOAD_VAL, "M1_AW2_Z.ZMINUS1");
  s.add<ACompare>("M1_EQUAL", q, {"M1_AW2_Z.ZMINUS1", "M1_SMP_TUN.SAMP_TUNE", 0});
  s.add<Nor<2>>("M1_CHANGED", q, {"M1_EQUAL.A_EQUAL", LINK_ALARM});
  s.add<Delay>("M1_DELAY", q, {"M1_CHANGED.NOR", "MOD.AW_DLY.A_NAME", 0});
  s.add<Or<2>>("MOD1_GO_TO", q, {"MOD_BW.BW_CMD.SEL_17", "M1_DELAY.DELAY"});
  s.add<And<2>>("USE_MOD1", q, {"RMT_LOCAL.ANY_MOD_EN.OR", "MOD1_GO_TO.OR"});
  s.add<OneShot>("M1_PLS", q, {"USE_MOD1.AND", 1});
  s.add<LatchR>("GOTO_M1_SP", q, {"M1_PLS.ONE_SHOT", "RST_M1_Z.ZMINUS1_B"});
  s.add<Add<2>>("MIN_LOAD", q, {"DROOP.RATED.A_NAME", "DROOP.F_MIN_LOAD.SAMP_TUNE"});
  s.add<ASw>("MIN_SETPT", q, {USE_MIN_LD, "MIN_LOAD.ADD", LOWER_SP});
  s.add<UpperFirstLimiter>("M1_SP", q, {"M1_SMP_TUN.SAMP_TUNE", "MIN_SETPT.A_SW", MAX_GOV});
  // Entered targets, the highest-numbered active one winning: 1 Modbus,
  // 2 display or tool, 4 load setpoint; 0 the setpoint as it stands.
  s.add<AMuxHss<4>>("ENTRD_MUX", q,
                    {"IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", "GOTO_M1_SP.LATCH_R", SER_LATCH, 0, GOTO_LOAD,
                     "M1_SP.A_LIMITER", "ENTR_SETPT.ENTR_SETPT_A_SW.A_SW", 0, "ENTR_LOAD_SP.A_LIMITER.A_LIMITER"});
  // Re-sample the register on a go-to, at power-up, on entering or leaving
  // minimum load and when link 1 is healthy again.
  s.add<OneShot>("MIN_LD_PLS", q, {USE_MIN_LD, 1});
  s.add<Not>("NOT_MIN_LD", q, {USE_MIN_LD});
  s.add<OneShot>("NT_MNLD_OS", q, {"NOT_MIN_LD.NOT", 1});
  s.add<Or<5>>("SMPL_M1", q,
               {"M1_PLS.ONE_SHOT", "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT", "NT_MNLD_OS.ONE_SHOT", "MIN_LD_PLS.ONE_SHOT",
                "ALARMS.LK1_NT_PLS.ONE_SHOT"});
  s.wire(s.block<ZMinus1B>("SAMPLEMOD1", RateGroup::R160).IN, "SMPL_M1.OR");
  auto& rst = s.add<Or<5>>("RST_M1", q);
  s.wire(rst.IN[0], SER_LATCH);
  s.wire(rst.IN[1], "ENTR_SETPT.H_SER_DIS.OR");
  s.tunable(rst.IN[2], false);
  s.wire(rst.IN[3], LINK_ALARM);
  s.wire(rst.IN[4], GOTO_LOAD);
  s.wire(s.block<ZMinus1B>("RST_M1_Z", RateGroup::R160).IN, "RST_M1.OR");

  // _R40_TASK_9, after the speed-setpoint pieces: the step-test target, the
  // reference of the previous pass plus the step, within the setpoint range.
  q = {RateGroup::R40, 9, 900};
  s.add<IToAnN<1>>("I_TO_AN", q, {"IFACE_IN_SPEED.SP_STEP.SAMP_ITUNE"});
  s.add<Add<2>>("ADD_STEP", q, {"I_TO_AN.OUT_1", "SPDC.MN_REF.ZMINUS1"});
  s.add<UpperFirstLimiter>("STEP_SP_LMT", q, {"ADD_STEP.ADD", LOWER_SP, MAX_GOV});
}

}  // namespace

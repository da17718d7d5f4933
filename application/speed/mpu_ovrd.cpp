// Sheet MPU_OVRD: failed-probe detection per probe and the failed-speed
// override at start, after a stop, during a controlled stop at minimum speed,
// at power-up and for a self-powered actuator.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* SPEED = "MPU.TURB_SPD.A_NAME";
constexpr const char* PWR_UP = "SD_LOGIC.PWR_UP_SD.ONE_SHOT";
constexpr const char* CONTACT = "BI_MUX.OVRD_MPU_CONT.B_NAME";
constexpr const char* RUN_CMD = "START.RUN_CMD.LATCH_R";
constexpr const char* NO_MPU2 = "CONF_VAL_2.NO_MPU2.NOT";
constexpr const char* SELFPWR_PREV = "S_PWRACT_O.ZMINUS1_B";

// Failure of one probe: at or below its failed-speed level, or below the
// channel's minimum measurable speed; no failure while overridden.
void probe_failure(SheetDecl& s, PassSeq& q, int n, const std::string& override_flag) {
  const std::string d = std::to_string(n);
  const std::string ch = "VANTAT92_IO.TSS_0" + d + ".";
  s.add<ACompare>("SPD" + d + "_FLD", q, {"MIN_SPD_" + d + ".A_NAME", ch + "TSS_VANTA"});
  auto& inhib = s.add<And<2>>("INHIB_MIN" + d, q);
  s.constant(inhib.IN[0], 1);
  s.wire(inhib.IN[1], ch + "MIN_SPEED");
  s.add<Or<2>>("SPD" + d + "FLD", q, {"SPD" + d + "_FLD.A_COMPARE", "INHIB_MIN" + d + ".AND"});
  s.add<BSw>("SS" + d + "_FLD", q, {override_flag, 0, "SPD" + d + "FLD.OR"});
}

// Controlled-stop override of one probe: below its level plus margin for 2 s
// in the controlled-stop step with speed control at its minimum.
void cstop_override(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  s.add<Not>("SPD" + d + "LTMIN", q, {"OVRD_OFF_" + d + ".A_COMPARE"});
  s.add<Delay>("SPD" + d + "LT_MIN", q, {"SPD" + d + "LTMIN.NOT", 2});
  if (n == 1) s.add<Or<2>>("OR_ATMIN", q, {"SPDC.CP_MINCTRL.A_COMPARE", "SPDC.CP_MINCTRL.A_EQUAL"});
  s.add<And<3>>(n == 1 ? "CSTOPOVRD1" : "CSTOP_OVRD", q,
                {"SPD" + d + "LT_MIN.DELAY", "SPDC.Z01_STEP.SFC_STEP", "OR_ATMIN.OR"});
}

// Start and stop override of one probe: a latch set when the unit stops or
// trips, reset once running above the level plus margin (or by the contact).
void start_override(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  const std::string off_level = "OVRD_OFF_" + d + ".A_COMPARE";
  s.add<Or<2>>("RST_OVRD" + d, q, {n == 1 ? CONTACT : off_level, n == 1 ? off_level : CONTACT});
  const std::string off_p = n == 1 ? "OVRD_OFF_P" : "OVD2_OFF_P";
  s.add<And<2>>(off_p, q, {"RST_OVRD" + d + ".OR", RUN_CMD});
  s.add<Latch>("OVRD_" + d, q, {"OR_NOTSTRP.OR", off_p + ".AND"});
  s.add<Or<2>>("OVRD_ON_" + d, q, {CONTACT, "OVRD_" + d + ".LATCH"});
  if (n == 1) s.add<Not>("N_TIME_1", q, {"STRT_DLY_1.DELAY"});
  s.add<And<2>>("EN_OVRD_" + d, q, {"OVRD_ON_" + d + ".OR", "N_TIME_1.NOT"});
}

TC_SHEET(MPU_OVRD, "speed") {
  // _R10_TASK_1: probe 1 right after speed channel 1 (key 100) ...
  PassSeq q{RateGroup::R10, 1, 110};
  s.add<Or<4>>("OVRD1_OR", q, {"OVRD_MPU_1.B_SW", "DLY_CTRL1.DELAY", PWR_UP, SELFPWR_PREV});
  probe_failure(s, q, 1, "OVRD1_OR.OR");

  // ... and probe 2 right after speed channel 2 (key 200).
  q = {RateGroup::R10, 1, 210};
  s.add<Or<5>>("OVRD_MPU2", q, {"DLY_CTRL2.DELAY", NO_MPU2, PWR_UP, "OVRD_MPU_2.B_SW", SELFPWR_PREV});
  probe_failure(s, q, 2, "OVRD_MPU2.OR");
  s.add<Or<2>>("MPU2_SD_L", q, {"SS2_FLD.B_SW", NO_MPU2});

  // _R10_TASK_10, later in the pass: all probes failed and the self-powered
  // actuator override (its unit delay is read by both probe overrides).
  q = {RateGroup::R10, 10, 100};
  auto& not_sd = s.block<ZMinus1B>("NOT_SD_Z", RateGroup::R10);
  s.wire(not_sd.IN, "SHUTDOWNS.NOT_SD.NOT");
  s.add<And<3>>("B_MPUS_FLD", q, {"SS1_FLD.B_SW", "MPU2_SD_L.OR", "NOT_SD_Z.ZMINUS1_B"});
  s.add<ACompare>("MPU_COMP", q, {"DRVR_SCALE.SLF_PWR_PCT.MULTIPLY", SPEED, 5});
  s.add<Or<2>>("OR_NOTSTRP", q, {"NSTR_SH.ONE_SHOT", "IFACE_IN_START.ANY_SD.B_NAME"});
  s.add<BSw>("SELFPWRED", q, {"SLFPWR_MPUOVR.AND", "MPU_COMP.A_COMPARE"});
  auto& selfpwr_z = s.block<ZMinus1B>("S_PWRACT_O", RateGroup::R10);
  s.wire(selfpwr_z.IN, "SELFPWRED.B_SW");

  // _R160_TASK_2, after the configuration diagnostics of MPU: failed-speed
  // levels in use.
  q = {RateGroup::R160, 2, 140};
  s.add<AName>("MIN_SPD_1", q, {"CNFG_SPEED.SPD1_LOW_SP.A_NAME"});
  s.add<AName>("MIN_SPD_2", q, {"CNFG_SPEED.SPD2_LOW_SP.A_NAME"});

  // _R160_TASK_2, after the self-powered threshold setting: levels that end
  // the overrides and the start timer.
  q = {RateGroup::R160, 2, 150};
  auto& lvl2 = s.add<Add<2>>("MIN_LVL_2", q, {"MIN_SPD_2.A_NAME"});
  s.tunable(lvl2.IN[1], 50, 50, 1000);
  s.add<ACompare>("OVRD_OFF_2", q, {SPEED, "MIN_LVL_2.ADD"});
  auto& lvl1 = s.add<Add<2>>("MIN_LVL_1", q, {"MIN_SPD_1.A_NAME"});
  s.tunable(lvl1.IN[1], 50, 10, 1000);
  s.add<AName>("OVRD_TIME", q, {"IFACE_IN_START.MPU_OVRD_TIME.A_NAME"});
  s.add<Delay>("STRT_DLY_1", q, {RUN_CMD, "OVRD_TIME.A_NAME"});
  app.sheet("IFACE_OUT_START").add<IName>("MPU_OVRD_TIME_REM", q, {"MPU_OVRD.STRT_DLY_1.R_TIME"});

  // _R160_TASK_125, after the speed monitor of MPU: the controlled-stop
  // terms (the start/stop latches of _R160_TASK_2 read them a pass later).
  PassSeq stop{RateGroup::R160, 125, 1100};
  s.add<ACompare>("OVRD_OFF_1", stop, {SPEED, "MIN_LVL_1.ADD"});
  cstop_override(s, stop, 1);
  cstop_override(s, stop, 2);

  // _R160_TASK_2, after the levels: controlled-stop off-delays, start/stop
  // latches, selection.
  q = {RateGroup::R160, 2, 180};
  s.add<Delay>("DLY_CTRL1", q, {"CSTOPOVRD1.AND", 0, 0.32});
  s.add<Delay>("DLY_CTRL2", q, {"CSTOP_OVRD.AND", 0, 0.32});
  start_override(s, q, 1);
  start_override(s, q, 2);
  s.add<BSw>("MPU2_OVRD", q, {"CNFG_CHECK.USE_MPU2.B_NAME", "OVRD_MPU2.OR"});
  s.add<Not>("NOSD", q, {"SPDC.Z00_STEP.SFC_STEP"});
  s.add<OneShot>("NSTR_SH", q, {"START.NOT_STRTD.NOT", 0.32});
  s.add<Or<2>>("USE_TMR", q, {"IFACE_IN_START.USE_MPU_OVRD_TIME.B_NAME", CONTACT});
  for (const std::string d : {"1", "2"})
    s.add<BSw>("OVRD_MPU_" + d, q, {"USE_TMR.OR", "EN_OVRD_" + d + ".AND", "OVRD_ON_" + d + ".OR"});
  s.add<And<2>>("SLFPWR_MPUOVR", q, {"DRVR_SCALE.SELFPWRACT_OK.AND", "IFACE_IN_VLV.SLFPWR_MPUOVR.B_NAME"});
}

}  // namespace

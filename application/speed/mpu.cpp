// Sheet MPU: the turbine speed from the two speed probes and the simulator,
// the start-up clamp, the speed levels against idle and minimum governor, the
// failed-speed configuration diagnostics and the speed monitor.
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* SPEED = "MPU.TURB_SPD.A_NAME";
constexpr const char* MIN_GOV = "CNFG_SETPT.MIN_GOV.A_NAME";
constexpr const char* USE_MPU2 = "CNFG_CHECK.USE_MPU2.B_NAME";

// Probe value: the measured value while the channel is below its minimum
// measurable speed and reads no more than its floor, else the channel speed.
void probe_value(SheetDecl& s, PassSeq& q, const std::string& k) {
  const std::string ch = "VANTAT92_IO.TSS_" + k + ".";
  s.add<ACompare>("MON" + k + "_LO", q, {ch + "TSS_VANTA", ch + "MONITOR"});
  s.add<And<2>>("MON" + k + "_OK", q, {"MON" + k + "_LO.A_COMPARE", ch + "MIN_SPEED"});
  s.add<ASw>("TSS_" + k, q, {"MON" + k + "_OK.AND", ch + "MONITOR", ch + "TSS_VANTA"});
}

// Failed-speed level check and frequency range check of one probe's
// configuration (160 ms diagnostics).
void probe_diagnostics(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  const std::string cfg = "CNFG_SPEED.SPD" + d;
  s.add<ACompare>("OST_LIM_GT_MAX_SPD" + d, q, {"CNFG_SETPT.OST_LIMIT.A_NAME", cfg + "_MAXSPD.A_NAME"});
  if (n == 2) {
    s.add<And<2>>("MAX_SPD2_USED", q, {"OST_LIM_GT_MAX_SPD2.A_COMPARE", USE_MPU2});
    s.add<Or<2>>("OST_LIM_GT_MAX_SPD", q, {"OST_LIM_GT_MAX_SPD1.A_COMPARE", "MAX_SPD2_USED.AND"});
  }
  s.add<AName>("RATIO" + d, q, {cfg + "_GEAR.A_NAME"});
  s.add<IToAnN<1>>("TEETH" + d, q, {cfg + "_TEETH.I_NAME"});
  s.add<Multiply<2>>("HZ_TO_RPM" + d, q, {"TEETH" + d + ".OUT_1", "RATIO" + d + ".A_NAME"});
  s.add<Divide>("HZ_RPM_RAT" + d, q, {"HZ_TO_RPM" + d + ".MULTIPLY", 60});
  s.add<Multiply<2>>("MAX_SPD_HZ" + d, q, {cfg + "_MAXSPD.A_NAME", "HZ_RPM_RAT" + d + ".DIVIDE"});
  s.add<ACompare>(n == 1 ? "SPD1_GT_MAX" : "SPD2_GT", q, {"MAX_SPD_HZ" + d + ".MULTIPLY", 35000});
  if (n == 2) s.add<And<2>>("SPD2_GT_MAX", q, {"SPD2_GT.A_COMPARE", USE_MPU2});
}

// Whether a probe's failed-speed level lies too close to its channel's floor.
void level_check(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  const std::string cfg = "CNFG_SPEED.SPD" + d;
  s.add<Multiply<3>>("MIN_SPD_CK" + d, q, {cfg + "_MAXSPD.A_NAME", 0.02, "BUFFER.A_NAME"});
  s.add<ACompare>("SP" + d + "_MN_CHK", q, {"MIN_SPD_CK" + d + ".MULTIPLY", cfg + "_LOW_SP.A_NAME"});
  if (n == 2) s.add<And<2>>("SP2_MINERR", q, {"SP2_MN_CHK.A_COMPARE", USE_MPU2});
}

TC_SHEET(MPU, "speed") {
  // _R10_TASK_2, first: start-up clamp, probe values, selection; the selected
  // speed is also published to the start sequence.
  PassSeq q{RateGroup::R10, 2, 100};
  auto& pwr = s.add<Delay>("PWR_UP_DLY", q, {1});
  s.tunable(pwr.DLY_TIME, 2, 0, 5);
  s.add<ASw>("MAXSPD_DLY", q, {"PWR_UP_DLY.DELAY", "MAX_SPD.A_MAX"});
  probe_value(s, q, "01");
  probe_value(s, q, "02");
  s.add<ASw>("SPEED_SW", q, {USE_MPU2, "TSS_02.A_SW"});
  // The low limit is tested after the high clamp: during the start-up clamp
  // (high limit 0) the speed is 0 with both limit flags set.
  auto& sel = s.add<Hss<3>>("TURB_SPEED", q,
                            {"TSS_01.A_SW", "SPEED_SW.A_SW", "SPEED_SIM.ENA_SIMSPD.A_SW", "MAXSPD_DLY.A_SW"});
  sel.low_after_high = true;
  s.add<AName>("TURB_SPD", q, {"TURB_SPEED.HSS_BUS"});
  app.sheet("IFACE_IN_START").add<AName>("TURB_SPEED", q, {SPEED});

  // _R80_TASK_10: speed levels.
  q = {RateGroup::R80, 10, 100};
  s.add<ACompare>("SPD_LT_MIN", q, {MIN_GOV, SPEED});
  auto& gt_min = s.add<ACompare>("SPD_GT_MIN", q, {SPEED, MIN_GOV});
  s.tunable(gt_min.HYSTER, -50, -1000, 1000);
  s.add<ACompare>("SETPT_MIN", q, {MIN_GOV, "IFACE_OUT_SPEED.Z_SETPOINT.A_NAME"});
  auto& gt_idl = s.add<ACompare>("SPD_GT_IDL", q, {SPEED, "IFACE_IN_SPEED.IDLE_1.A_NAME"});
  s.tunable(gt_idl.HYSTER, -5, -10, 10);
  s.add<Not>("SPD_LT_IDL", q, {"SPD_GT_IDL.A_COMPARE"});

  // _R160_TASK_49, with the speed checks of the configuration and after the
  // probe-2 list of CNFG_SPEED: configuration diagnostics.
  q = {RateGroup::R160, 49, 2000};
  probe_diagnostics(s, q, 1);
  probe_diagnostics(s, q, 2);
  settings::real(s, q, "BUFFER", 1.02, 1, 1.5);
  level_check(s, q, 1);
  level_check(s, q, 2);

  // _R160_TASK_125, after the Modbus values of MOD_SCALE and before the
  // controlled-stop terms of MPU_OVRD: the speed monitor, idle-at-minimum,
  // the maximum speed and the entered minimum.
  q = {RateGroup::R160, 125, 1000};
  s.add<Multiply<2>>("SPDDIV2", q, {SPEED, 0.5});
  auto& mon = s.add<Lag>("SPD_MONTOR", q);
  s.tunable(mon.LAG_TAU, 0.8, 0, 2);
  s.wire(mon.IN, "SPDDIV2.MULTIPLY");
  s.named(mon.DERIV);
  s.add<Multiply<2>>("SPD_DRV", q, {"SPD_MONTOR.DERIV", 2});
  s.add<Multiply<2>>("SPEED", q, {"SPD_MONTOR.LAG", 2});
  s.add<And<3>>("IDLE_MIN", q, {"CNFG_CHECK.OTHR_STRT.OR", "SPD_LT_MIN.A_COMPARE", "SETPT_MIN.A_COMPARE"});
  s.add<AMax<2>>("MAX_SPD", q, {"CNFG_SPEED.SPD1_MAXSPD.A_NAME", "CNFG_SPEED.SPD2_MAXSPD.A_NAME"});
  s.add<AMuxHss<2>>("MIN_ENTR", q,
                    {MIN_GOV, "IDLE_MIN.AND", "SPD_REF.USE_MIN_LD.AND", "IFACE_IN_SPEED.IDLE_1.A_NAME",
                     "SPD_REF.MIN_LOAD.ADD"});
}

}  // namespace

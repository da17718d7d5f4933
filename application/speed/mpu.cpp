// Sheet MPU: the turbine speed from the two speed probes and the simulator,
// the start-up clamp, the speed levels against idle and minimum governor, the
// failed-speed configuration diagnostics and the speed monitor.
#include "application/speed/speed_sheets.h"
#include "application/speed/sheet_util.h"
#include "application/speed/task_order.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"

using namespace task_order;
using speed_util::tunable;

namespace {

constexpr const char* SPEED = "MPU.TURB_SPD.A_NAME";
constexpr const char* MIN_GOV = "CNFG_SETPT.MIN_GOV.A_NAME";

// Probe value: the measured value while the channel is below its minimum
// measurable speed and reads no more than its floor, else the channel speed.
void probe_value(SheetDecl& s, PassSeq& q, int n) {
  const std::string ch = n == 1 ? "VANTAT92_IO.TSS_01." : "VANTAT92_IO.TSS_02.";
  const std::string k = n == 1 ? "01" : "02";
  auto& lo = s.block<ACompare>("MON" + k + "_LO", q);
  s.wire(lo.IN_1, ch + "TSS_VANTA");
  s.wire(lo.IN_2, ch + "MONITOR");
  auto& ok = s.block<And<2>>("MON" + k + "_OK", q);
  s.wire(ok.IN[0], "MON" + k + "_LO.A_COMPARE");
  s.wire(ok.IN[1], ch + "MIN_SPEED");
  auto& sw = s.block<ASw>("TSS_" + k, q);
  s.wire(sw.CTRL, "MON" + k + "_OK.AND");
  s.wire(sw.NO, ch + "MONITOR");
  s.wire(sw.NC, ch + "TSS_VANTA");
}

// Failed-speed level check and frequency range check of one probe's
// configuration (160 ms diagnostics).
void probe_diagnostics(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  const std::string cfg = "CNFG_SPEED.SPD" + d;
  auto& ost = s.block<ACompare>("OST_LIM_GT_MAX_SPD" + d, q);
  s.wire(ost.IN_1, "CNFG_SETPT.OST_LIMIT.A_NAME");
  s.wire(ost.IN_2, cfg + "_MAXSPD.A_NAME");
  if (n == 2) {
    auto& used = s.block<And<2>>("MAX_SPD2_USED", q);
    s.wire(used.IN[0], "OST_LIM_GT_MAX_SPD2.A_COMPARE");
    s.wire(used.IN[1], "CNFG_CHECK.USE_MPU2.B_NAME");
    auto& any = s.block<Or<2>>("OST_LIM_GT_MAX_SPD", q);
    s.wire(any.IN[0], "OST_LIM_GT_MAX_SPD1.A_COMPARE");
    s.wire(any.IN[1], "MAX_SPD2_USED.AND");
  }
  auto& ratio = s.block<AName>("RATIO" + d, q);
  s.wire(ratio.IN, cfg + "_GEAR.A_NAME");
  auto& teeth = s.block<IToAnN<1>>("TEETH" + d, q);
  s.wire(teeth.IN[0], cfg + "_TEETH.I_NAME");
  auto& hz_rpm = s.block<Multiply<2>>("HZ_TO_RPM" + d, q);
  s.wire(hz_rpm.IN[0], "TEETH" + d + ".OUT_1");
  s.wire(hz_rpm.IN[1], "RATIO" + d + ".A_NAME");
  auto& per_rpm = s.block<Divide>("HZ_RPM_RAT" + d, q);
  s.wire(per_rpm.IN_1, "HZ_TO_RPM" + d + ".MULTIPLY");
  s.preset(per_rpm.IN_2, 60);
  auto& max_hz = s.block<Multiply<2>>("MAX_SPD_HZ" + d, q);
  s.wire(max_hz.IN[0], cfg + "_MAXSPD.A_NAME");
  s.wire(max_hz.IN[1], "HZ_RPM_RAT" + d + ".DIVIDE");
  auto& gt = s.block<ACompare>(n == 1 ? "SPD1_GT_MAX" : "SPD2_GT", q);
  s.wire(gt.IN_1, "MAX_SPD_HZ" + d + ".MULTIPLY");
  s.preset(gt.IN_2, 35000);
  if (n == 2) {
    auto& used = s.block<And<2>>("SPD2_GT_MAX", q);
    s.wire(used.IN[0], "SPD2_GT.A_COMPARE");
    s.wire(used.IN[1], "CNFG_CHECK.USE_MPU2.B_NAME");
  }
}

void level_check(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  const std::string cfg = "CNFG_SPEED.SPD" + d;
  auto& ck = s.block<Multiply<3>>("MIN_SPD_CK" + d, q);
  s.wire(ck.IN[0], cfg + "_MAXSPD.A_NAME");
  s.preset(ck.IN[1], 0.02);
  s.wire(ck.IN[2], "BUFFER.A_NAME");
  auto& chk = s.block<ACompare>("SP" + d + "_MN_CHK", q);
  s.wire(chk.IN_1, "MIN_SPD_CK" + d + ".MULTIPLY");
  s.wire(chk.IN_2, cfg + "_LOW_SP.A_NAME");
  if (n == 2) {
    auto& err = s.block<And<2>>("SP2_MINERR", q);
    s.wire(err.IN[0], "SP2_MN_CHK.A_COMPARE");
    s.wire(err.IN[1], "CNFG_CHECK.USE_MPU2.B_NAME");
  }
}

}  // namespace

void declare_MPU(AppDecl& app) {
  SheetDecl& s = app.sheet("MPU");

  // 10 ms, second task: start-up clamp, probe values, selection.
  PassSeq q{RateGroup::R10, R10_SELECT, R10_SPEED_SELECT};
  auto& pwr = s.block<Delay>("PWR_UP_DLY", q);
  s.preset(pwr.TRIGGER, 1);
  tunable(s, pwr.DLY_TIME, 2, 0, 5);
  auto& clamp = s.block<ASw>("MAXSPD_DLY", q);
  s.wire(clamp.CTRL, "PWR_UP_DLY.DELAY");
  s.wire(clamp.NO, "MAX_SPD.A_MAX");
  probe_value(s, q, 1);
  probe_value(s, q, 2);
  auto& sw2 = s.block<ASw>("SPEED_SW", q);
  s.wire(sw2.CTRL, "CNFG_CHECK.USE_MPU2.B_NAME");
  s.wire(sw2.NO, "TSS_02.A_SW");
  // The low limit is tested after the high clamp: during the start-up clamp
  // (high limit 0) the speed is 0 with both limit flags set.
  auto& sel = s.block<Hss<3>>("TURB_SPEED", q);
  sel.low_after_high = true;
  s.wire(sel.IN[0], "TSS_01.A_SW");
  s.wire(sel.IN[1], "SPEED_SW.A_SW");
  s.wire(sel.IN[2], "SPEED_SIM.ENA_SIMSPD.A_SW");
  s.wire(sel.HI_LIM, "MAXSPD_DLY.A_SW");
  auto& spd = s.block<AName>("TURB_SPD", q);
  s.wire(spd.IN, "TURB_SPEED.HSS_BUS");
  SheetDecl& start_in = app.sheet("IFACE_IN_START");
  auto& copy = start_in.block<AName>("TURB_SPEED", q);
  start_in.wire(copy.IN, SPEED);

  // 80 ms: speed levels.
  q = {RateGroup::R80, R80_LEVELS, R80_SPEED_LEVELS};
  auto& lt_min = s.block<ACompare>("SPD_LT_MIN", q);
  s.wire(lt_min.IN_1, MIN_GOV);
  s.wire(lt_min.IN_2, SPEED);
  auto& gt_min = s.block<ACompare>("SPD_GT_MIN", q);
  s.wire(gt_min.IN_1, SPEED);
  s.wire(gt_min.IN_2, MIN_GOV);
  tunable(s, gt_min.HYSTER, -50, -1000, 1000);
  auto& sp_min = s.block<ACompare>("SETPT_MIN", q);
  s.wire(sp_min.IN_1, MIN_GOV);
  s.wire(sp_min.IN_2, "IFACE_OUT_SPEED.Z_SETPOINT.A_NAME");
  auto& gt_idl = s.block<ACompare>("SPD_GT_IDL", q);
  s.wire(gt_idl.IN_1, SPEED);
  s.wire(gt_idl.IN_2, "IFACE_IN_SPEED.IDLE_1.A_NAME");
  tunable(s, gt_idl.HYSTER, -5, -10, 10);
  auto& lt_idl = s.block<Not>("SPD_LT_IDL", q);
  s.wire(lt_idl.IN, "SPD_GT_IDL.A_COMPARE");

  // 160 ms: configuration diagnostics (after the hold reset of ACCEL), the
  // maximum speed, idle-at-minimum, the entered minimum and the monitor.
  q = {RateGroup::R160, R160_SPEED, R160_DIAGNOSTICS};
  probe_diagnostics(s, q, 1);
  probe_diagnostics(s, q, 2);
  auto& buffer = s.block<AName>("BUFFER", q);
  tunable(s, buffer.IN, 1.02, 1, 1.5);
  level_check(s, q, 1);
  level_check(s, q, 2);

  q = {RateGroup::R160, R160_SPEED, R160_SPEED_MONITOR};
  auto& max_spd = s.block<AMax<2>>("MAX_SPD", q);
  s.wire(max_spd.IN[0], "CNFG_SPEED.SPD1_MAXSPD.A_NAME");
  s.wire(max_spd.IN[1], "CNFG_SPEED.SPD2_MAXSPD.A_NAME");
  auto& idle_min = s.block<And<3>>("IDLE_MIN", q);
  s.wire(idle_min.IN[0], "CNFG_CHECK.OTHR_STRT.OR");
  s.wire(idle_min.IN[1], "SPD_LT_MIN.A_COMPARE");
  s.wire(idle_min.IN[2], "SETPT_MIN.A_COMPARE");
  auto& entr = s.block<AMuxHss<2>>("MIN_ENTR", q);
  s.wire(entr.DFLT, MIN_GOV);
  s.wire(entr.SEL[0], "IDLE_MIN.AND");
  s.wire(entr.IN[0], "IFACE_IN_SPEED.IDLE_1.A_NAME");
  s.wire(entr.SEL[1], "SPD_REF.USE_MIN_LD.AND");
  s.wire(entr.IN[1], "SPD_REF.MIN_LOAD.ADD");
  auto& half = s.block<Multiply<2>>("SPDDIV2", q);
  s.wire(half.IN[0], SPEED);
  s.preset(half.IN[1], 0.5);
  auto& mon = s.block<Lag>("SPD_MONTOR", q);
  s.wire(mon.IN, "SPDDIV2.MULTIPLY");
  s.named(mon.DERIV);
  tunable(s, mon.LAG_TAU, 0.8, 0, 2);
  auto& speed = s.block<Multiply<2>>("SPEED", q);
  s.wire(speed.IN[0], "SPD_MONTOR.LAG");
  s.preset(speed.IN[1], 2);
  auto& drv = s.block<Multiply<2>>("SPD_DRV", q);
  s.wire(drv.IN[0], "SPD_MONTOR.DERIV");
  s.preset(drv.IN[1], 2);
}

// Sheets MPU_OVRD and S_MPU_OVRD: failed-probe detection per probe and the
// failed-speed override at start, after a stop, during a controlled stop at
// minimum speed, at power-up and for a self-powered actuator.
#include "application/speed/speed_sheets.h"
#include "application/speed/sheet_util.h"
#include "application/speed/task_order.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"

using namespace task_order;
using speed_util::tunable;

namespace {

constexpr const char* SPEED = "MPU.TURB_SPD.A_NAME";
constexpr const char* PWR_UP = "SD_LOGIC.PWR_UP_SD.ONE_SHOT";
constexpr const char* CONTACT = "BI_MUX.OVRD_MPU_CONT.B_NAME";
constexpr const char* RUN_CMD = "START.RUN_CMD.LATCH_R";

// Failure of one probe: at or below its failed-speed level, or below the
// channel's minimum measurable speed; no failure while overridden.
void probe_failure(SheetDecl& s, PassSeq& q, int n, const std::string& override_flag) {
  const std::string d = std::to_string(n);
  const std::string ch = n == 1 ? "VANTAT92_IO.TSS_01." : "VANTAT92_IO.TSS_02.";
  auto& lvl = s.block<ACompare>("SPD" + d + "_FLD", q);
  s.wire(lvl.IN_1, "MIN_SPD_" + d + ".A_NAME");
  s.wire(lvl.IN_2, ch + "TSS_VANTA");
  auto& inhib = s.block<And<2>>("INHIB_MIN" + d, q);
  s.constant(inhib.IN[0], 1);
  s.wire(inhib.IN[1], ch + "MIN_SPEED");
  auto& fld = s.block<Or<2>>("SPD" + d + "FLD", q);
  s.wire(fld.IN[0], "SPD" + d + "_FLD.A_COMPARE");
  s.wire(fld.IN[1], "INHIB_MIN" + d + ".AND");
  auto& ss = s.block<BSw>("SS" + d + "_FLD", q);
  s.wire(ss.CTRL, override_flag);
  s.wire(ss.NC, "SPD" + d + "FLD.OR");
}

// Controlled-stop override of one probe: below its level plus margin for 2 s
// in the controlled-stop step with speed control at its minimum.
void cstop_override(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  auto& lt = s.block<Not>("SPD" + d + "LTMIN", q);
  s.wire(lt.IN, "OVRD_OFF_" + d + ".A_COMPARE");
  auto& dly = s.block<Delay>("SPD" + d + "LT_MIN", q);
  s.wire(dly.TRIGGER, "SPD" + d + "LTMIN.NOT");
  s.preset(dly.DLY_TIME, 2);
  if (n == 1) {
    auto& at_min = s.block<Or<2>>("OR_ATMIN", q);
    s.wire(at_min.IN[0], "SPDC.CP_MINCTRL.A_COMPARE");
    s.wire(at_min.IN[1], "SPDC.CP_MINCTRL.A_EQUAL");
  }
  auto& ovrd = s.block<And<3>>(n == 1 ? "CSTOPOVRD1" : "CSTOP_OVRD", q);
  s.wire(ovrd.IN[0], "SPD" + d + "LT_MIN.DELAY");
  s.wire(ovrd.IN[1], "SPDC.Z01_STEP.SFC_STEP");
  s.wire(ovrd.IN[2], "OR_ATMIN.OR");
}

// Start and stop override of one probe: a latch set when the unit stops or
// trips, reset once running above the level plus margin (or by the contact).
void start_override(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  auto& rst = s.block<Or<2>>("RST_OVRD" + d, q);
  s.wire(rst.IN[0], n == 1 ? CONTACT : "OVRD_OFF_2.A_COMPARE");
  s.wire(rst.IN[1], n == 1 ? "OVRD_OFF_1.A_COMPARE" : CONTACT);
  const std::string off_p = n == 1 ? "OVRD_OFF_P" : "OVD2_OFF_P";
  auto& off = s.block<And<2>>(off_p, q);
  s.wire(off.IN[0], "RST_OVRD" + d + ".OR");
  s.wire(off.IN[1], RUN_CMD);
  auto& latch = s.block<Latch>("OVRD_" + d, q);
  s.wire(latch.SET, "OR_NOTSTRP.OR");
  s.wire(latch.RST, off_p + ".AND");
  auto& on_ = s.block<Or<2>>("OVRD_ON_" + d, q);
  s.wire(on_.IN[0], CONTACT);
  s.wire(on_.IN[1], "OVRD_" + d + ".LATCH");
  if (n == 1) {
    auto& n_time = s.block<Not>("N_TIME_1", q);
    s.wire(n_time.IN, "STRT_DLY_1.DELAY");
  }
  auto& en = s.block<And<2>>("EN_OVRD_" + d, q);
  s.wire(en.IN[0], "OVRD_ON_" + d + ".OR");
  s.wire(en.IN[1], "N_TIME_1.NOT");
}

}  // namespace

void declare_MPU_OVRD(AppDecl& app) {
  SheetDecl& s = app.sheet("MPU_OVRD");

  // 10 ms, first task: probe 1 right after channel 1, probe 2 after channel 2.
  PassSeq q{RateGroup::R10, R10_CHANNELS, R10_PROBE_1};
  auto& ovrd1 = s.block<Or<4>>("OVRD1_OR", q);
  s.wire(ovrd1.IN[0], "OVRD_MPU_1.B_SW");
  s.wire(ovrd1.IN[1], "DLY_CTRL1.DELAY");
  s.wire(ovrd1.IN[2], PWR_UP);
  s.wire(ovrd1.IN[3], "S_PWRACT_O.ZMINUS1_B");
  probe_failure(s, q, 1, "OVRD1_OR.OR");

  q = {RateGroup::R10, R10_CHANNELS, R10_PROBE_2};
  auto& ovrd2 = s.block<Or<5>>("OVRD_MPU2", q);
  s.wire(ovrd2.IN[0], "DLY_CTRL2.DELAY");
  s.wire(ovrd2.IN[1], "CONF_VAL_2.NO_MPU2.NOT");
  s.wire(ovrd2.IN[2], PWR_UP);
  s.wire(ovrd2.IN[3], "OVRD_MPU_2.B_SW");
  s.wire(ovrd2.IN[4], "S_PWRACT_O.ZMINUS1_B");
  probe_failure(s, q, 2, "OVRD_MPU2.OR");
  auto& sd_l = s.block<Or<2>>("MPU2_SD_L", q);
  s.wire(sd_l.IN[0], "SS2_FLD.B_SW");
  s.wire(sd_l.IN[1], "CONF_VAL_2.NO_MPU2.NOT");

  // 10 ms, later in the pass.
  q = {RateGroup::R10, R10_LATER, R10_PROBE_STATUS};
  auto& not_sd = s.block<ZMinus1B>("NOT_SD_Z", RateGroup::R10);
  s.wire(not_sd.IN, "SHUTDOWNS.NOT_SD.NOT");
  auto& all = s.block<And<3>>("B_MPUS_FLD", q);
  s.wire(all.IN[0], "SS1_FLD.B_SW");
  s.wire(all.IN[1], "MPU2_SD_L.OR");
  s.wire(all.IN[2], "NOT_SD_Z.ZMINUS1_B");
  auto& comp = s.block<ACompare>("MPU_COMP", q);
  s.wire(comp.IN_1, "DRVR_SCALE.SLF_PWR_PCT.MULTIPLY");
  s.wire(comp.IN_2, SPEED);
  s.preset(comp.HYSTER, 5);
  auto& notstrp = s.block<Or<2>>("OR_NOTSTRP", q);
  s.wire(notstrp.IN[0], "NSTR_SH.ONE_SHOT");
  s.wire(notstrp.IN[1], "IFACE_IN_START.ANY_SD.B_NAME");
  auto& selfpwr = s.block<BSw>("SELFPWRED", q);
  s.wire(selfpwr.CTRL, "SLFPWR_MPUOVR.AND");
  s.wire(selfpwr.NO, "MPU_COMP.A_COMPARE");
  auto& selfpwr_z = s.block<ZMinus1B>("S_PWRACT_O", RateGroup::R10);
  s.wire(selfpwr_z.IN, "SELFPWRED.B_SW");

  // 160 ms: failed-speed levels in use.
  q = {RateGroup::R160, R160_SPEED, R160_FAILED_LEVELS};
  for (int n = 1; n <= 2; ++n) {
    auto& lvl = s.block<AName>("MIN_SPD_" + std::to_string(n), q);
    s.wire(lvl.IN, "CNFG_SPEED.SPD" + std::to_string(n) + "_LOW_SP.A_NAME");
  }

  // 160 ms: levels that end the overrides, the start timer, controlled stop.
  q = {RateGroup::R160, R160_SPEED, R160_OVRD_TIMERS};
  auto& lvl2 = s.block<Add<2>>("MIN_LVL_2", q);
  s.wire(lvl2.IN[0], "MIN_SPD_2.A_NAME");
  tunable(s, lvl2.IN[1], 50, 50, 1000);
  auto& off2 = s.block<ACompare>("OVRD_OFF_2", q);
  s.wire(off2.IN_1, SPEED);
  s.wire(off2.IN_2, "MIN_LVL_2.ADD");
  auto& lvl1 = s.block<Add<2>>("MIN_LVL_1", q);
  s.wire(lvl1.IN[0], "MIN_SPD_1.A_NAME");
  tunable(s, lvl1.IN[1], 50, 10, 1000);
  auto& otime = s.block<AName>("OVRD_TIME", q);
  s.wire(otime.IN, "IFACE_IN_START.MPU_OVRD_TIME.A_NAME");
  auto& strt = s.block<Delay>("STRT_DLY_1", q);
  s.wire(strt.TRIGGER, RUN_CMD);
  s.wire(strt.DLY_TIME, "OVRD_TIME.A_NAME");
  SheetDecl& start_out = app.sheet("IFACE_OUT_START");
  auto& rem = start_out.block<IName>("MPU_OVRD_TIME_REM", q);
  start_out.wire(rem.IN, "MPU_OVRD.STRT_DLY_1.R_TIME");
  auto& off1 = s.block<ACompare>("OVRD_OFF_1", q);
  s.wire(off1.IN_1, SPEED);
  s.wire(off1.IN_2, "MIN_LVL_1.ADD");
  cstop_override(s, q, 1);
  cstop_override(s, q, 2);

  // 160 ms: controlled-stop off-delays, start/stop latches, selection.
  q = {RateGroup::R160, R160_SPEED, R160_OVERRIDES};
  for (int n = 1; n <= 2; ++n) {
    auto& dly = s.block<Delay>("DLY_CTRL" + std::to_string(n), q);
    s.wire(dly.TRIGGER, n == 1 ? "CSTOPOVRD1.AND" : "CSTOP_OVRD.AND");
    s.preset(dly.NEG_DTIME, 0.32);
  }
  start_override(s, q, 1);
  start_override(s, q, 2);
  auto& mpu2 = s.block<BSw>("MPU2_OVRD", q);
  s.wire(mpu2.CTRL, "CNFG_CHECK.USE_MPU2.B_NAME");
  s.wire(mpu2.NO, "OVRD_MPU2.OR");
  auto& nosd = s.block<Not>("NOSD", q);
  s.wire(nosd.IN, "SPDC.Z00_STEP.SFC_STEP");
  auto& nstr = s.block<OneShot>("NSTR_SH", q);
  s.wire(nstr.TRIGGER, "START.NOT_STRTD.NOT");
  s.preset(nstr.DLY_TIME, 0.32);
  auto& tmr = s.block<Or<2>>("USE_TMR", q);
  s.wire(tmr.IN[0], "IFACE_IN_START.USE_MPU_OVRD_TIME.B_NAME");
  s.wire(tmr.IN[1], CONTACT);
  for (int n = 1; n <= 2; ++n) {
    const std::string d = std::to_string(n);
    auto& sel = s.block<BSw>("OVRD_MPU_" + d, q);
    s.wire(sel.CTRL, "USE_TMR.OR");
    s.wire(sel.NO, "EN_OVRD_" + d + ".AND");
    s.wire(sel.NC, "OVRD_ON_" + d + ".OR");
  }
  auto& slf = s.block<And<2>>("SLFPWR_MPUOVR", q);
  s.wire(slf.IN[0], "DRVR_SCALE.SELFPWRACT_OK.AND");
  s.wire(slf.IN[1], "IFACE_IN_VLV.SLFPWR_MPUOVR.B_NAME");
}

void declare_S_MPU_OVRD(AppDecl& app) {
  SheetDecl& s = app.sheet("S_MPU_OVRD");
  PassSeq q{RateGroup::R10, R10_LATER, R10_PROBE_STATUS + 50};
  auto& s3 = s.block<BName>("S3", q);
  s.wire(s3.IN, "MPU_OVRD.OVRD1_OR.OR");

  q = {RateGroup::R160, R160_SPEED, R160_SELFPWR_SETTING};
  auto& pct = s.block<AName>("SELFPWRACT", q);
  tunable(s, pct.IN, 20, 1, 100);

  q = {RateGroup::R160, R160_SPEED, R160_OVRD_STATUS};
  auto& s4 = s.block<BName>("S4", q);
  s.wire(s4.IN, "MPU_OVRD.MPU2_OVRD.B_SW");
}

// Sheet CRIT_SPD: up to three critical-speed bands. The reference inside a
// band drives the speed-reference ramp through it; the measured speed inside a
// band is timed against a maximum time per band, and a speed stuck in a band
// gives an indication and a force-to-minimum pulse.
#include "application/speed/speed_sheets.h"
#include "application/speed/sheet_util.h"
#include "application/speed/task_order.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"

using namespace task_order;
using speed_util::tunable;

namespace {

constexpr const char* REF = "SPDC.Z_SETPOINT.ZMINUS1";
constexpr const char* SPEED = "MPU.TURB_SPD.A_NAME";
constexpr const char* RUN_CMD = "START.RUN_CMD.LATCH_R";

std::string low_end(int n) { return "IFACE_IN_START.SET_LOW" + std::to_string(n) + ".A_NAME"; }
std::string high_end(int n) { return "IFACE_IN_START.SET_HIGH" + std::to_string(n) + ".A_NAME"; }
std::string band_used(int n) {
  return n == 1 ? "CNFG_CHECK.CRIT_BAND1.B_NAME" : "CNFG_CHECK.CRIT_BAND" + std::to_string(n) + ".AND";
}
// The switch of the maximum time in use and the nominal-time divide of band n
// (band 1 spells them differently from bands 2 and 3).
std::string max_time_sw(int n) { return n == 1 ? "MAXTIME_1" : "MAX_TIME_" + std::to_string(n); }
std::string max_time_div(int n) { return n == 1 ? "MAXTIME1" : "MAXTIME_" + std::to_string(n); }

// Reference in band n: both band ends belong to the band.
void reference_in_band(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  auto& hi = s.block<ACompare>("HIGH_LIM_" + d, q);
  s.wire(hi.IN_1, high_end(n));
  s.wire(hi.IN_2, REF);
  auto& lo = s.block<ACompare>("LOW_LIM_" + d, q);
  s.wire(lo.IN_1, REF);
  s.wire(lo.IN_2, low_end(n));
  auto& band = s.block<And<3>>("CRIT_BAND" + d, q);
  s.wire(band.IN[0], "HIGH_LIM_" + d + ".A_COMPARE");
  s.wire(band.IN[1], "LOW_LIM_" + d + ".A_COMPARE");
  s.wire(band.IN[2], band_used(n));
}

// Maximum time in band n: at least 15 s and proportional to the band width
// during start-up, the fixed tunable once running.
void band_max_time(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  auto& sub = s.block<Subtract>("SET_HIGH" + d + "_SUB", q);
  s.wire(sub.IN_1, high_end(n));
  tunable(s, sub.IN_2, 0.5, 0, 10);
  auto& width = s.block<Subtract>("MAX_MIN_" + d, q);
  s.wire(width.IN_1, "SET_HIGH" + d + "_SUB.SUBTRACT");
  s.wire(width.IN_2, low_end(n));
  auto& nominal = s.block<Divide>(max_time_div(n), q);
  s.wire(nominal.IN_1, "MAX_MIN_" + d + ".SUBTRACT");
  s.wire(nominal.IN_2, "CRITRATEX3.DIVIDE");
  auto& startup = s.block<AMax<2>>("MINTIME" + d, q);
  s.wire(startup.IN[0], max_time_div(n) + ".DIVIDE");
  s.preset(startup.IN[1], 15);
  auto& in_use = s.block<ASw>(max_time_sw(n), q);
  s.wire(in_use.CTRL, "RST_STRT.AND");
  tunable(s, in_use.NO, 5, 0, 500);
  s.wire(in_use.NC, "MINTIME" + d + ".A_MAX");
}

// Speed in band n while running: from the lower end up to the upper end less
// the margin.
void speed_in_band(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  auto& mx = s.block<ACompare>("SPD_MAX" + d, q);
  s.wire(mx.IN_1, "SET_HIGH" + d + "_SUB.SUBTRACT");
  s.wire(mx.IN_2, SPEED);
  auto& mn = s.block<ACompare>("SPD_MIN" + d, q);
  s.wire(mn.IN_1, SPEED);
  s.wire(mn.IN_2, low_end(n));
  auto& prob = s.block<And<5>>("CRIT_PROB" + d, q);
  s.wire(prob.IN[0], "SPD_MAX" + d + ".A_COMPARE");
  s.wire(prob.IN[1], RUN_CMD);
  s.wire(prob.IN[2], band_used(n));
  s.constant(prob.IN[3], 1);
  s.wire(prob.IN[4], "SPD_MIN" + d + ".A_COMPARE");
}

}  // namespace

void declare_CRIT_SPD(AppDecl& app) {
  SheetDecl& s = app.sheet("CRIT_SPD");

  // 40 ms: reference in band.
  PassSeq q{RateGroup::R40, R40_SPEED, R40_CRIT_REF};
  for (int n = 1; n <= 3; ++n) reference_in_band(s, q, n);
  auto& band = s.block<Or<3>>("CRIT_BAND", q);
  for (int n = 0; n < 3; ++n) s.wire(band.IN[n], "CRIT_BAND" + std::to_string(n + 1) + ".AND");

  // 160 ms: maximum times.
  q = {RateGroup::R160, R160_CRIT, R160_CRIT_MAXTIME};
  auto& at_min = s.block<Delay>("AT_MIN_GOV", q);
  s.wire(at_min.TRIGGER, "START.SP_MIN_NOT.NOT");
  s.preset(at_min.DLY_TIME, 10);
  auto& running = s.block<And<2>>("RST_STRT", q);
  s.wire(running.IN[0], "AT_MIN_GOV.DELAY");
  s.wire(running.IN[1], RUN_CMD);
  auto& idle_stop = s.block<Or<3>>("IDLE_STOP", q);
  s.wire(idle_stop.IN[0], "SPDC.Z01_STEP.SFC_STEP");
  s.wire(idle_stop.IN[1], "SPDC.A11_STEP.SFC_STEP");
  s.wire(idle_stop.IN[2], "SPDC.L_CRIT_FRC.AND");
  auto& maxtime_z = s.block<ZMinus1>("MAXTIMEZ", RateGroup::R160);
  s.wire(maxtime_z.IN, "R_TIMEMAX.A_MAX");
  auto& switchtime = s.block<Delay>("SWITCHTIME", q);
  s.wire(switchtime.TRIGGER, "IDLE_STOP.OR");
  s.wire(switchtime.NEG_DTIME, "MAXTIMEZ.ZMINUS1");
  auto& factor = s.block<ASw>("MAX_TIMEX", q);
  s.wire(factor.CTRL, "SWITCHTIME.DELAY");
  tunable(s, factor.NO, 50, 1, 100);
  tunable(s, factor.NC, 5, 1, 20);
  auto& rate = s.block<Divide>("CRITRATEX3", q);
  s.wire(rate.IN_1, "CNFG_SETPT.CRIT_SPD_RATE.A_NAME");
  s.wire(rate.IN_2, "MAX_TIMEX.A_SW");
  for (int n = 1; n <= 3; ++n) band_max_time(s, q, n);

  // 10 ms, second task, right after the speed selection: speed in band.
  q = {RateGroup::R10, R10_SELECT, R10_CRIT_SPEED};
  for (int n = 1; n <= 3; ++n) speed_in_band(s, q, n);
  auto& crit = s.block<Or<4>>("CRIT", q);
  s.wire(crit.IN[0], "CRIT_PROB1.AND");
  s.wire(crit.IN[1], "CRIT_BAND.OR");
  s.wire(crit.IN[2], "CRIT_PROB2.AND");
  s.wire(crit.IN[3], "CRIT_PROB3.AND");
  SheetDecl& start_out = app.sheet("IFACE_OUT_START");
  auto& copy = start_out.block<BName>("IN_CRIT", q);
  start_out.wire(copy.IN, "CRIT_SPD.CRIT.OR");

  // 160 ms: band timers, stuck indication, force-to-minimum pulse.
  q = {RateGroup::R160, R160_CRIT, R160_CRIT_TIMERS};
  for (int n = 1; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    auto& dly = s.block<Delay>("CRIT_DLY" + d, q);
    s.wire(dly.TRIGGER, "CRIT_PROB" + d + ".AND");
    s.wire(dly.DLY_TIME, max_time_sw(n) + ".A_SW");
  }
  auto& stuck = s.block<Or<3>>("IN_CRIT", q);
  for (int n = 0; n < 3; ++n) s.wire(stuck.IN[n], "CRIT_DLY" + std::to_string(n + 1) + ".DELAY");
  auto& pulse = s.block<OneShot>("SH_STUCK", q);
  s.wire(pulse.TRIGGER, "IN_CRIT.OR");
  s.preset(pulse.DLY_TIME, 0.32);
  auto& force = s.block<BAction>("FRC_TOMIN", q);
  s.preset(force.ACT_Q, 1);
  s.wire(force.IN_1, "SH_STUCK.ONE_SHOT");
  s.wire(force.RST_1, "SPDC.Z00_STEP.SFC_STEP");
  s.wire(force.RST_2, "SPDC.A00_STEP.SFC_STEP");
  auto& left = s.block<IToAnN<3>>("RTIME", q);
  for (int n = 0; n < 3; ++n) s.wire(left.IN[n], "CRIT_DLY" + std::to_string(n + 1) + ".R_TIME");
  auto& max23 = s.block<AMax<2>>("R_TIMEMAX23", q);
  s.wire(max23.IN[0], "RTIME.OUT_2");
  s.wire(max23.IN[1], "RTIME.OUT_3");
  auto& max_left = s.block<AMax<2>>("R_TIMEMAX", q);
  s.wire(max_left.IN[0], "RTIME.OUT_1");
  s.wire(max_left.IN[1], "R_TIMEMAX23.A_MAX");
}

// Sheet CRIT_SPD: up to three critical-speed bands. The reference inside a
// band drives the speed-reference ramp through it; the measured speed inside a
// band is timed against a maximum time per band, and a speed stuck in a band
// gives an indication and a force-to-minimum pulse.
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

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
  s.add<ACompare>("HIGH_LIM_" + d, q, {high_end(n), REF});
  s.add<ACompare>("LOW_LIM_" + d, q, {REF, low_end(n)});
  s.add<And<3>>("CRIT_BAND" + d, q, {"HIGH_LIM_" + d + ".A_COMPARE", "LOW_LIM_" + d + ".A_COMPARE", band_used(n)});
}

// Dwell time of band n from its width at the rate in use: at least 15 s.
void band_time(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  auto& sub = s.add<Subtract>("SET_HIGH" + d + "_SUB", q, {high_end(n)});
  s.tunable(sub.IN_2, 0.5, 0, 10);
  s.add<Subtract>("MAX_MIN_" + d, q, {"SET_HIGH" + d + "_SUB.SUBTRACT", low_end(n)});
  s.add<Divide>(max_time_div(n), q, {"MAX_MIN_" + d + ".SUBTRACT", "CRITRATEX3.DIVIDE"});
  s.add<AMax<2>>("MINTIME" + d, q, {max_time_div(n) + ".DIVIDE", 15});
}

// Maximum time in band n: the dwell time during start-up, the fixed tunable
// once running at minimum governor.
void band_max_time(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  auto& in_use = s.add<ASw>(max_time_sw(n), q, {"RST_STRT.AND"});
  s.tunable(in_use.NO, 5, 0, 500);
  s.wire(in_use.NC, "MINTIME" + d + ".A_MAX");
}

// Speed in band n while running: from the lower end up to the upper end less
// the margin.
void speed_in_band(SheetDecl& s, PassSeq& q, int n) {
  const std::string d = std::to_string(n);
  s.add<ACompare>("SPD_MAX" + d, q, {"SET_HIGH" + d + "_SUB.SUBTRACT", SPEED});
  s.add<ACompare>("SPD_MIN" + d, q, {SPEED, low_end(n)});
  auto& prob = s.add<And<5>>("CRIT_PROB" + d, q, {"SPD_MAX" + d + ".A_COMPARE", RUN_CMD, band_used(n)});
  s.constant(prob.IN[3], 1);
  s.wire(prob.IN[4], "SPD_MIN" + d + ".A_COMPARE");
}

TC_SHEET(CRIT_SPD, "speed") {
  // _R40_TASK_9: reference in band.
  PassSeq q{RateGroup::R40, 9, 100};
  for (int n = 1; n <= 3; ++n) reference_in_band(s, q, n);
  s.add<Or<3>>("CRIT_BAND", q, {"CRIT_BAND1.AND", "CRIT_BAND2.AND", "CRIT_BAND3.AND"});

  // _R160_TASK_76, after the control messages and the start sheet's
  // minimum-governor compare (keys 450-452): at minimum governor, the band rate, band 1's
  // maximum time and timer, band 2's dwell time.
  q = {RateGroup::R160, 76, 500};
  s.add<Delay>("AT_MIN_GOV", q, {"START.SP_MIN_NOT.NOT", 10});
  s.add<Or<3>>("IDLE_STOP", q, {"SPDC.Z01_STEP.SFC_STEP", "SPDC.A11_STEP.SFC_STEP", "SPDC.L_CRIT_FRC.AND"});
  auto& maxtime_z = s.block<ZMinus1>("MAXTIMEZ", RateGroup::R160);
  s.wire(maxtime_z.IN, "R_TIMEMAX.A_MAX");
  s.add<Delay>("SWITCHTIME", q, {"IDLE_STOP.OR", 0, "MAXTIMEZ.ZMINUS1"});
  auto& factor = s.add<ASw>("MAX_TIMEX", q, {"SWITCHTIME.DELAY"});
  s.tunable(factor.NO, 50, 1, 100);
  s.tunable(factor.NC, 5, 1, 20);
  s.add<Divide>("CRITRATEX3", q, {"CNFG_SETPT.CRIT_SPD_RATE.A_NAME", "MAX_TIMEX.A_SW"});
  s.add<And<2>>("RST_STRT", q, {"AT_MIN_GOV.DELAY", RUN_CMD});
  band_time(s, q, 1);
  band_max_time(s, q, 1);
  s.add<Delay>("CRIT_DLY1", q, {"CRIT_PROB1.AND", max_time_sw(1) + ".A_SW"});
  band_time(s, q, 2);

  // _R10_TASK_2, right after the speed selection of MPU: speed in band, and
  // whether reference or speed lies in a band, published to the start
  // sequence.
  q = PassSeq::after(RateGroup::R10, "IFACE_IN_START.TURB_SPEED");
  for (int n = 1; n <= 3; ++n) speed_in_band(s, q, n);
  s.add<Or<4>>("CRIT", q, {"CRIT_PROB1.AND", "CRIT_BAND.OR", "CRIT_PROB2.AND", "CRIT_PROB3.AND"});
  app.sheet("IFACE_OUT_START").add<BName>("IN_CRIT", q, {"CRIT_SPD.CRIT.OR"});

  // _R160_TASK_77, before the settings (keys 40-53): the maximum times and timers of
  // bands 2 and 3, stuck indication, force-to-minimum pulse, the longest time
  // left.
  q = {RateGroup::R160, 77, 40};
  band_max_time(s, q, 2);
  band_time(s, q, 3);
  band_max_time(s, q, 3);
  for (int n = 2; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    s.add<Delay>("CRIT_DLY" + d, q, {"CRIT_PROB" + d + ".AND", max_time_sw(n) + ".A_SW"});
  }
  s.add<Or<3>>("IN_CRIT", q, {"CRIT_DLY1.DELAY", "CRIT_DLY2.DELAY", "CRIT_DLY3.DELAY"});
  s.add<OneShot>("SH_STUCK", q, {"IN_CRIT.OR", 0.32});
  s.add<BAction>("FRC_TOMIN", q, {1, 0, "SH_STUCK.ONE_SHOT", "SPDC.Z00_STEP.SFC_STEP", "SPDC.A00_STEP.SFC_STEP"});
  s.add<IToAnN<3>>("RTIME", q, {"CRIT_DLY1.R_TIME", "CRIT_DLY2.R_TIME", "CRIT_DLY3.R_TIME"});
  s.add<AMax<2>>("R_TIMEMAX23", q, {"RTIME.OUT_2", "RTIME.OUT_3"});
  s.add<AMax<2>>("R_TIMEMAX", q, {"RTIME.OUT_1", "R_TIMEMAX23.A_MAX"});
}

}  // namespace

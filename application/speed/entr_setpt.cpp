// Entered speed setpoint sheet: the value typed at the display or the
// service tool, its validity against the minimum control speed, maximum
// governor and the three critical-speed bands, the go command with its
// latch and disable list, and the reversion of an entry left invalid to the
// last accepted target (160 ms). 40 ms part: the speed reference has reached
// the entered value.
#include <string>

#include "application/common/entry_range.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* VALUE = "ENTR_SETPT.SAMP_TUNE";

TC_SHEET(ENTR_SETPT, "speed") {
  // _R160_TASK_91, after the speed setpoint's holds, before SPD_REF's check.
  PassSeq q{RateGroup::R160, 91, 200};
  s.add<OneShot>("IDL_RTD_OS", q, {"IDLE_RTD.IDL_OR_RTD.OR", 0.2, 0});
  s.add<OneShot>("AUTO_ST_OS", q, {"RMT_ENBL.ENBL_AUTO.AND", 0.2, 0});
  s.add<Or<4>>("NO_IDLE_OR", q,
               {"SPDC.NO_IDLE.AND", "SPDC.A08_STEP.SFC_STEP", "SPDC.A09_STEP.SFC_STEP", "SPDC.A10_STEP.SFC_STEP"});
  s.add<ASw>("MIN_CNTL_SPEED", q,
             {"NO_IDLE_OR.OR", "SPDC.MIN_GOV_MIN_LOAD.A_SW", "IFACE_IN_SPEED.IDLE_1.A_NAME"});
  // The entered value; an entry left invalid is replaced by the last
  // accepted target on the rising edge of the invalid delay.
  entry_range::entered(s, q, "ENTR_SETPT", 0, -1, 1e38, {.lo = 0, .hi = 1e38, .accepted = "ENTR_SETPT_Z.ZMINUS1"});
  // Valid from the minimum control speed to maximum governor, both included.
  entry_range::declare(s, q, "MIN_CNTL_SPEED.A_SW", VALUE, "IFACE_IN_SPEED.MAX_GOV.A_NAME", "CRIT_BND_Z.ZMINUS1_B");
  // A go command counts only for a valid value.
  s.add<And<2>>("GOTO_CMD", q, {"IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  // Any disable of the previous pass drops the latch and wins over a go.
  s.add<Or<2>>("RST_SRVLAT", q, {"SPDC.EMERG_MIN.OR", "SER_DIS_Z.ZMINUS1_B"});
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "RST_SRVLAT.OR"});
  s.add<BAction>("DIRECT_ENT", q, {5, 0, "H_SER_LAT.LATCH_R"});
  s.add<Or<2>>("GO_CMD_OR", q, {"H_SER_OK.ONE_SHOT", "MOD_SPD_SP.M1_PLS.ONE_SHOT"});
  s.add<Not>("B_H_SER_OK_NOT", q, {"GO_CMD_OR.OR"});
  auto& critpls = s.add<OneShot>("CRITPLS", q, {"CRIT_BND_Z.ZMINUS1_B"});
  s.tunable(critpls.DLY_TIME, 3, 0, 10);
  s.wire(critpls.RST, 0);
  // Critical bands: both ends belong to the band; band 2 counts only with
  // band 1 in use, band 3 only with band 2.
  const char* band_used[3] = {"CNFG_CHECK.CRIT_BAND1.B_NAME", "CNFG_CHECK.CRIT_BAND2.AND",
                              "CNFG_CHECK.CRIT_BAND3.AND"};
  for (int n = 1; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    s.add<ACompare>("HIGH_LIM_" + d, q, {"CNFG_SETPT.CRIT_SPD_" + d + "_MAX.A_NAME", VALUE});
    s.add<ACompare>("LOW_LIM_" + d, q, {VALUE, "IFACE_IN_START.SET_LOW" + d + ".A_NAME"});
    s.add<And<3>>("CRIT_BND_" + d, q,
                  {"HIGH_LIM_" + d + ".A_COMPARE", "LOW_LIM_" + d + ".A_COMPARE", band_used[n - 1]});
  }
  s.add<Or<3>>("CRIT_BAND", q, {"CRIT_BND_1.AND", "CRIT_BND_2.AND", "CRIT_BND_3.AND"});
  auto& crit_entrd = s.add<Delay>("CRIT_ENTRD", q, {"CRITPLS.ONE_SHOT"});
  s.tunable(crit_entrd.DLY_TIME, 1.5, 0, 10);
  s.add<Or<2>>("ENBL_ENTR", q, {"ENTR_LOAD_SP.GOTO_LOAD_SP.LATCH_R", "H_SER_LAT.LATCH_R"});
  // The accepted target: taken during the go pulse, kept otherwise.
  s.add<ASw>("ENTR_SETPT_A_SW", q, {"H_SER_OK.ONE_SHOT", VALUE, prev("ENTR_SETPT_A_SW.A_SW")});
  s.add<Or<12>>("H_SER_DIS", q,
                {"ENTR_MTCHD.AND", "IDL_RTD_OS.ONE_SHOT", "SPD_R_L.RSE_LWR.OR", "REMOTE.NOT_ENTR.NOT",
                 "AUTO_ST_OS.ONE_SHOT", "SPDC.OR_OSPD.OR", "SHUTDOWNS.ANY_SD.B_NAME", "SPDC.Z01_STEP.SFC_STEP",
                 "ENTR_LOAD_SP.DROOP_CHANGE_OS.ONE_SHOT", "ENTR_LOAD_SP.LOAD_ENTRD_PULSE.B_ACTION",
                 "CRIT_BND_Z.ZMINUS1_B", "CRIT_ENTRD.DELAY"});
  s.add<BSw>("IN_OVRSPD", q, {"SPDC.OR_OSPD.OR", 0, "ENBL_ENTR.OR"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  auto& mod_dis = s.add<Or<3>>("MOD_DIS", q, {"MOD_SPD_SP.GOTO_M1_SP.LATCH_R"});
  s.constant(mod_dis.IN[1], 0);
  s.wire(mod_dis.IN[2], "H_SER_DIS.OR");
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160).IN, "LIMITED.DELAY");
  s.wire(s.block<ZMinus1B>("CRIT_BND_Z", RateGroup::R160).IN, "CRIT_BAND.OR");
  s.wire(s.block<ZMinus1B>("SER_DIS_Z", RateGroup::R160).IN, "MOD_DIS.OR");
  s.wire(s.block<ZMinus1>("ENTR_SETPT_Z", RateGroup::R160).IN, "ENTR_SETPT_A_SW.A_SW");

  // _R40_TASK_20: the speed reference has reached the entered value.
  q = {RateGroup::R40, 20, 160};
  s.add<And<2>>("ENTR_MTCHD", q, {"ENTR_SETPT.B_H_SER_OK_NOT.NOT", "SPDC.SPEED_REF.P_LIM_12"});
}

}  // namespace

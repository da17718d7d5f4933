// Load rejection: the generator breaker opening while the unit was loaded
// (or, where configured, the utility tie opening with little load left),
// followed by speed above 101 % of rated, forces the HP valve limit and,
// on an admission turbine or with enough load, the LP valve limit to fixed
// positions until the speed falls back, a shutdown comes or the function is
// disabled.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(LOAD_REJECT, "speed") {
  SheetDecl& out_speed = app.sheet("IFACE_OUT_SPEED");
  constexpr const char* GEN_SET = "IFACE_IN_SPEED.GEN_SET.B_NAME";
  constexpr const char* SPEED = "IFACE_IN_SPEED.SPEED.A_NAME";

  // _R10_TASK_8, first: the ratio limiter, the transfer aborts and the
  // process enables read the latch later in the same task function.
  PassSeq q{RateGroup::R10, 8, 50};
  auto& accel = s.add<ACompare>("ACCELING", q, {"ACCEL_CTRL.ACCEL_PV.A_NAME"});
  s.tunable(accel.IN_2, 10, 1, 200);
  auto& dur = s.add<Delay>("ACCEL_DUR", q, {"ACCELING.A_COMPARE"});
  s.tunable(dur.DLY_TIME, 0.03, 0, 1);
  auto& hi = s.add<Multiply<2>>("ONEPCT_HI", q, {"SPDC.RATED_SPD.A_SW"});
  s.tunable(hi.IN[1], 1.01, 1.001, 1.1);
  s.add<ACompare>("OVER_FREQ", q, {SPEED, "ONEPCT_HI.MULTIPLY"});
  auto& accel_trig = s.add<And<6>>("ACCEL_TRIG", q,
                                   {GEN_SET, "IFACE_IN_SPEED.GEN_BRKR.B_NAME", "ACCEL_ENAB.B_NAME", "ACCEL_DUR.DELAY",
                                    "OVER_FREQ.A_COMPARE"});
  s.constant(accel_trig.IN[5], 0);
  s.add<And<2>>("TIE_OP_LOAD_REJ", q, {"BRKR_LOGIC.UTIL_OP_OS.ONE_SHOT", "REMAINING_LOAD.A_COMPARE"});
  s.add<BSw>("KW_USED", q,
             {"IFACE_OUT_SPEED.KW_DROOP_RDY.B_NAME", "TIE_OP_LOAD_REJ.AND", "IFACE_OUT_LOAD.TIE_OP_OS.B_NAME"});
  s.add<BSw>("USE_TIE_OP", q, {"CNFG_OPERATE.TIE_OPEN_ACCEL.B_NAME", "KW_USED.B_SW", 0});
  s.add<Or<2>>("B_OPEN", q, {"IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", "USE_TIE_OP.B_SW"});
  // Loaded: breaker closed at or above minimum governor for 5 s, and still so
  // for the width of the breaker-open pulse after that ends.
  s.add<And<2>>("BRKR_PERM", q, {"IFACE_IN_SPEED.GEN_BRKR.B_NAME", "CP_SPEED.A_COMPARE"});
  s.add<Delay>("LOADED", q, {"BRKR_PERM.AND", 5.0, "BRKR_LOGIC.GEN_OP_OS_T.A_NAME"});
  s.add<And<3>>("BRKR_TRIG", q, {GEN_SET, "B_OPEN.OR", "LOADED.DELAY"});
  s.add<Or<2>>("TRIG_FORCE", q, {"ACCEL_TRIG.AND", "BRKR_TRIG.AND"});
  s.add<Not>("NOT_OVRFREQ", q, {"OVER_FREQ.A_COMPARE"});
  app.sheet("IFACE_IN_SPEED").add<BName>("ANY_SD", q, {"SHUTDOWNS.ANY_SD.B_NAME"});
  auto& rst = s.add<Or<4>>("RST_FORCE", q,
                           {"IFACE_IN_SPEED.DIS_LD_REJCT.B_NAME", "IFACE_IN_SPEED.ANY_SD.B_NAME", "NOT_OVRFREQ.NOT"});
  s.constant(rst.IN[3], 0);
  // Below 101 % of rated the latch neither sets nor holds.
  s.add<LatchR>("FORCE", q, {"TRIG_FORCE.OR", "RST_FORCE.OR"});
  s.add<ASw>("LD_REJECT", q, {"FORCE.LATCH_R", "IFACE_IN_SPEED.VLV_PCT_LDREJCT.A_NAME", 101});
  out_speed.add<AName>("LD_REJCT_LSS", q, {"LOAD_REJECT.LD_REJECT.A_SW"});
  auto& thres = s.add<ACompare>("LOAD_THRES_LP_FRC", q, {"DROOP.LOAD_PCT_LAG.LAG_2"});
  s.tunable(thres.IN_2, 10, 0, 100);
  s.add<BSw>("LP_FRC_PERM", q, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", 1, "LOAD_THRES_LP_FRC.A_COMPARE"});
  s.add<And<2>>("TRIG_LP", q, {"TRIG_FORCE.OR", "LP_FRC_PERM.B_SW"});
  s.add<Or<2>>("RST_LP", q, {"RST_FORCE.OR", "IFACE_IN_SPEED.DISABLE_LP_FRC_ON_LR.B_NAME"});
  s.add<LatchR>("FORCE_LP", q, {"TRIG_LP.AND", "RST_LP.OR"});
  s.add<ASw>("LD_REJECT_LP", q, {"FORCE_LP.LATCH_R", "IFACE_IN_SPEED.LP_VLV_PCT_LDREJCT.A_NAME", 101});
  out_speed.add<AName>("LD_REJCT_LP_LSS", q, {"LOAD_REJECT.LD_REJECT_LP.A_SW"});

  // _R20_TASK_17, after the shutdown pieces: little load left to lose.
  q = {RateGroup::R20, 17, 950};
  auto& remaining = s.add<ACompare>("REMAINING_LOAD", q);
  s.tunable(remaining.IN_1, 40, 0, 100);
  s.wire(remaining.IN_2, "DROOP.MIN_DROOP.A_MAX");

  // _R160_TASK_99: acceleration detection configured; speed at minimum
  // governor (released 50 rpm below it).
  q = {RateGroup::R160, 99, 300};
  s.add<BName>("ACCEL_ENAB", q, {"CNFG_OPERATE.USE_ACCEL_DETECT.B_NAME"});
  s.add<ACompare>("CP_SPEED", q, {SPEED, "CNFG_SETPT.MIN_GOV.A_NAME", -50});
}

// Sheet AUTOSTART: the hold time shown for the current idle step. The index of
// the running idle timer is held while the chart waits in its step A02A; the
// timer's value is shown negative while the speed has not yet reached the
// level of that idle step.
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/convert.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/trip_history.h"
#include "executive/registry.h"

TC_SHEET(AUTOSTART, "sequencing") {
  // _R80_TASK_19, right after the remaining-time select: the index in use.
  PassSeq q = PassSeq::after(RateGroup::R80, "AUTO_START.TIMER:MUX_T_LEFT");
  s.add<ISw>("HOLD_RTIM", q, {"SPDC.A02ASTEP.SFC_STEP", prev("HOLD_RTIM.I_SW"), "AUTO_START.MUX_T_LEFT.INT_SEL"});

  // _R160_TASK_73: the idle timer of that index, signed by the speed's level.
  q = {RateGroup::R160, 73, 2200};
  s.add<IntToReal>("NB_CV_A", q, {"HOLD_RTIM.I_SW"});
  s.add<Add<2>>("ADD_1", q, {"NB_CV_A.OUT_1", 1});
  s.add<AToInt>("CV_A_TO_I", q, {"ADD_1.ADD"});
  s.add<AMuxN1<4>>("HLD_RTIM", q,
                   {"CV_A_TO_I.OUT_1", 0, "IFACE_OUT_SPEED.A02_TMR.A_NAME", "IFACE_OUT_SPEED.A04_TMR.A_NAME",
                    "IFACE_OUT_SPEED.A06_TMR.A_NAME"});
  s.add<Negate>("NEG_TIME", q, {"HLD_RTIM.A_MUX_N_1"});
  s.add<ICompare>("CP_L1", q, {"HOLD_RTIM.I_SW", 1});
  s.add<ICompare>("CP_L2", q, {"HOLD_RTIM.I_SW", 2});
  s.add<ICompare>("CP_L3", q, {"HOLD_RTIM.I_SW", 3});
  constexpr int kWhileActive = 1;  // action qualifier: 1 while active and not reset
  s.add<BAction>("AND_UP1", q, {kWhileActive, 0, "CP_L1.EQ", "SPDC.CP_MINCTRL.A_COMPARE", 0, 0});
  s.add<BAction>("AND_UP2", q, {kWhileActive, 0, "CP_L2.EQ", "SPDC.COMP_L2.A_COMPARE", 0, 0});
  s.add<BAction>("AND_UP3", q, {kWhileActive, 0, "CP_L3.EQ", "SPDC.COMP_L3.A_COMPARE", 0, 0});
  s.add<Or<3>>("OR_ANY_REV", q, {"AND_UP1.B_ACTION", "AND_UP2.B_ACTION", "AND_UP3.B_ACTION"});
  s.add<ASw>("SW_RVTIME", q, {"OR_ANY_REV.OR", "NEG_TIME.NEGATE", "HLD_RTIM.A_MUX_N_1"});
}

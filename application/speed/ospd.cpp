// Sheet OSPD: the overspeed trip and the overspeed-test-limit trip (10 ms),
// the held maximum speed (40 ms), the overspeed-test demands and their
// disable conditions (80 ms), and the test enables, the contact latch, the
// active trip level and the test permissive (160 ms).
#include "application/common/action_q.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/action_n.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// Boolean switch whose NC input takes part inverted: B_SW = NO while CTRL is
// 1, else NOT NC (the diagram's switch with a negated lower input).
struct BSwInvNc {
  static constexpr const char* type_name = "B_SW";
  PinB B_SW, CTRL, NO, NC;
  void pins(PinList& p) {
    p.out(B_SW, "B_SW");
    p.in(TC_PINS(CTRL, NO, NC));
  }
  void pass() { *B_SW = on(*CTRL) ? bit(on(*NO)) : bit(!on(*NC)); }
};

constexpr const char* SPEED = "IFACE_IN_SPEED.SPEED.A_NAME";
constexpr const char* TEST_EN = "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME";

TC_SHEET(OSPD, "speed") {
  SheetDecl& out = app.sheet("IFACE_OUT_SPEED");

  // _R10_TASK_2, after the selected speed is published and before the
  // board's discrete inputs (keys 1000 on): the overspeed trip at the active
  // level, armed unless an external overspeed test is running, and the trip
  // of the larger of speed and reference at the overspeed-test limit.
  PassSeq q{RateGroup::R10, 2, 600};
  s.add<ACompare>("OSPD_LEVEL", q, {SPEED, "OSPD_SP.A_SW"});
  s.add<And<2>>("OSPD_SD", q, {"NAND_TEST.NAND", "OSPD_LEVEL.A_COMPARE"});
  s.add<BName>("OSPD_TRIP", q, {"OSPD_SD.AND"});
  s.add<AMax<2>>("SPD_OR_SP", q, {SPEED, "IFACE_OUT_SPEED.SPEED_REF.A_NAME"});
  s.add<ACompare>("OSPD_MAX_LIM", q, {"SPD_OR_SP.A_MAX", "CNFG_SETPT.OST_LIMIT.A_NAME"});
  s.add<Or<2>>("OSPD_LIMIT_SD", q, {"OSPD_MAX_LIM.A_COMPARE", "OSPD_MAX_LIM.A_EQUAL"});

  // _R40_TASK_20: the held maximum speed (limits 0 and 20000) and its copy;
  // the hold-reset switch feeds the unit delay read by the next pass.
  q = {RateGroup::R40, 20, 110};
  s.add<Hss<2>>("SPEED_HOLD", q, {"LP_BRKR.ZMINUS1", SPEED, 20000, 0});
  out.add<AName>("SPEED_HOLD", q, {"OSPD.SPEED_HOLD.HSS_BUS"});
  s.add<ASw>("HOLD_RST", q, {"RST_HOLD.OR", 0, "SPEED_HOLD.HSS_BUS"});
  auto& hold = s.block<ZMinus1>("LP_BRKR", RateGroup::R40);
  s.wire(hold.IN, "HOLD_RST.A_SW");

  // _R80_TASK_48: reasons that disable the test, then the stored external and
  // internal test demands and the arming of the overspeed trip.
  q = {RateGroup::R80, 48, 100};
  s.add<And<2>>("REF_CHK", q, {"NOT_REDUCED.NOT", "SPDC.SR_MXGGRRE.A_COMPARE"});
  auto& lp_dsbl = s.add<BSwInvNc>("LP_DSBL", q, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME"});
  s.constant(lp_dsbl.NO, 0);
  s.wire(lp_dsbl.NC, "IFACE_OUT_VLV.LP_LMT_AT_MAX.B_NAME");
  s.add<Or<3>>("EXT_DSBL_OR", q, {"RATIO_ENBL.P_ENABLED.OR", "IFACE_OUT_RATIO.ON_RATIO.B_NAME", "LP_DSBL.B_SW"});
  s.add<BSw>("EXT_DISBALE", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "EXT_DSBL_OR.OR", 0});
  s.add<Or<7>>("OR_DISABLE", q,
               {"SHUTDOWNS.ANY_SD.B_NAME", "SPDC.REM_ACT.NOT", "REF_CHK.AND", "IFACE_IN_SPEED.GEN_BRKR.B_NAME",
                "SPDC.SH_OSPDOFF.ONE_SHOT", "DISABLE_OST.OR", "EXT_DISBALE.B_SW"});
  s.add<BActionN<2, 1>>("OSPD_DMD_EXT", q,
                        {action_q::kStored, 0, "AND_OK.AND", "ENABLE_EXT_OST_OS.ONE_SHOT", "OR_DISABLE.OR"});
  // The trip is suppressed only while an external test is both demanded and
  // in progress; an internal test leaves it armed.
  s.add<Nand<2>>("NAND_TEST", q, {TEST_EN, "OSPD_DMD_EXT.B_ACTION"});
  out.add<BName>("OSPD_TRIP_EN", q, {"OSPD.NAND_TEST.NAND"});
  s.add<BAction>("OSPD_DMD_INT", q, {action_q::kStored, 0, "ENABLE_INT_OST_OS.ONE_SHOT", "OR_DISABLE.OR"});
  s.add<Or<2>>("OSPD_DMD_OR", q, {"OSPD_DMD_EXT.B_ACTION", "OSPD_DMD_INT.B_ACTION"});
  s.add<Not>("DISABLED", q, {"OSPD_DMD_OR.OR"});
  s.add<BAction>("OSPD_PLS", q, {action_q::kPulse, 0, "OSPD_DMD_OR.OR"});

  // _R160_TASK_108, after the speed-reference settings: the permissive, the
  // test contact and its latch, the commands, the trip level in use and the
  // reset of the held maximum speed.
  q = {RateGroup::R160, 108, 3000};
  s.add<Not>("PERMISSIVE", q, {"OR_DISABLE.OR"});
  out.add<BName>("OST_PERMISSIVE", q, {"OSPD.PERMISSIVE.NOT"});
  s.add<BName>("CONTACT", q, {"BI_MUX.OVSPD_CONT.B_NAME"});
  s.add<BAction>("PLS_ON", q, {action_q::kPulse, 0, "CONTACT.B_NAME"});
  s.add<Not>("NOT_ACTV", q, {TEST_EN});
  s.add<BAction>("PLS_OFF", q, {action_q::kPulse, 0, "NOT_ACTV.NOT"});
  s.add<LatchR>("LATCH_DMD", q, {"PLS_ON.B_ACTION", "PLS_OFF.B_ACTION"});
  s.add<And<3>>("AND_OK", q, {"CONTACT.B_NAME", "RMT_LOCAL.SEL_CONT.B_SW", "LATCH_DMD.LATCH_R"});
  s.add<Not>("NO_OST_CONT", q, {"AND_OK.AND"});
  s.add<BAction>("CONT_PLS_DIS", q, {action_q::kPulse, 0, "NO_OST_CONT.NOT"});
  s.add<Or<2>>("DISABLE_OST", q, {"IFACE_IN_SPEED.DISABLE_OST.B_NAME", "CONT_PLS_DIS.B_ACTION"});
  s.add<BName>("ENABLE_EXT_OST", q, {"IFACE_IN_SPEED.ENABLE_EXT_OST.B_NAME"});
  s.add<BName>("ENABLE_INT_OST", q, {"IFACE_IN_SPEED.ENABLE_INT_OST.B_NAME"});
  s.add<OneShot>("ENABLE_EXT_OST_OS", q, {"ENABLE_EXT_OST.B_NAME", 0.5});
  s.add<OneShot>("ENABLE_INT_OST_OS", q, {"ENABLE_INT_OST.B_NAME", 0.5});
  s.add<Not>("NOT_REDUCED", q, {"CNFG_SETPT.USE_REDUC_OSPD.B_NAME"});
  s.add<AMin<2>>("SP_MIN", q, {"CNFG_SETPT.OSPD_TRIP.A_NAME", "CNFG_SETPT.REDUC_OSPD_SP.A_NAME"});
  s.add<ASw>("OSPD_SP", q, {"CNFG_SETPT.USE_REDUC_OSPD.B_NAME", "SP_MIN.A_MIN", "CNFG_SETPT.OSPD_TRIP.A_NAME"});
  s.add<Or<2>>("RST_HOLD", q, {"IFACE_IN_SPEED.RESET_HOLD.B_NAME", "RESET.PWR_UP_RST.ONE_SHOT"});
}

}  // namespace

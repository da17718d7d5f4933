// AUX_ACTIVE: the auxiliary controller becomes active when it is configured,
// enabled, its process value is healthy, it is not inhibited and the breakers
// its configuration names are closed. Beside it the breaker-open alarms and
// the reset of the entered setpoint on deactivation in controller mode.
#include "application/aux_control/controller_pins.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using namespace aux_pins;

TC_SHEET(AUX_ACTIVE, "aux_control") {
  SheetDecl& out = app.sheet("IFACE_OUT_AUX");

  // _R10_TASK_32, after the interface copies: breaker permissives and the
  // active state, then their output copies.
  PassSeq q{RateGroup::R10, 32, 200};
  s.add<BSw>("TIE_DIS", q, {"UTIL_DIS.AND", "IFACE_IN_AUX.UTIL_TIE.B_NAME", 1});
  s.add<BSw>("GEN_DIS", q, {"GENRTR_DIS.AND", "IFACE_IN_AUX.GEN_BRKR.B_NAME", 1});
  s.add<And<4>>("USE_AUX", q, {"AUX_PERM.AND", "TIE_DIS.B_SW", "GEN_DIS.B_SW", "N_INHIB.NOT"});
  s.add<And<2>>("AUX_EN_CTL", q, {CTRL_EN, "USE_AUX.AND"});
  s.add<And<2>>("AUX_EN_N_FLD", q, {"AUX_EN_CTL.AND", "AUX_N_FLD.NOT"});
  q = {RateGroup::R10, 32, 1700};
  out.add<BName>("AUX_EN_CTL", q, {"AUX_ACTIVE.AUX_EN_CTL.AND"});
  out.add<BName>("AUX_IN_CONTROL", q, {"AUX_ACTIVE.USE_AUX.AND"});
  out.add<BName>("AUX_EN_N_FLD", q, {"AUX_ACTIVE.AUX_EN_N_FLD.AND"});

  // _R20_TASK_10, after the process value's copy.
  q = {RateGroup::R20, 10, 110};
  s.add<Not>("AUX_N_FLD", q, {"IFACE_IN_AUX.AUX_PV_FLT.B_NAME"});

  // _R80_TASK_18, after the enable sheet: permissive, breaker alarms and the
  // entered-setpoint reset.
  q = {RateGroup::R80, 18, 700};
  s.add<Not>("N_INHIB", q, {"AUX_ENBL.INHIBITED.LATCH1"});
  s.add<And<3>>("AUX_PERM", q, {USE, "AUX_ENBL.AUX_EN.B_SW", "AUX_N_FLD.NOT"});
  auto& perm = s.add<Delay>("AUX_PERM_DELAY", q, {"AUX_PERM.AND", 0});
  s.tunable(perm.NEG_DTIME, 0.16, 0.08, 1);
  s.add<And<3>>("GEN_OPN_AL", q, {"AUX_PERM_DELAY.DELAY", "IFACE_IN_AUX.GEN_OP_PLS.B_NAME", "GENRTR_DIS.AND"});
  s.add<And<3>>("TIE_OPN_AL", q, {"AUX_PERM_DELAY.DELAY", "IFACE_IN_AUX.TIE_OP_PLS.B_NAME", "UTIL_DIS.AND"});
  s.add<Not>("AUX_NOT", q, {"USE_AUX.AND"});
  s.add<And<2>>("DSBL_ENTER", q, {"AUX_NOT.NOT", CTRL_EN});

  // _R160_TASK_58: the breaker options count only with a generator.
  q = {RateGroup::R160, 58, 400};
  s.add<And<2>>("GENRTR_DIS", q, {"IFACE_IN_AUX.GEN_OPEN_AUX_DIS.B_NAME", "IFACE_IN_AUX.GEN_SET.B_NAME"});
  s.add<And<2>>("UTIL_DIS", q, {"IFACE_IN_AUX.TIE_OPEN_AUX_DIS.B_NAME", "IFACE_IN_AUX.GEN_SET.B_NAME"});
}

}  // namespace

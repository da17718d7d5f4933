// EXT_DMD_ACTIVE: the manual extraction/admission demand is in use when it is
// used, enabled, not inhibited and the extraction/admission controller's
// system-ready permissive (breakers, minimum speed) stands; in control when,
// besides, it has enable commands. Beside it the fully decoupled operation:
// entered when it is configured and has been requested for 0.5 s while the
// PID is not in control, the valves are off ratio control and, on an
// admission turbine, the LP limiter is at its minimum; left when the valves
// come under ratio control, when it is no longer configured, or when the
// request is withdrawn while the PID is not in control. Once on, the PID may
// come into and out of control without ending it.
#include "application/common/action_q.h"
#include "blocks/action_n.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* CTRL_EN = "CNFG_EXT_DMD.DMD_CTRL_EN.B_NAME";

std::string in(const char* pin) { return std::string("IFACE_IN_EXT_DMD.") + pin; }

TC_SHEET(EXT_DMD_ACTIVE, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_EXT_DMD");
  SheetDecl& iface_in = app.sheet("IFACE_IN_EXT_DMD");

  // _R10_TASK_9, ahead of the extraction/admission PID, which resets on it:
  // in use and in control, with the 80 ms permissive and inhibit of the last
  // frame and the system-ready permissive of this pass.
  PassSeq q{RateGroup::R10, 9, 500};
  s.add<And<3>>("USE_DMD", q, {"PERM.AND", "EXT_ACTIVE.SYSTEM_RDY.AND", "NOT_INH.NOT"});
  out.add<BName>("DMD_IN_CONTROL", q, {"EXT_DMD_ACTIVE.USE_DMD.AND"});
  s.add<And<2>>("DMD_EN_CTL", q, {CTRL_EN, "USE_DMD.AND"});
  s.add<Not>("DMD_NOT_ACTIVE", q, {"DMD_EN_CTL.AND"});

  // _R10_TASK_8, beside the ratio limiter's copy of the same flag.
  q = {RateGroup::R10, 8, 210};
  out.add<BName>("DMD_EN_CTL", q, {"EXT_DMD_ACTIVE.DMD_EN_CTL.AND"});

  // _R80_TASK_21, after the enable latch: the demand has enable commands but
  // is not in use; the permissive and the inhibit for the 10 ms flags.
  q = {RateGroup::R80, 21, 400};
  s.add<Not>("EXT_NOT", q, {"USE_DMD.AND"});
  s.add<And<2>>("DSBL_ENTER", q, {"EXT_NOT.NOT", CTRL_EN});
  s.add<Not>("NOT_INH", q, {"EXT_DMD_ENBL.INHIBITED.LATCH1"});
  auto& perm = s.add<And<3>>("PERM", q, {"CNFG_EXT_DMD.USE_EXT_DMD.B_NAME", "EXT_DMD_ENBL.EXT_EN.B_SW"});
  s.constant(perm.IN[2], 1);

  // _R160_TASK_75, ahead of the control messages: the fully decoupled mode.
  q = {RateGroup::R160, 75, 100};
  auto& ena = iface_in.add<BName>("ENA_FULL_DECUP", q);
  iface_in.tunable(ena.IN, false);
  s.add<Delay>("ENA_DELAY", q, {in("ENA_FULL_DECUP.B_NAME"), 0.5, 0});
  s.add<And<2>>("NOT_ACTIV", q, {"ENA_DELAY.DELAY", in("EXT_NOT_ACTIVE.NOT")});
  s.add<Not>("DIS_FULL", q, {in("ENA_FULL_DECUP.B_NAME")});
  s.add<And<2>>("NOT_EXTRACT", q, {in("EXT_NOT_ACTIVE.NOT"), "DIS_FULL.NOT"});
  auto& use = iface_in.add<BName>("USE_FULL_DECUP", q);
  iface_in.tunable(use.IN, false);
  s.add<Not>("USE_FULL", q, {in("USE_FULL_DECUP.B_NAME")});
  s.add<BSw>("ADM_LP_PERM", q, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", "IFACE_OUT_VLV.LP_LMT_NOT_MIN.NOT", 0});
  s.wire(s.block<ZMinus1B>("ENTER_FULL_Z", RateGroup::R160).IN, "ENTER_FULL.B_ACTION");
  s.add<Not>("ENTER_FULL_NOT", q, {"ENTER_FULL_Z.ZMINUS1_B"});
  s.add<And<3>>("NOT_ADM", q, {"ADM_LP_PERM.B_SW", in("EXT_NOT_ACTIVE.NOT"), "ENTER_FULL_NOT.NOT"});
  auto& full = s.add<BActionN<2, 4>>("ENTER_FULL", q, {action_q::kStored, 0, "NOT_ACTIV.AND"});
  s.constant(full.IN[1], 0);
  s.wire(full.RST[0], "IFACE_OUT_RATIO.ON_RATIO.B_NAME");
  s.wire(full.RST[1], "NOT_EXTRACT.AND");
  s.wire(full.RST[2], "USE_FULL.NOT");
  s.wire(full.RST[3], "NOT_ADM.AND");
  s.add<And<2>>("FULL_DECUP_ON_MSG", q, {"RATIO_ENBL.P_ENABLED.OR", "ENTER_FULL.B_ACTION"});
  s.add<And<2>>("FULL_DECUP_ON", q, {in("EXT_ACTIVE.B_NAME"), "ENTER_FULL.B_ACTION"});
  s.add<Not>("NOT_F_DECUP", q, {"FULL_DECUP_ON.AND"});

  // _R160_TASK_76, first: the published mode and its negation.
  q = {RateGroup::R160, 76, 50};
  out.add<BName>("F_DECUP_MODE", q, {"EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION"});
  out.add<Not>("NOT_F_DECUP", q, {"EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION"});
}

}  // namespace

// AUX_ENBL: enabling the auxiliary controller. In controller mode the enable
// and disable commands (contact, Modbus, display and tool, the remote
// setpoint's enable contact) drive a reset-dominant enabled latch that any
// disable condition clears; in limiter mode the controller counts as enabled
// whenever it is configured. The inhibit first-out list tells why the
// controller cannot become active, re-evaluated every pass while its reset
// stands.
#include "application/aux_control/controller_pins.h"
#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "blocks/alarms.h"
#include "blocks/charts.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace aux_pins;

TC_SHEET(AUX_ENBL, "aux_control") {
  SheetDecl& out = app.sheet("IFACE_OUT_AUX");

  // _R160_TASK_58, after the interface copies: mode flags, the enable
  // contact's pulses (controller mode, contacts selected) and the enable
  // request.
  PassSeq q{RateGroup::R160, 58, 300};
  s.add<Not>("NO_AUX", q, {USE});
  s.add<Not>("NO_AUX_CTR", q, {CTRL_EN});
  s.add<Not>("NO_CF", q, {"IFACE_IN_AUX.ENBL_CONT_USED.B_NAME"});
  s.add<Not>("CI_NOT", q, {"IFACE_IN_AUX.AUX_ENBL_DI.B_NAME"});
  s.add<BAction>(
      "BI_ON", q,
      {action_q::kPulse, 0, "IFACE_IN_AUX.AUX_ENBL_DI.B_NAME", "IFACE_IN_AUX.REMOTE.B_NAME", "NO_AUX_CTR.NOT", 0});
  s.add<BAction>("BI_OFF", q, {action_q::kPulse, 0, "CI_NOT.NOT", "IFACE_IN_AUX.REMOTE.B_NAME", "NO_AUX_CTR.NOT", 0});
  auto& en = s.add<Or<5>>("OR_ENABLE", q,
                          {"BI_ON.B_ACTION", "RMT_AUX_EN.AUX_EN.AND", "IFACE_IN_AUX.MOD_AUX_ENBL.B_NAME",
                           "IFACE_IN_AUX.AUX_ENB.B_NAME"});
  s.tunable(en.IN[4], false);
  s.add<BAction>("PLS_ON", q, {action_q::kPulse, 0, "OR_ENABLE.OR", "NO_AUX_CTR.NOT", 0, 0});

  // _R160_TASK_58, after the inhibit list's result arrives: the inhibit shown
  // (controller mode adds isochronous control and a normal shutdown).
  q = {RateGroup::R160, 58, 320};
  s.add<Or<3>>("SEL_INHIB", q,
               {"IFACE_IN_AUX.ISOCH_CTRL.B_NAME", "IFACE_IN_AUX.STEP_NSD.B_NAME", "INHIBITED.LATCH1"});
  s.add<BSw>("INHIBIT", q, {CTRL_EN, "SEL_INHIB.OR", "INHIBITED.LATCH1"});
  out.add<BName>("INHIBIT", q, {"AUX_ENBL.INHIBIT.B_SW"});

  // _R80_TASK_18, after the interface copies: disable conditions, the
  // enabled latch and its pulse, the inhibit list.
  q = {RateGroup::R80, 18, 600};
  auto& dis = s.add<Or<18>>("OR_DISABLE", q,
                            {"BI_OFF.B_ACTION",
                             "IFACE_IN_AUX.RMT_SPD_PLS_ENABL.B_NAME",
                             "IFACE_IN_AUX.CASC_PLS_ENABL.B_NAME",
                             "RMT_AUX_EN.AUX_DIS.AND",
                             "IFACE_IN_AUX.SD_PULSE.B_NAME",
                             "IFACE_IN_AUX.AUX_PV_FLT.B_NAME",
                             "IFACE_IN_AUX.MOD_AUX_DIS.B_NAME",
                             0,
                             "IFACE_IN_AUX.AUX_DIS.B_NAME",
                             "IFACE_OUT_AUX.NOT_USED.B_NAME",
                             "NO_AUX_CTR.NOT",
                             "IFACE_IN_AUX.IN_CRIT.B_NAME",
                             "IFACE_IN_AUX.STEP_NSD.B_NAME",
                             "LOAD_REJECT.FORCE.LATCH_R",
                             "IFACE_IN_AUX.EM_MIN.B_NAME",
                             "RMT_AUX_EN.NAND_OPD.NAND",
                             "IFACE_IN_AUX.MAN_ENABLED.B_NAME",
                             "IFACE_OUT_RATIO.S_CRLT_DIS.B_NAME"});
  s.tunable(dis.IN[7], false);
  s.add<LatchR>("ENABLED", q, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<BSw>("AUX_EN", q, {CTRL_EN, "ENABLED.LATCH_R", USE});
  out.add<BName>("AUX_ENABLED", q, {"AUX_ENBL.AUX_EN.B_SW"});
  s.wire(s.block<ZMinus1B>("ZENABLED", RateGroup::R80).IN, "ENABLED.LATCH_R");
  s.add<BAction>("PLS_ENABL", q, {action_q::kPulse, 0, "ZENABLED.ZMINUS1_B", "NO_AUX_CTR.NOT", 0, 0});
  out.add<BName>("PLS_ENABL", q, {"AUX_ENBL.PLS_ENABL.B_ACTION"});

  s.add<And<2>>("FREQ_CTRL", q, {"IFACE_IN_AUX.ISOCH.B_NAME", CTRL_EN});
  s.add<And<2>>("CTLR_SD", q, {"IFACE_IN_AUX.STEP_NSD.B_NAME", CTRL_EN});
  family_enbl::inhibit_list<6>(
      s, q, "INHIBITED",
      {"IFACE_OUT_AUX.NOT_USED.B_NAME", "IFACE_IN_AUX.ANY_SD.B_NAME", "IFACE_IN_AUX.AUX_PV_FLT.B_NAME", "FREQ_CTRL.AND",
       "IFACE_IN_AUX.INITIAL_LOAD_STEP.B_NAME", "CTLR_SD.AND"});
  family_enbl::why_inhibited<6>(s, q,
                                {"No AUX Configured", "Unit is TRIPPED", "AUX1 PV is Failed",
                                 "Unit in Freq/Speed Control", "Initial Load Step Active", "Normal SD in Progress"});
  out.add<BName>("INHIBITED", q, {"AUX_ENBL.INHIBITED.LATCH1"});
}

}  // namespace

// Sheet GENERAL_MESS: the display's general status texts (frequency control,
// load sharing, local or remote control, the prompts of the local/remote and
// run/reset keys), the unit texts of the displayed load and setpoint and the
// fixed unit texts, the displayed load (a lagged kW value) and setpoint, and
// the change delay that the controller message sheets use.
//
// Placement: _R80_TASK_24 (change delay and unit texts, keys 100-199);
// _R160_TASK_89 (status texts and displayed load at keys 200-299, after the
// frequency sheet's flags; the megawatt selection at 501, right after
// S_DROOP.S5; the displayed setpoint, speed PID flag and run/reset prompt at
// 600-699, after the load-sharing sheet's displayed setpoint).
#include <array>

#include "application/common/settings.h"
#include "application/display/text_chain.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using display::text_chain;

constexpr const char* KW_DROOP_RDY = "IFACE_OUT_SPEED.KW_DROOP_RDY.B_NAME";
constexpr const char* LS_CTRL = "LOAD_SHARE.LS_CTRL.AND";
constexpr const char* RMT_SEL = "RMT_LOCAL.RMT_SEL_Z.ZMINUS1_B";

// A text with no condition: always its text, number 0.
void fixed_text(SheetDecl& s, const char* name, PassSeq& q, const char* text, SrcLoc loc = SrcLoc::current()) {
  text_chain<0>(s, name, q, {}, text, loc);
}

TC_SHEET(GENERAL_MESS, "display") {
  // _R80_TASK_24: the change delay and the units of the displayed load and
  // setpoint. The setpoint is shown in load units only when neither load
  // sharing nor the setting SEL_CTRL.IN_2 selects the speed setpoint.
  PassSeq q{RateGroup::R80, 24, 100};
  settings::real(s, q, "CHANG_DLY", 0.5, 0, 5);
  s.add<And<2>>("SEL_MW_DIS", q, {"DROOP.KW_OK.AND", "SEL_MW.B_NAME"});
  text_chain<2>(s, "LOAD_UNIT", q, {{{"SEL_MW_DIS.AND", "MW"}, {KW_DROOP_RDY, "KW"}}}, "%");
  auto& ctrl = s.add<Or<2>>("SEL_CTRL", q, {LS_CTRL});
  s.tunable(ctrl.IN[1], true);
  s.add<BSw>("SEL_SP_DI", q, {"SEL_CTRL.OR", 0, KW_DROOP_RDY});
  s.add<And<2>>("SEL_MW_DRP", q, {"SEL_MW.B_NAME", "SEL_SP_DI.B_SW"});
  text_chain<2>(s, "SETPT_UNIT", q, {{{"SEL_MW_DRP.AND", "MW"}, {"SEL_SP_DI.B_SW", "KW"}}}, "RPM");

  // _R160_TASK_89, after the frequency sheet's arming and inhibit flags.
  q = {RateGroup::R160, 89, 200};
  fixed_text(s, "FREQ", q, "Hz");
  text_chain<3>(s, "F_FREQ", q,
                {{{"FREQ.ISOCH.AND", "In Control"},
                  {"IFACE_OUT_LOAD.FREQ_ARMD.B_NAME", "Enabled"},
                  {"FREQ.INHIB_NOT.NOT", "Inhibited"}}},
                "Disabled");
  text_chain<1>(s, "F_LCL_RMT", q, {{{RMT_SEL, "Remote Control"}}}, "Local Control");
  text_chain<3>(s, "F_LD_SHARE", q,
                {{{LS_CTRL, "In Control"}, {"SYNC.SYNC_ENABLED.B_NAME", "Enabled"}, {"SYNC.SYNC_IH.LATCH1", "Inhibited"}}},
                "Disabled");
  // Displayed load: the measured kW while its signal is healthy, else the
  // droop process value, through a lag (non-finite values count as 0).
  s.add<ASw>("KW_DRP_SW", q, {"DROOP.KW_OK.AND", "AI_MUX.KW_PV.A_NAME", "DROOP.DROOP_PV_SW.A_SW"});
  auto& lag = s.add<Lag>("KW_LAG", q);
  s.tunable(lag.LAG_TAU, 0.1, 0, 2);
  s.wire(lag.IN, "KW_DRP_SW.A_SW");
  s.named(lag.DERIV);
  text_chain<1>(s, "LCL_RMT_M", q, {{{RMT_SEL, "\"No for Local Ctrl \""}}}, "\"Yes for Rmt Ctrl  \"");
  s.add<AName>("LOAD", q, {"KW_LAG.LAG"});
  fixed_text(s, "MA", q, "mA");
  fixed_text(s, "MINUTE", q, "Min");
  fixed_text(s, "PERCENT", q, "%");

  // _R160_TASK_89: the megawatt selection of the unit texts, right after the
  // droop sheet's fixed setting it copies (S_DROOP.S5, key 500).
  q = {RateGroup::R160, 89, 501};
  s.add<BName>("SEL_MW", q, {"S_DROOP.S5.B_NAME"});

  // _R160_TASK_89, after the load-sharing sheet's displayed setpoint (keys
  // 502-599 are left to it): the displayed setpoint, the speed PID in control
  // and the run/reset prompt.
  q = {RateGroup::R160, 89, 600};
  s.add<ASw>("SPD_LD_SW", q, {"SEL_SP_DI.B_SW", "DROOP.LD_SETPT.A_MAX", "LOAD_SHARE.DSPLY_SP.A_SW"});
  s.add<BName>("SPD_PID_IN_CTRL", q, {"CONT_MESS.DELAY.DELAY"});
  text_chain<1>(s, "START", q, {{{"SHUTDOWNS.ANY_SD.B_NAME", "\"Push Rst/Program      \""}}},
                "\"Push Run/Program      \"");
}

}  // namespace

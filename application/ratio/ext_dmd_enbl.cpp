// EXT_DMD_ENBL: enabling the manual extraction/admission demand. Configured
// with enable commands, the demand is enabled by a pulse from its contact
// (edges ignored while remote), the remote-demand input, Modbus, the display,
// a failed process value of the PID while the PID controls (or just did), a
// ratio mode that starts to use P, or the PID's enable sheet; any of an
// ordered list of disable conditions clears the latch and wins over an enable
// in the same pass. The PID and the demand exclude each other: each one's
// enabled pulse disables the other, and an operator disable of the demand
// enables the PID again through a 1 s return pulse. Without enable commands
// the demand is enabled whenever it is used. The inhibit list names the first
// reason that keeps the demand out of use, re-evaluated every pass, without
// clearing the latch.
#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "blocks/alarms.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* CTRL_EN = "CNFG_EXT_DMD.DMD_CTRL_EN.B_NAME";
constexpr const char* USED = "CNFG_EXT_DMD.USE_EXT_DMD.B_NAME";

std::string in(const char* pin) { return std::string("IFACE_IN_EXT_DMD.") + pin; }

TC_SHEET(EXT_DMD_ENBL, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_EXT_DMD");

  // _R10_TASK_28, right after the PID's ramp feedback: whether the PID is in
  // control, held for a moment after it leaves control, so that a process
  // value failing as the PID drops out still hands over to the demand.
  PassSeq q{RateGroup::R10, 28, 145};
  app.sheet("IFACE_IN_EXT_DMD").add<BName>("EXT_ACTIVE", q, {"IFACE_OUT_EXT.EXT_EN_CTL.B_NAME"});
  auto& hold = s.add<Delay>("ACTIVE_HOLD", q, {in("EXT_ACTIVE.B_NAME"), 0});
  s.tunable(hold.NEG_DTIME, 0.16, 0, 0.32);

  // _R20_TASK_12, after the exhaust controller's input switch: the failed
  // process value while the PID is (or just was) in control.
  q = {RateGroup::R20, 12, 250};
  s.add<And<2>>("PV_FLT", q, {"ACTIVE_HOLD.DELAY", in("EXT_ADM_PV_FLT.B_NAME")});

  // _R80_TASK_21, first: the return to the PID on any operator disable
  // command (whatever the configuration and the latch), and the pulse one
  // pass after the latch set.
  q = {RateGroup::R80, 21, 200};
  auto& back = s.add<Or<5>>("GO_BACKAUTO", q,
                            {"BI_OFF.B_ACTION", in("DIS.B_NAME"), in("MOD_EXT_DIS.B_NAME"),
                             "RMT_EXT_DMD_EN.EXT_DIS.AND"});
  s.constant(back.IN[4], 0);
  s.add<OneShot>("ENA_EXT_OS", q, {"GO_BACKAUTO.OR", 1.0, 0});
  auto& pulse = s.add<EnabledGroup>("DMD_CTRL_EN:PLS_ENABL", q, {CTRL_EN});
  s.wire(s.block<ZMinus1B>("ZENABLED", RateGroup::R80).IN, "ENABLED.LATCH_R");
  s.add<BAction>("PLS_ENABL", pulse.members, {action_q::kPulse, 0, "ZENABLED.ZMINUS1_B", 0, 0, 0});
  out.add<BName>("PLS_ENABL", q, {"EXT_DMD_ENBL.PLS_ENABL.B_ACTION"});
  app.sheet("IFACE_IN_EXT").add<BName>("MAN_ENABLED", q, {"EXT_DMD_ENBL.PLS_ENABL.B_ACTION"});

  // Then the inhibit list, the enables, the disables and the latch.
  s.add<And<2>>("FREQ_CTRL", q, {in("ISOCH.B_NAME"), CTRL_EN});
  s.add<And<2>>("CTLR_SD", q, {in("STEP_NSD.B_NAME"), CTRL_EN});
  auto& inh = s.add<FirstOut<5>>("INHIBITED", q,
                                 {"IFACE_OUT_EXT_DMD.NOT_USED.B_NAME", in("ANY_SD.B_NAME"), "FREQ_CTRL.AND",
                                  in("INITIAL_LOAD_STEP.B_NAME"), "CTLR_SD.AND"});
  inh.clear_each_pass = true;
  s.constant(inh.RST, 1);
  s.wire(inh.INHIBIT, 0);
  auto& why = s.add<IToStr<5>>("WHY_INHIBIT", q, {"INHIBITED.FIRST_ALM"});
  why.text = {"No EXT Configured", "Unit is TRIPPED", "Unit in Freq/Speed Control", "Initial Load Step Active",
              "Normal SD in Progress"};
  why.dflt = "Not Inhibited";
  out.add<BName>("INHIBITED", q, {"EXT_DMD_ENBL.INHIBITED.LATCH1"});
  s.add<Nand<2>>("NAND_OPD", q, {"EXT_ACTIVE.GEN_DIS.OR", "EXT_ACTIVE.TIE_DIS.B_SW"});

  auto& en = s.add<Or<8>>("OR_ENABLE", q,
                          {"BI_ON.B_ACTION", "RMT_EXT_DMD_EN.EXT_EN.AND", in("MOD_EXT_ENBL.B_NAME"), 0,
                           in("ENB.B_NAME"), "PV_FLT.AND", "IFACE_OUT_RATIO.EXT_CTRL_EN.B_NAME",
                           "EXT_ENBL.EXT_DMD_ENBL.AND"});
  s.constant(en.IN[3], 0);
  auto& on_pulse = s.add<EnabledGroup>("DMD_CTRL_EN:PLS_ON", q, {CTRL_EN});
  s.add<BAction>("PLS_ON", on_pulse.members, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});

  auto& dis = s.add<Or<17>>("OR_DISABLE", q,
                            {"BI_OFF.B_ACTION",
                             "RMT_EXT_DMD_EN.EXT_DIS.AND",
                             in("SD_PULSE.B_NAME"),
                             in("MOD_EXT_DIS.B_NAME"),
                             0,
                             in("DIS.B_NAME"),
                             "IFACE_OUT_EXT_DMD.NOT_USED.B_NAME",
                             "NO_INL_CTR.NOT",
                             in("IN_CRIT.B_NAME"),
                             in("STEP_NSD.B_NAME"),
                             "NAND_OPD.NAND",
                             "EXT_ENBL.PLS_ENABL.B_ACTION",
                             0,
                             "EXT_ACTIVE.SPD_FALL_DSBL_Z.ZMINUS1_B",
                             "EXT_ENBL.LMTR_AT_MAX.AND",
                             "RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT",
                             "EXT_ENBL.LP_AUTO_ABORT.ONE_SHOT"});
  s.constant(dis.IN[4], 0);
  s.constant(dis.IN[12], 0);
  auto& rl_dis = s.add<Or<2>>("RL_DIS", q, {"OR_DISABLE.OR"});
  s.constant(rl_dis.IN[1], 0);

  // The latch: a disable in the same pass wins over the enable. Without
  // enable commands it keeps its value and the demand counts as enabled
  // whenever it is used.
  auto& latch = s.add<EnabledGroup>("DMD_CTRL_EN:ENABLED", q, {CTRL_EN});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "RL_DIS.OR"});
  s.add<BSw>("EXT_EN", q, {CTRL_EN, "ENABLED.LATCH_R", USED});
  out.add<BName>("DMD_ENABLED", q, {"EXT_DMD_ENBL.EXT_EN.B_SW"});

  // _R160_TASK_90, first: the enable contact's edges (only with enable
  // commands; lost while remote), and the display flags.
  q = {RateGroup::R160, 90, 100};
  family_enbl::contact_edges(s, q,
                             {.group = "DMD_CTRL_EN:BI",
                              .enable = CTRL_EN,
                              .contact = in("ENBL_DI.B_NAME"),
                              .remote = in("REMOTE.B_NAME"),
                              .off_first = true});
  s.add<Or<3>>("SEL_INHIB", q, {in("ISOCH_CTRL.B_NAME"), in("STEP_NSD.B_NAME"), "INHIBITED.LATCH1"});
  s.add<BSw>("INHIBIT", q, {CTRL_EN, "SEL_INHIB.OR", "INHIBITED.LATCH1"});
  s.add<Not>("NO_EXT", q, {USED});
  s.add<Not>("NO_INL_CTR", q, {CTRL_EN});
}

}  // namespace

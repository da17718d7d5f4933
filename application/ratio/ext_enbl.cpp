// EXT_ENBL: enabling the extraction/admission controller. Configured with
// enable commands (the controller function), it is enabled by a pulse from its
// contact (edges ignored while remote), Modbus, the display, the remote
// setpoint's contact, the LP limiter, a ratio mode in which it controls or the
// manual demand's return, and disabled by any of an ordered list of
// conditions, which win over the enable; configured without them (the limiter
// function) it is enabled whenever it is configured. The inhibit list names
// the first reason that keeps it out of use, re-evaluated every pass. With a
// failed process value a ratio-mode entry enables the manual demand instead.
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

constexpr const char* CTRL_EN = "IFACE_IN_EXT.EXT_CTRL_EN.B_NAME";

std::string in(const char* pin) { return std::string("IFACE_IN_EXT.") + pin; }

TC_SHEET(EXT_ENBL, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_EXT");

  // _R160_TASK_81, after the activation's terms: command edges and sources.
  PassSeq q{RateGroup::R160, 81, 300};
  family_enbl::contact_edges(
      s, q, {.group = "EXT_CTRL_EN:BI", .enable = CTRL_EN, .contact = in("EXT_ENBL_DI.B_NAME"), .remote = in("REMOTE.B_NAME")});
  s.add<Not>("NO_CF", q, {in("ENBL_CONT_USED.B_NAME")});
  auto& en = s.add<Or<5>>("OR_ENABLE", q,
                          {"BI_ON.B_ACTION", "RMT_EXT_EN.EXT_EN.AND", in("MOD_EXT_ENBL.B_NAME"), 0,
                           in("EXT_ENB.B_NAME")});
  s.constant(en.IN[3], 0);
  s.add<BSw>("AUTO_ENBL_PLS", q, {"CNFG_EXTRACT.NO_AUTO_ENBL.AND", 0, "OR_ENABLE.OR"});
  s.add<Or<2>>("BI_MB_OFF", q, {"BI_OFF.B_ACTION", in("MOD_EXT_DIS.B_NAME")});
  auto& off = s.add<Delay>("BI_OFF_DELAY", q, {"BI_MB_OFF.OR", 0});
  s.tunable(off.NEG_DTIME, 0.16, 0, 1);
  s.add<And<2>>("INITIAL_LOAD_STEP", q, {in("INITIAL_LOAD_STEP.B_NAME"), "EXT_ACTIVE.GEN_OPEN_EXT_INH_AND.AND"});
  auto& manual = s.add<Delay>("LP_IN_MANUAL", q, {"LPLM.A01_STEP.SFC_STEP"});
  s.tunable(manual.DLY_TIME, 3, 0, 5);
  s.wire(manual.NEG_DTIME, 0);
  s.add<Not>("NO_EXT", q, {in("USE_EXT.B_NAME")});
  s.add<Not>("NO_EXT_CTR", q, {CTRL_EN});

  // _R10_TASK_28, after the ratio mode's switch-on pulse: the enable request
  // from a ratio-mode entry (0.16 s later, a 0.32 s pulse unless the contact
  // or Modbus disable stood within the last 0.16 s), diverted to the manual
  // demand while the process value has failed.
  q = {RateGroup::R10, 28, 160};
  s.add<Delay>("EXT_CTRL_DMD_DLY", q, {"IFACE_OUT_RATIO.EXT_CTRL_EN.B_NAME", 0.16, 0});
  s.add<OneShot>("EXT_CTRL_EN_OS", q, {"EXT_CTRL_DMD_DLY.DELAY", 0.32, "BI_OFF_DELAY.DELAY"});
  s.add<And<2>>("EXT_DMD_ENBL", q, {"EXT_CTRL_EN_OS.ONE_SHOT", in("EXT_ADM_PV_FLT.B_NAME")});
  auto& rjct = s.add<And<2>>("LOAD_RJCT", q, {"LOAD_REJECT.FORCE.LATCH_R"});
  s.constant(rjct.IN[1], 0);

  // _R80_TASK_14, after the speed permissive: disable conditions, the
  // enabled latch and its pulse, the inhibit list.
  q = {RateGroup::R80, 14, 200};
  s.add<And<2>>("CTLR_SD", q, {in("STEP_NSD.B_NAME"), CTRL_EN});
  s.add<Not>("NO_GBRKR", q, {"EXT_ACTIVE.GEN_BRK_NOT_INH.OR"});
  s.add<BSw>("ONL_OR_GENC", q, {in("GEN_SET.B_NAME"), "NO_GBRKR.NOT", "EXT_ACTIVE.EXT_SPD_PERM_NOT.NOT"});
  s.add<BSw>("NSD_DISABLE", q,
             {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", "CNTRL_STOP.ENABLED.LATCH_R", in("STEP_NSD.B_NAME")});
  // The LP limiter raised to its maximum by the operator on an
  // extraction-only turbine disables the controller.
  s.add<Or<2>>("USER_LMTR_CMD", q, {"LP_LIMTER.OPN_LMTR.OR", "LP_LIMTER.H_SER_LAT.LATCH_R"});
  app.sheet("IFACE_OUT_VLV").add<BName>("LP_LIM_RAISE_CMD", q, {"EXT_ENBL.USER_LMTR_CMD.OR"});
  auto& raise = s.add<Delay>("LP_LIM_RAISE", q, {"USER_LMTR_CMD.OR", 0});
  s.tunable(raise.NEG_DTIME, 3, 0, 5);
  s.add<OneShot>("LP_LMT_MAX", q, {in("LP_LMT_AT_MAX.B_NAME"), 1.0, 0});
  s.wire(s.block<ZMinus1B>("ZENABLED", RateGroup::R80).IN, "ENABLED.LATCH_R");
  s.add<And<6>>("LMTR_AT_MAX", q,
                {"LP_IN_MANUAL.DELAY", "LP_LIM_RAISE.DELAY", "LP_LMT_MAX.ONE_SHOT", in("EXTRACTION_ONLY.B_NAME"),
                 "ZENABLED.ZMINUS1_B", "IFACE_OUT_RATIO.MODE_0_ENABLED.B_NAME"});
  s.add<Or<2>>("AUTO_DISBL_OR", q, {"BI_MB_OFF.OR", in("EXT_DIS.B_NAME")});
  // An operator command to the LP limiter while it controls automatically
  // aborts the automatic control.
  s.add<Or<3>>("USER_CMD", q, {"LP_LIMTER.H_SER_LAT.LATCH_R", "LP_LIMTER.CLS_LMTR.OR", "LP_LIMTER.OPN_LMTR.OR"});
  auto& cmd = s.add<Delay>("USER_CMD_DELAY", q, {"USER_CMD.OR", 0});
  s.tunable(cmd.NEG_DTIME, 0.32, 0.16, 1);
  s.add<And<4>>("AUTO_IN_CNTL", q,
                {"LPLM.A02B_STEP.SFC_STEP", "IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME", "USER_CMD_DELAY.DELAY",
                 "CNFG_EXTRACT.USE_AUTO_ENBL.OR"});
  auto& abort = s.add<OneShot>("LP_AUTO_ABORT", q, {"AUTO_IN_CNTL.AND"});
  s.tunable(abort.DLY_TIME, 1, 0.16, 5);
  s.wire(abort.RST, 0);

  s.add<Or<4>>("ENBL_OR", q,
               {"EXT_ACTIVE.MAN_ENBL.AND", "AUTO_ENBL_PLS.B_SW", "EXT_CTRL_EN_OS.ONE_SHOT",
                "EXT_DMD_ENBL.ENA_EXT_OS.ONE_SHOT"});
  auto& dis = s.add<Or<17>>("OR_DISABLE", q,
                            {"RMT_EXT_EN.EXT_DIS.AND",
                             in("SD_PULSE.B_NAME"),
                             in("EXT_ADM_PV_FLT.B_NAME"),
                             "NO_EXT_CTR.NOT",
                             "IFACE_OUT_EXT.NOT_USED.B_NAME",
                             0,
                             in("IN_CRIT.B_NAME"),
                             "NSD_DISABLE.B_SW",
                             "RMT_EXT_EN.NAND_OPD.NAND",
                             in("MAN_ENABLED.B_NAME"),
                             "EXT_ACTIVE.SPD_FALL_DSBL_Z.ZMINUS1_B",
                             "RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT",
                             "LOAD_RJCT.AND",
                             "IFACE_OUT_RATIO.EXT_CTRL_DIS.B_NAME",
                             "LMTR_AT_MAX.AND",
                             "AUTO_DISBL_OR.OR",
                             "LP_AUTO_ABORT.ONE_SHOT"});
  s.constant(dis.IN[5], 0);
  // With enable commands: the latch (reset wins) and its pulse one pass after
  // it sets; without, the controller is enabled while configured.
  auto& latch = s.add<EnabledGroup>("EXT_CTRL_EN:LATCH", q, {CTRL_EN});
  s.add<BAction>("PLS_ON", latch.members, {action_q::kPulse, 0, "ENBL_OR.OR", 0, 0, 0});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<BAction>("PLS_ENABL", latch.members, {action_q::kPulse, 0, "ZENABLED.ZMINUS1_B", 0, 0, 0});
  s.add<BSw>("EXT_EN", q, {CTRL_EN, "ENABLED.LATCH_R", in("USE_EXT.B_NAME")});
  out.add<BName>("EXT_ENABLED", q, {"EXT_ENBL.EXT_EN.B_SW"});
  out.add<BName>("PLS_ENABL", q, {"EXT_ENBL.PLS_ENABL.B_ACTION"});
  app.sheet("IFACE_IN_EXT_DMD").add<BName>("EXT_ENABLED", q, {"EXT_ENBL.PLS_ENABL.B_ACTION"});

  auto& inh = s.add<FirstOut<7>>("INHIBITED", q,
                                 {"IFACE_OUT_EXT.NOT_USED.B_NAME", in("ANY_SD.B_NAME"), in("EXT_ADM_PV_FLT.B_NAME"),
                                  "INITIAL_LOAD_STEP.AND", "CTLR_SD.AND", "ONL_OR_GENC.B_SW", 0});
  inh.clear_each_pass = true;
  s.constant(inh.IN[6], 0);
  s.constant(inh.RST, 1);
  s.wire(inh.INHIBIT, 0);
  auto& why = s.add<IToStr<7>>("WHY_INHIBIT", q, {"INHIBITED.FIRST_ALM"});
  why.text = {"No EXT Configured",        "Unit is TRIPPED",       "EXT PV is Failed",
              "Initial Load Step Active", "Normal SD in Progress", "Not ONLINE or Gen Breaker Open",
              "Spare_7"};
  why.dflt = "Not Inhibited";
  out.add<BName>("INHIBITED", q, {"EXT_ENBL.INHIBITED.LATCH1"});
}

}  // namespace

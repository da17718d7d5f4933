// Enable and activation sheets of the inlet-pressure and exhaust-pressure
// controllers (INL_ENBL/INL_ACTIVE, EXH_ENBL/EXH_ACTIVE): identical but for
// their names, their texts and the order of their disable lists. Configured
// with enable commands the controller is enabled by a pulse (contact edges
// ignored while remote, Modbus, display, remote setpoint's contact, or a ratio
// mode in which it controls) and disabled by any disable condition, which
// wins; enabling another function that excludes it (remote speed setpoint,
// cascade, auxiliary, the other pressure controller, manual valve demand),
// emergency minimum and a load rejection disable it. Configured without them
// it is enabled while configured. It is in use when configured, enabled, its
// process value is healthy, it is not inhibited and the breakers its
// configuration names are closed.
#pragma once
#include <string>
#include <vector>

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
#include "executive/declare.h"

namespace pressure_enable {

struct Differences {
  const char* x;             // "INL" or "EXH"
  const char* pv_fault;      // "INL_PV_FLT" or "EXH_PV_FLT" on the input sheet
  const char* remote_enable;   // the remote setpoint's enable pulse
  const char* remote_disable;  // the remote setpoint's disable
  std::vector<std::string> disables;  // the disable list in its order, without the spare last input
  const char* pv_text;               // reason 3 of the inhibit list
  // Placement.
  PassSeq r160, r80_enable, r80_active, r80_texts, r10_active, r20;
};

inline std::string in(const Differences& d, const std::string& pin) { return "IFACE_IN_" + std::string(d.x) + "." + pin; }

inline void declare_enable(AppDecl& app, const Differences& d) {
  const std::string x = d.x, sheet = x + "_ENBL", ctrl_en = in(d, x + "_CTRL_EN.B_NAME");
  SheetDecl& s = app.sheet(sheet);
  SheetDecl& out = app.sheet("IFACE_OUT_" + x);

  // 160 ms: command edges and sources; a ratio mode in which the controller
  // controls enables it directly.
  PassSeq q = d.r160;
  const std::string contact = in(d, x + "_ENBL_DI.B_NAME"), remote = in(d, "REMOTE.B_NAME");
  family_enbl::contact_edges(s, q, {.group = x + "_CTRL_EN:BI", .enable = ctrl_en, .contact = contact, .remote = remote});
  s.add<Not>("NO_CF", q, {in(d, "ENBL_CONT_USED.B_NAME")});
  auto& en = s.add<Or<6>>("OR_ENABLE", q,
                          {"BI_ON.B_ACTION", d.remote_enable, in(d, "MOD_" + x + "_ENBL.B_NAME"),
                           in(d, x + "_ENB.B_NAME"), 0, "IFACE_OUT_RATIO." + x + "_CTRL_EN.B_NAME"});
  s.constant(en.IN[4], 0);
  auto& pls = s.add<EnabledGroup>(x + "_CTRL_EN:PLS_ON", q, {ctrl_en});
  s.add<BAction>("PLS_ON", pls.members, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});
  s.add<Not>("NO_" + x, q, {in(d, "USE_" + x + ".B_NAME")});
  out.add<BName>("NOT_USED", q, {sheet + ".NO_" + x + ".NOT"});
  s.add<Not>("NO_" + x + "_CTR", q, {ctrl_en});
  out.add<BName>(x + "_IS_LIMITER", q, {sheet + ".NO_" + x + "_CTR.NOT"});

  // 80 ms: disable list, latch, enabled pulse and inhibit list.
  q = d.r80_enable;
  s.add<And<2>>("FREQ_CTRL", q, {in(d, "ISOCH.B_NAME"), ctrl_en});
  auto& dis = s.add<Or<20>>("OR_DISABLE", q);
  for (std::size_t k = 0; k < d.disables.size(); ++k) s.wire(dis.IN[k], d.disables[k]);
  s.constant(dis.IN[19], 0);
  s.wire(s.block<ZMinus1B>("ZENABLED", RateGroup::R80).IN, "ENABLED.LATCH_R");
  auto& latch = s.add<EnabledGroup>(x + "_CTRL_EN:LATCH", q, {ctrl_en});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<BAction>("PLS_ENABL", latch.members, {action_q::kPulse, 0, "ZENABLED.ZMINUS1_B", 0, 0, 0});
  s.add<BSw>(x + "_EN", q, {ctrl_en, "ENABLED.LATCH_R", in(d, "USE_" + x + ".B_NAME")});
  out.add<BName>(x + "_ENABLED", q, {sheet + "." + x + "_EN.B_SW"});
  out.add<BName>("PLS_ENABL", q, {sheet + ".PLS_ENABL.B_ACTION"});
  auto& inh = s.add<FirstOut<6>>("INHIBITED", q,
                                 {"IFACE_OUT_" + x + ".NOT_USED.B_NAME", in(d, "ANY_SD.B_NAME"),
                                  in(d, std::string(d.pv_fault) + ".B_NAME"), "FREQ_CTRL.AND",
                                  in(d, "INITIAL_LOAD_STEP.B_NAME"), in(d, "STEP_NSD.B_NAME")});
  inh.clear_each_pass = true;
  s.constant(inh.RST, 1);
  s.wire(inh.INHIBIT, 0);
  out.add<BName>("INHIBITED", q, {sheet + ".INHIBITED.LATCH1"});
  out.add<BName>("INHIBIT", q, {sheet + ".INHIBITED.LATCH1"});

  q = d.r80_texts;
  auto& why = s.add<IToStr<6>>("WHY_INHIBIT", q, {"INHIBITED.FIRST_ALM"});
  why.text = {x == "INL" ? "No INL Configured" : "No EXH Configured",
              "Unit is TRIPPED",
              d.pv_text,
              "Unit in Freq/Speed Control",
              "Initial Load Step Active",
              "Normal SD in Progress"};
  why.dflt = "Not Inhibited";
}

inline void declare_active(AppDecl& app, const Differences& d) {
  const std::string x = d.x, sheet = x + "_ACTIVE", ctrl_en = in(d, x + "_CTRL_EN.B_NAME");
  SheetDecl& s = app.sheet(sheet);
  SheetDecl& out = app.sheet("IFACE_OUT_" + x);
  const std::string gen_set = in(d, "GEN_SET.B_NAME");

  PassSeq q = d.r160;
  q.position += 200;
  s.add<And<2>>("GENRTR_DIS", q, {in(d, "GEN_OPEN_" + x + "_DIS.B_NAME"), gen_set});
  s.add<And<2>>("UTIL_DIS", q, {in(d, "TIE_OPEN_" + x + "_DIS.B_NAME"), gen_set});

  q = d.r20;
  s.add<Not>(x + "_N_FLD", q, {in(d, std::string(d.pv_fault) + ".B_NAME")});

  q = d.r80_active;
  s.add<And<3>>(x + "_PERM", q, {in(d, "USE_" + x + ".B_NAME"), x + "_ENBL." + x + "_EN.B_SW", x + "_N_FLD.NOT"});
  auto& perm = s.add<Delay>(x + "_PERM_DELAY", q, {x + "_PERM.AND", 0});
  s.tunable(perm.NEG_DTIME, 0.16, 0.08, 1);
  s.add<Not>(x + "_NOT", q, {"USE_" + x + ".AND"});
  s.add<And<2>>("DSBL_ENTER", q, {x + "_NOT.NOT", ctrl_en});
  s.add<Not>("N_INHIB", q, {"IFACE_OUT_" + x + ".INHIBITED.B_NAME"});
  s.add<And<3>>("GEN_OPN_AL", q, {x + "_PERM_DELAY.DELAY", in(d, "GEN_OP_PLS.B_NAME"), "GENRTR_DIS.AND"});
  s.add<And<3>>("TIE_OPN_AL", q, {x + "_PERM_DELAY.DELAY", in(d, "TIE_OP_PLS.B_NAME"), "UTIL_DIS.AND"});

  q = d.r10_active;
  s.add<BSw>("TIE_DIS", q, {"UTIL_DIS.AND", in(d, "UTIL_TIE.B_NAME"), 1});
  s.add<BSw>("GEN_DIS", q, {"GENRTR_DIS.AND", in(d, "GEN_BRKR.B_NAME"), 1});
  s.add<And<4>>("USE_" + x, q, {x + "_PERM.AND", "TIE_DIS.B_SW", "GEN_DIS.B_SW", "N_INHIB.NOT"});
  out.add<BName>(x + "_IN_CONTROL", q, {sheet + ".USE_" + x + ".AND"});
  s.add<And<2>>(x + "_EN_CTL", q, {ctrl_en, "USE_" + x + ".AND"});
  out.add<BName>(x + "_EN_CTL", q, {sheet + "." + x + "_EN_CTL.AND"});
}

// The two controllers' differences.
inline Differences inlet() {
  return {.x = "INL",
          .pv_fault = "INL_PV_FLT",
          .remote_enable = "RMT_INL_EN.INL_EN.AND",
          .remote_disable = "RMT_INL_EN.INL_DIS.AND",
          .disables = {"BI_OFF.B_ACTION", "IFACE_IN_INL.RMT_SPD_PLS_ENABL.B_NAME", "IFACE_IN_INL.CASC_PLS_ENABL.B_NAME",
                       "RMT_INL_EN.INL_DIS.AND", "IFACE_IN_INL.SD_PULSE.B_NAME", "IFACE_IN_INL.INL_PV_FLT.B_NAME",
                       "IFACE_IN_INL.MOD_INL_DIS.B_NAME", "IFACE_IN_INL.EXH_PLS_ENABL.B_NAME",
                       "IFACE_IN_INL.INL_DIS.B_NAME", "IFACE_OUT_INL.NOT_USED.B_NAME", "NO_INL_CTR.NOT",
                       "IFACE_IN_INL.IN_CRIT.B_NAME", "IFACE_IN_INL.STEP_NSD.B_NAME",
                       "IFACE_IN_INL.AUX_PLS_ENABL.B_NAME", "IFACE_IN_INL.EM_MIN.B_NAME", "RMT_INL_EN.NAND_OPD.NAND",
                       "IFACE_IN_INL.MAN_ENABLED.B_NAME", "IFACE_OUT_RATIO.INL_CTRL_DIS.B_NAME",
                       "LOAD_REJECT.FORCE.LATCH_R"},
          .pv_text = "INLET PV is Failed",
          // 160 ms: _R160_TASK_82. 80 ms: _R80_TASK_14 after the extraction
          // controller's sheets; the reason text at the start of _R80_TASK_32.
          // 10 ms: _R10_TASK_12 before the PID. 20 ms: _R20_TASK_14.
          .r160 = {RateGroup::R160, 82, 100},
          .r80_enable = {RateGroup::R80, 14, 600},
          .r80_active = {RateGroup::R80, 14, 700},
          .r80_texts = {RateGroup::R80, 32, 2},
          .r10_active = {RateGroup::R10, 12, 10},
          .r20 = {RateGroup::R20, 14, 900}};
}

inline Differences exhaust() {
  return {.x = "EXH",
          .pv_fault = "EXH_PV_FLT",
          .remote_enable = "RMT_EXH_EN.EXT_EN.AND",
          .remote_disable = "RMT_EXH_EN.EXH_DIS.AND",
          .disables = {"BI_OFF.B_ACTION", "IFACE_IN_EXH.RMT_SPD_PLS_ENABL.B_NAME", "IFACE_IN_EXH.CASC_PLS_ENABL.B_NAME",
                       "RMT_EXH_EN.EXH_DIS.AND", "IFACE_IN_EXH.SD_PULSE.B_NAME", "IFACE_IN_EXH.EXH_PV_FLT.B_NAME",
                       "IFACE_IN_EXH.MOD_EXH_DIS.B_NAME", "IFACE_IN_EXH.INL_PLS_ENABL.B_NAME",
                       "IFACE_IN_EXH.AUX_PLS_ENABL.B_NAME", "IFACE_IN_EXH.EXH_DIS.B_NAME",
                       "IFACE_OUT_EXH.NOT_USED.B_NAME", "NO_EXH_CTR.NOT", "IFACE_IN_EXH.IN_CRIT.B_NAME",
                       "IFACE_IN_EXH.STEP_NSD.B_NAME", "IFACE_IN_EXH.EM_MIN.B_NAME", "RMT_EXH_EN.NAND_OPD.NAND",
                       "IFACE_IN_EXH.MAN_ENABLED.B_NAME", "IFACE_OUT_RATIO.EXH_CTRL_DIS.B_NAME",
                       "LOAD_REJECT.FORCE.LATCH_R"},
          .pv_text = "EXH PV is Failed",
          // 160 ms: _R160_TASK_83. 80 ms: _R80_TASK_15 before the relay
          // tags. 10 ms: _R10_TASK_13 before the PID. 20 ms: _R20_TASK_11.
          .r160 = {RateGroup::R160, 83, 100},
          .r80_enable = {RateGroup::R80, 15, 100},
          .r80_active = {RateGroup::R80, 15, 200},
          .r80_texts = {RateGroup::R80, 15, 250},
          .r10_active = {RateGroup::R10, 13, 22},
          .r20 = {RateGroup::R20, 11, 700}};
}

}  // namespace pressure_enable

// IFACE_IN_RATIO: the ratio limiter's configuration and operator values
// (turbine type, requested alternative mode, lift limits, S0 and S100,
// per-mode priorities, steam-map configuration) with their configuration
// latches, and the tags of signals from other sheets that the ratio sheets
// read: the terms S, P, Q and R, the shutdown flags, speed, on-line and the
// controllers' in-control flags. The inlet and exhaust PID outputs are
// published to their controllers' interface sheets as they are taken.
#include <string>

#include "application/config/config_lists.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

// A stored real whose tunable is republished each pass under A_NAME.
void real_tag(SheetDecl& s, PassSeq& q, const char* name, double init, double min, double max) {
  auto& tag = s.add<AName>(name, q);
  s.tunable(tag.IN, init, min, max);
}

// A saved boolean republished each pass under B_NAME.
void bool_tag(SheetDecl& s, PassSeq& q, const std::string& name, bool init) {
  auto& tag = s.add<BName>(name, q);
  s.tunable(tag.IN, init);
}

TC_SHEET(IFACE_IN_RATIO, "ratio") {
  // _R160_TASK_25, first: the configuration lists. The turbine type and the
  // three configuration switches are taken only in configuration mode (or at
  // power-up), the steam-map values also while on-line adjustment is allowed.
  PassSeq lists{RateGroup::R160, 25, 10};
  static const cfg::Entry type_rows[] = {{"QT_TURBINE_TYPE", 0, 0, 3, 3}};
  auto& cfg_i = cfg::list<VarType::Int>(s, "CONFIG_I", lists, type_rows);
  static const cfg::Entry switch_rows[] = {
      {"QT_ENABLE_MINFLOW", 0, 0, 0, 3}, {"QT_USE_DIRECT_MAP", 0, 0, 0, 3}, {"LPMAX_EXT_PRIO", 0, 0, 0, 3}};
  auto& cfg_b = cfg::list<VarType::Bool>(s, "CONFIG_B", lists, switch_rows);
  // SB, SC and HC may lie below 0.
  static const cfg::Entry map_rows[] = {
      {"QT_SA", 15062, 0, cfg::kAny, 3},           {"QT_HA", 36000, 0, cfg::kAny, 3},
      {"QT_SB", 3623, -cfg::kAny, cfg::kAny, 3},   {"QT_HB", 86000, 0, cfg::kAny, 3},
      {"QT_SC", -3000, -cfg::kAny, cfg::kAny, 3},  {"QT_HC", 6000, -cfg::kAny, cfg::kAny, 3},
      {"QT_S_MAX", 20000, 0, cfg::kAny, 3},        {"QT_HP_MAX_FLOW", 108000, 0, cfg::kAny, 3},
      {"QT_P_MAX", 79999.99, 0, cfg::kAny, 3},     {"QT_R_MAX", 40413, 0, cfg::kAny, 3},
      {"QT_PA_MAX_ADM", 20000, 0, cfg::kAny, 3}};
  auto& cfg_a = cfg::list<VarType::Real>(s, "CONFIG_A", lists, map_rows, "IFACE_IN_RATIO.ONL_ADJUST.OR");
  // The lists keep their copies in the save file until the next time they are taken.
  for (auto& l : cfg_i.LIST) s.saved(l);
  for (auto& l : cfg_b.LIST) s.saved(l);
  for (auto& l : cfg_a.LIST) s.saved(l);
  s.add<IName>("TURBINE_TYPE", lists, {"CONFIG_I.LIST_1"});

  // _R160_TASK_102: the values and tags of the 160 ms pass.
  PassSeq q{RateGroup::R160, 102, 100};
  real_tag(s, q, "HP_MAX_LIFT", 100, 0, 100);
  real_tag(s, q, "HP_MIN_LIFT", 0, 0, 100);
  real_tag(s, q, "LP_MAX_LIFT", 100, 0, 100);
  real_tag(s, q, "LP_MIN_LIFT", 0, 0, 100);
  real_tag(s, q, "S0", 2000, 0, 1e38);
  real_tag(s, q, "S100", 8000, 0, 1e38);
  auto& mode_sel = s.add<IName>("MODE_SEL", q);
  s.tunable(mode_sel.IN, 1, 1, 5);
  for (int m = 0; m <= 5; ++m) bool_tag(s, q, "PRIO_MODE_" + std::to_string(m), true);
  bool_tag(s, q, "HOLD_CHANGES_EXT", false);
  bool_tag(s, q, "UPDATE_MAP", false);
  bool_tag(s, q, "USE_ALT_MODES", false);
  bool_tag(s, q, "ENA_ONL_ADJ", false);
  s.add<BName>("USE_DIRECT_MAP", q, {"CONFIG_B.LIST_2"});
  s.add<BName>("ENABLE_MINFLOW", q, {"CONFIG_B.LIST_1"});
  s.add<BName>("LP_MAX_EXT_PRIO", q, {"CONFIG_B.LIST_3"});
  s.add<And<2>>("MINFLOW_ENBLED", q, {"CONFIG_B.LIST_1", "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME"});
  // Mode-0 priority command of the tool: each channel follows its input for 1 s.
  auto& prio_cmd = s.add<HmiVal<2, 1>>("MODE_0_PRIO_CMD", q);
  s.tunable(prio_cmd.IN[0], true);
  s.tunable(prio_cmd.IN[1], false);

  // _R80_TASK_23: the operator's mode requests.
  PassSeq q80{RateGroup::R80, 23, 100};
  bool_tag(s, q80, "ALT_MODE_REQ", false);
  bool_tag(s, q80, "MODE_0_REQ", false);

  // _R40_TASK_11: the service tool's start and stop commands of the combined
  // ratio tuning (1 s each).
  PassSeq q40{RateGroup::R40, 11, 104};
  auto& cmd = s.add<HmiVal<2, 1>>("ANLYZ", q40);
  for (auto& in : cmd.IN) s.named(in);

  // _R20_TASK_1: the extraction/admission process value.
  PassSeq q20{RateGroup::R20, 1, 900};
  s.add<AName>("EXT_INPUT", q20, {"IFACE_IN_EXT.EXT_INPUT.A_NAME"});

  // _R10_TASK_8: shutdown, speed, on-line and in-control tags, before the
  // process controllers and the limiter read them.
  PassSeq q10{RateGroup::R10, 8, 200};
  s.add<BName>("ANY_SD", q10, {"SHUTDOWNS.ANY_SD.B_NAME"});
  s.add<BName>("SD_PULSE", q10, {"SHUTDOWNS.SD_SHOOT.ONE_SHOT"});
  s.add<AName>("SPEED", q10, {"MPU.TURB_SPD.A_NAME"});
  s.add<BName>("ONLINE", q10, {"SPD_DYN.HI_GAINS.OR"});
  s.add<BName>("EXT_ACTIVE", q10, {"IFACE_OUT_EXT.EXT_EN_CTL.B_NAME"});
  s.add<BName>("INL_ACTIVE", q10, {"IFACE_OUT_INL.INL_EN_CTL.B_NAME"});
  s.add<BName>("EXH_ACTIVE", q10, {"IFACE_OUT_EXH.EXH_EN_CTL.B_NAME"});
  s.add<BName>("EXT_DMD_ACTIVE", q10, {"EXT_DMD_ACTIVE.DMD_EN_CTL.AND"});
  s.add<AName>("HP_LSS_OUT", q10, {"IFACE_OUT_VLV.HP_LSS_OUT.A_NAME"});

  // _R10_TASK_14, ahead of the limiter (keys shared with RATIO_CALC and
  // RATIO_LIM): the four terms as they arrive.
  PassSeq s_term{RateGroup::R10, 14, 100};
  s.add<AName>("S_TERM", s_term, {"HP_DRIVER.S_LSS.LSS_BUS"});
  PassSeq q_term{RateGroup::R10, 14, 130};
  s.add<AName>("INLET_PID", q_term, {"INL_CTRL.INL_MINLIM.A_MAX"});
  app.sheet("IFACE_OUT_INL").add<AName>("INL_PID", q_term, {"INL_CTRL.INL_MINLIM.A_MAX"});
  PassSeq p_term{RateGroup::R10, 14, 150};
  s.add<AName>("P_TERM", p_term, {"IFACE_OUT_EXT_DMD.DMD_SP.A_NAME"});
  PassSeq r_term{RateGroup::R10, 14, 170};
  s.add<AName>("EXHAUST_PID", r_term, {"EXH_CTRL.EXH_MINLIM.A_MAX"});
  app.sheet("IFACE_OUT_EXH").add<AName>("EXH_PID", r_term, {"EXH_CTRL.EXH_MINLIM.A_MAX"});
}

}  // namespace

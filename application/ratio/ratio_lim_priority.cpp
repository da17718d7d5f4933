// RATIO_LIM_PRIORITY: which controlled quantity the ratio limiter keeps when
// it cannot meet both demands. The mode-0 priority follows the configured
// value at power-up and then the last speed- or extraction-priority command
// (display, contact edge, Modbus); speed priority is forced in the modes that
// pair speed with a controller whose process value failed, on a unit without
// a generator, and on a generator set with the breakers not both closed. The
// per-mode list is frozen while the limiter holds a map limit, unless speed
// priority is being forced; from it come the priority of the active mode, the
// per-limit flags handed to the limiter and which controller has priority.
#include <array>
#include <string>

#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

constexpr const char* MODE_INDEX = "RATIO_LIM.MODE_MUX_OFFSET.I_ADD";  // the previous pass's mode + 1
constexpr const char* PRIO = "MODE_PRIO_SEL.B_MUX_N_1";
constexpr const char* NOT_PRIO = "PRIO_FALSE.NOT";

// A per-limit priority flag: the saved force value while forced, else `prio`.
void limit_flag(SheetDecl& s, PassSeq& q, const std::string& name, const char* prio) {
  auto& frc = s.add<BSw>(name + "_FRC", q);
  s.constant(frc.CTRL, 0);
  s.constant(frc.NO, 1);
  s.wire(frc.NC, prio);
  s.add<BName>(name, q, {name + "_FRC.B_SW"});
}

// Priority of a pressure controller by active mode (index 1 ... 9 = modes 0 ... 8).
void mode_flag(SheetDecl& s, PassSeq& q, const char* name, const std::array<Src, 9>& by_mode) {
  auto& mux = s.add<BMuxN1<9>>(name, q, {MODE_INDEX});
  for (int m = 0; m < 9; ++m) s.wire(mux.IN[static_cast<std::size_t>(m)], by_mode[static_cast<std::size_t>(m)]);
}

TC_SHEET(RATIO_LIM_PRIORITY, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_RATIO");

  // _R10_TASK_8, before the extraction PID: the per-mode list (changed only
  // while allowed), the priority of the active mode and extraction priority.
  PassSeq q{RateGroup::R10, 8, 503};
  auto& list = s.add<ConfigList<VarType::Bool, 6>>(
      "MAP_LIMIT_HOLD_PRIO", q,
      {"PRIO_MODE_0.B_SW", "PRIO_MODE_1.B_SW", "IFACE_IN_RATIO.PRIO_MODE_2.B_NAME", "PRIO_MODE_3.B_SW",
       "IFACE_IN_RATIO.PRIO_MODE_4.B_NAME", "IFACE_IN_RATIO.PRIO_MODE_5.B_NAME", "ALLOW_PRIO_CHG.OR"});
  (void)list;
  auto& sel = s.add<BMuxN1<9>>("MODE_PRIO_SEL", q, {MODE_INDEX});
  for (int k = 0; k < 6; ++k)
    s.wire(sel.IN[static_cast<std::size_t>(k)], "MAP_LIMIT_HOLD_PRIO.LIST_" + std::to_string(k + 1));
  for (int k = 6; k < 9; ++k) s.constant(sel.IN[static_cast<std::size_t>(k)], 0);
  s.add<Not>("MODE_PRIO_SEL_NOT", q, {PRIO});
  s.add<And<2>>("EXT_PRIO", q, {"RATIO_MODE.EXT_CTRL_MODE.B_MUX_N_1", "MODE_PRIO_SEL_NOT.NOT"});
  out.add<BName>("EXT_PRIO", q, {"RATIO_LIM_PRIORITY.EXT_PRIO.AND"});

  // _R10_TASK_13, before the forced return to mode 0 that reads it: a
  // generator set with the breakers not both closed.
  q = {RateGroup::R10, 13, 15};
  s.add<And<2>>("NOT_BOTH_BRKRS", q, {"CNFG_CHECK.GEN_SET.B_NAME", "IFACE_OUT_LOAD.NOT_BOTH_BRKRS.NOT"});

  // _R10_TASK_14, after the HP maximum and before the limiter call: the
  // per-limit flags.
  q = {RateGroup::R10, 14, 400};
  s.add<BSw>("MODE_PRIO_SEL_B_SW", q, {"LP_MAX_EXT_PRIO_COMP.AND", 0, PRIO});
  limit_flag(s, q, "LP_MAX_PRIO", "MODE_PRIO_SEL_B_SW.B_SW");
  for (const char* name : {"LP_MIN_PRIO", "HP_MAX_PRIO", "HP_MIN_PRIO", "P_MAX_PRIO", "P_MIN_PRIO", "S_MAX_PRIO"})
    limit_flag(s, q, name, PRIO);

  // _R10_TASK_14, after the limiter: which controller has priority.
  q = {RateGroup::R10, 14, 510};
  s.add<And<2>>("SPEED_PRIO", q, {"RATIO_MODE.S_CTRL_MODE.B_MUX_N_1", PRIO});
  out.add<BName>("SPD_PRIO", q, {"RATIO_LIM_PRIORITY.SPEED_PRIO.AND"});
  s.add<Not>("PRIO_FALSE", q, {PRIO});
  //                          mode 0  1         2     3         4     5         6  7  8
  mode_flag(s, q, "EXH_PRIO", {0, 0, 0, NOT_PRIO, PRIO, NOT_PRIO, 0, 0, 1});
  mode_flag(s, q, "INL_PRIO", {0, NOT_PRIO, PRIO, 0, 0, PRIO, 0, 0, 0});
  out.add<BName>("EXH_PRIO", q, {"RATIO_LIM_PRIORITY.EXH_PRIO.B_MUX_N_1"});
  out.add<BName>("INL_PRIO", q, {"RATIO_LIM_PRIORITY.INL_PRIO.B_MUX_N_1"});
  out.add<BName>("PRIORITY_SEL", q, {"RATIO_LIM_PRIORITY.MODE_PRIO_SEL.B_MUX_N_1"});
  s.add<And<2>>("EXT_PRIO_ACTIVE", q, {"RATIO_LIM.RATIO_LIM2.MAP_LIMITD", "EXT_PRIO.AND"});
  s.add<And<2>>("SPD_PRIO_ACTIVE", q, {"RATIO_LIM.RATIO_LIM2.MAP_LIMITD", "SPEED_PRIO.AND"});

  // _R10_TASK_38, last: whether the list may change in the next pass (the
  // group's last task function, 39, holds only its end of pass). While the
  // limiter held a map limit on ratio control a changed request waits, unless
  // speed priority is being forced.
  q = {RateGroup::R10, 38, 99000};
  s.add<Or<4>>("ALLOW_PRIO_CHG", q,
               {"FRC_SPD_OS.ONE_SHOT", "RATIO_LIM.NOT_MAP_LMT_Z.ZMINUS1_B", "MASTER.IO_LOCK_OR_PWR.B_NAME",
                "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});

  // _R20_TASK_17: speed priority forced by mode.
  q = {RateGroup::R20, 17, 700};
  constexpr const char* N = "CNFG_CHECK.N_GEN_SET.NOT";
  constexpr const char* B = "NOT_BOTH_BRKRS.AND";
  s.add<Or<4>>("FORCE_SPD_MODE_0", q,
               {N, "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME", "IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME", B});
  s.add<Or<3>>("FORCE_SPD_MODE_1", q, {N, "IFACE_IN_INL.INL_PV_FLT.B_NAME", B});
  s.add<Or<3>>("FORCE_SPD_MODE_3", q, {N, "IFACE_IN_EXH.EXH_PV_FLT.B_NAME", B});
  s.add<Or<3>>("SPD_FRC_ANY_MODE", q, {"FORCE_SPD_MODE_0.OR", "FORCE_SPD_MODE_1.OR", "FORCE_SPD_MODE_3.OR"});
  s.add<OneShot>("FRC_SPD_OS", q, {"SPD_FRC_ANY_MODE.OR", 0.04, 0});
  s.add<BSw>("PRIO_MODE_0", q, {"FORCE_SPD_MODE_0.OR", 1, "MODE_0_PRIO.LATCH_R"});
  s.add<BSw>("PRIO_MODE_1", q, {"FORCE_SPD_MODE_1.OR", 1, "IFACE_IN_RATIO.PRIO_MODE_1.B_NAME"});
  s.add<BSw>("PRIO_MODE_3", q, {"FORCE_SPD_MODE_3.OR", 1, "IFACE_IN_RATIO.PRIO_MODE_3.B_NAME"});

  // _R160_TASK_93: the mode-0 priority. Contact edges count while extraction
  // control is enabled and not remote; at power-up the configured priority.
  q = {RateGroup::R160, 93, 300};
  family_enbl::contact_edges(s, q,
                             {.group = "EXT_CTRL_EN:BI",
                              .enable = "IFACE_IN_EXT.EXT_CTRL_EN.B_NAME",
                              .contact = "BI_MUX.PRIORITY_SEL.B_NAME",
                              .remote = "IFACE_IN_EXT.REMOTE.B_NAME",
                              .off_first = true});
  s.add<Or<3>>("EXT_PRIO_REQ", q, {"IFACE_IN_RATIO.MODE_0_PRIO_CMD.OUT_2", "BI_OFF.B_ACTION", "MOD_BW.BW_CMD.SEL_69"});
  s.add<Or<3>>("SPEED_PRIO_REQ", q,
               {"IFACE_IN_RATIO.MODE_0_PRIO_CMD.OUT_1", "BI_ON.B_ACTION", "MOD_BW.BW_CMD.SEL_68"});
  s.add<BAction>("PLS_EXT", q, {action_q::kPulse, 0, "EXT_PRIO_REQ.OR", 0, 0, 0});
  s.add<BAction>("PLS_SPEED", q, {action_q::kPulse, 0, "SPEED_PRIO_REQ.OR", 0, 0, 0});
  s.add<Not>("EXT_PRIO_CNFG", q, {"IFACE_IN_RATIO.PRIO_MODE_0.B_NAME"});
  s.add<BSw>("PWR_UP_SPD", q, {"RESET.PWR_UP_RST.ONE_SHOT", "IFACE_IN_RATIO.PRIO_MODE_0.B_NAME", "PLS_SPEED.B_ACTION"});
  s.add<BSw>("PWR_UP_EXT", q, {"RESET.PWR_UP_RST.ONE_SHOT", "EXT_PRIO_CNFG.NOT", "PLS_EXT.B_ACTION"});
  s.add<LatchR>("MODE_0_PRIO", q, {"PWR_UP_SPD.B_SW", "PWR_UP_EXT.B_SW"});
  s.add<And<2>>("LP_MAX_EXT_PRIO_COMP", q, {"IFACE_IN_RATIO.LP_MAX_EXT_PRIO.B_NAME", "CNFG_CHECK.N_GEN_SET.NOT"});
}

}  // namespace

// Sheet CNTRL_DISP: which controller pages the front-panel display offers
// (speed, extraction, inlet, exhaust, and the cascade and auxiliary counts),
// how many there are, and on which of them the operator may raise or lower the
// setpoint (the parameter controlled in the active ratio mode and not under a
// remote setpoint). Its comparisons of the ratio mode also serve the control
// messages.
//
// Placement: _R160_TASK_70 (pages, counts, exhaust and extraction adjust),
// _R160_TASK_71 (inlet and speed adjust), keys from 500.
#include <string>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* MODE = "IFACE_OUT_RATIO.MODE.I_NAME";
constexpr const char* USE_AUX = "CNFG_AUX.USE_AUX.B_NAME";
constexpr const char* USE_CASC = "CNFG_CASC.USE_CASC.B_NAME";
constexpr const char* USE_EXT = "CNFG_EXTRACT.USE_EXT.B_NAME";
constexpr const char* USE_INL = "CNFG_INLET.USE_INL.B_NAME";
constexpr const char* USE_EXH = "CNFG_EXHAUST.USE_EXH.B_NAME";

// Three-way comparison of the active ratio mode with `mode`.
void mode_is(SheetDecl& s, PassSeq& q, const char* name, int mode, SrcLoc loc = SrcLoc::current()) {
  s.add<ICompare>(name, q, {MODE, mode}, loc);
}

// 1.0 while `flag` is 1, else 0.0: a page's share of the page count.
void count(SheetDecl& s, PassSeq& q, const char* name, const std::string& flag, SrcLoc loc = SrcLoc::current()) {
  s.add<ASw>(name, q, {flag, 1.0, 0.0}, loc);
}

TC_SHEET(CNTRL_DISP, "display") {
  PassSeq q{RateGroup::R160, 70, 500};
  count(s, q, "AUX_CNT", USE_AUX);
  count(s, q, "CASC_CNT", USE_CASC);

  // Speed page: ratio modes 0, 1, 3, 7, or neither cascade nor auxiliary.
  mode_is(s, q, "SPD_EXT", 0);
  mode_is(s, q, "SPD_INL", 1);
  mode_is(s, q, "SPD_EXH", 3);
  s.add<Nor<2>>("NO_CASC_OR_AUX", q, {USE_CASC, USE_AUX});
  mode_is(s, q, "DCPL_SPD_EXT", 7);
  s.add<Or<5>>("SPD", q,
               {"SPD_EXT.EQ", "SPD_INL.EQ", "SPD_EXH.EQ", "NO_CASC_OR_AUX.NOR", "DCPL_SPD_EXT.EQ"});
  s.add<BName>("DISP_SPD", q, {"SPD.OR"});
  count(s, q, "SPD_CNT", "DISP_SPD.B_NAME");

  // Inlet page: modes 1, 2, 5, or inlet configured where no cascade or
  // auxiliary page or no extraction takes its place.
  mode_is(s, q, "INL_EXT", 2);
  mode_is(s, q, "INL_EXH", 5);
  s.add<Not>("NOT_EXT", q, {USE_EXT});
  s.add<Or<2>>("NO_CASC_OR_AUX_OR", q, {"NO_CASC_OR_AUX.NOR", "NOT_EXT.NOT"});
  s.add<And<2>>("DISP_INL_CTRL", q, {USE_INL, "NO_CASC_OR_AUX_OR.OR"});
  s.add<Or<4>>("INL", q, {"SPD_INL.EQ", "INL_EXT.EQ", "INL_EXH.EQ", "DISP_INL_CTRL.AND"});
  s.add<BName>("DISP_INL", q, {"INL.OR"});
  count(s, q, "INL_CNT", "DISP_INL.B_NAME");

  // Extraction page: modes 0, 2, 4, 7 or neither cascade nor auxiliary, and
  // only with extraction configured.
  mode_is(s, q, "EXT_EXH", 4);
  s.add<Or<5>>("EXT", q,
               {"SPD_EXT.EQ", "INL_EXT.EQ", "EXT_EXH.EQ", "NO_CASC_OR_AUX.NOR", "DCPL_SPD_EXT.EQ"});
  s.add<And<2>>("EXT_AND", q, {"EXT.OR", USE_EXT});
  s.add<BName>("DISP_EXT", q, {"EXT_AND.AND"});
  count(s, q, "EXT_CNT", "DISP_EXT.B_NAME");

  // Exhaust page: modes 3, 4, 5, 8, or exhaust configured as inlet is.
  mode_is(s, q, "DCPL_SPD_EXH", 8);
  s.add<And<2>>("DISP_EXH_CTRL", q, {USE_EXH, "NO_CASC_OR_AUX_OR.OR"});
  s.add<Or<5>>("EXH", q,
               {"SPD_EXH.EQ", "EXT_EXH.EQ", "INL_EXH.EQ", "DCPL_SPD_EXH.EQ", "DISP_EXH_CTRL.AND"});
  s.add<BName>("DISP_EXH", q, {"EXH.OR"});
  count(s, q, "EXH_CNT", "DISP_EXH.B_NAME");

  s.add<Add<6>>("CNTRL_VISIBLE", q,
                {"EXT_CNT.A_SW", "EXH_CNT.A_SW", "INL_CNT.A_SW", "SPD_CNT.A_SW", "CASC_CNT.A_SW", "AUX_CNT.A_SW"});
  s.add<AName>("CONTROLLERS_VISIBLE", q, {"CNTRL_VISIBLE.ADD"});

  // Raise/lower: the parameter controlled in the active mode, no remote setpoint.
  s.add<Not>("NOT_RMT_EXH", q, {"IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"});
  s.add<And<2>>("EXH_ADJ", q, {"IFACE_OUT_RATIO.EXH_CTRL_MODE.B_NAME", "NOT_RMT_EXH.NOT"});
  s.add<BName>("DISP_EXH_RL", q, {"EXH_ADJ.AND"});
  s.add<Not>("NOT_RMT_EXT", q, {"IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"});
  s.add<And<2>>("EXT_ADJ", q, {"IFACE_OUT_RATIO.EXT_CTRL_MODE.B_NAME", "NOT_RMT_EXT.NOT"});
  s.add<BName>("DISP_EXT_RL", q, {"EXT_ADJ.AND"});
  s.add<Not>("NOT_RMT_INL", q, {"IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME"});

  q = {RateGroup::R160, 71, 500};
  s.add<And<2>>("INL_ADJ", q, {"IFACE_OUT_RATIO.INL_CTRL_MODE.B_NAME", "NOT_RMT_INL.NOT"});
  s.add<BName>("DISP_INL_RL", q, {"INL_ADJ.AND"});
  // Speed also not under remote speed or load setpoint, nor with cascade enabled.
  s.add<Not>("NOT_RMT_SPD", q, {"CONT_MESS_XT.RMT_SPEED_ACT.OR"});
  s.add<Not>("NOT_CASCADE", q, {"IFACE_OUT_CASC.ENABLED.B_NAME"});
  s.add<And<3>>("SPD_ADJ", q, {"IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", "NOT_RMT_SPD.NOT", "NOT_CASCADE.NOT"});
  s.add<BName>("DISP_SPD_RL", q, {"SPD_ADJ.AND"});
}

}  // namespace

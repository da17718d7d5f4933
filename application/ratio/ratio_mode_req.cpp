// RATIO_MODE_REQ: which ratio mode the limiter is asked for. From mode 0 a
// transfer can go only to the configured alternative mode, from an
// alternative mode only back to mode 0; the operator's, the contact's and
// Modbus's requests become one transfer-request pulse while the requested mode
// is available. In the 10 ms group: the controllers a requested transfer
// brings into control (each one's reset pulse), the forced return to mode 0
// and the transfer inhibit.
#include "application/common/action_q.h"
#include "application/ratio/ratio_modes.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(RATIO_MODE_REQ, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_RATIO");

  // _R80_TASK_23, after the operator's request tags: availability of the
  // modes. The modes without S are offered only on a generator set.
  PassSeq q{RateGroup::R80, 23, 200};
  s.add<And<1>>("S_AVAIIL", q, {1});
  s.add<Not>("INL_NO_DISABLE", q, {"INL_ENBL.OR_DISABLE.OR"});
  s.add<And<3>>("INL_AVAIL", q, {"INL_NO_DISABLE.NOT", "CNFG_INLET.USE_INL.B_NAME", "AI_MUX.INLET_PRESS_USED.B_NAME"});
  s.add<Not>("EXT_NO_DISABLE", q, {"EXT_DMD_ENBL.OR_DISABLE.OR"});
  s.add<And<2>>("EXT_AVAIL", q, {"EXT_NO_DISABLE.NOT", "CNFG_EXT_DMD.USE_EXT_DMD.B_NAME"});
  s.add<Not>("EXH_NO_DISABLE", q, {"EXH_ENBL.OR_DISABLE.OR"});
  s.add<And<3>>("EXH_AVAIL", q, {"EXH_NO_DISABLE.NOT", "CNFG_EXHAUST.USE_EXH.B_NAME", "AI_MUX.EXH_PRESS_USED.B_NAME"});
  const std::string use = "IFACE_IN_RATIO.USE_ALT_MODES.B_NAME", gen = "CNFG_CHECK.GEN_SET.B_NAME";
  const auto ok = [](int n) { return "CNFG_CHECK_MAP.MODE" + std::to_string(n) + "_MAP_OK.NOT"; };
  s.add<And<4>>("S_INL_AVAIL", q, {"S_AVAIIL.AND", "INL_AVAIL.AND", use, ok(1)});
  s.add<And<5>>("INL_EXT_AVAIL", q, {"INL_AVAIL.AND", "EXT_AVAIL.AND", gen, use, ok(2)});
  s.add<And<4>>("S_EXH_AVAIL", q, {"S_AVAIIL.AND", "EXH_AVAIL.AND", use, ok(3)});
  s.add<And<5>>("EXH_EXT_AVAIL", q, {"EXH_AVAIL.AND", "EXT_AVAIL.AND", gen, use, ok(4)});
  s.add<And<5>>("INL_EXH_AVAIL", q, {"INL_AVAIL.AND", "EXH_AVAIL.AND", gen, use, ok(5)});
  out.add<BName>("AVAIL_MODE_0", q, {1});
  const char* avail[] = {"S_INL_AVAIL", "INL_EXT_AVAIL", "S_EXH_AVAIL", "EXH_EXT_AVAIL", "INL_EXH_AVAIL"};
  for (int n = 1; n <= 5; ++n)
    out.add<BName>("AVAIL_MODE_" + std::to_string(n), q, {std::string("RATIO_MODE_REQ.") + avail[n - 1] + ".AND"});
  out.add<BName>("AVAIL_MODE_6", q, {"RATIO_MODE_REQ.INL_EXH_AVAIL.AND"});

  // _R80_TASK_23: the requests and the requested mode.
  q = {RateGroup::R80, 23, 300};
  // Mode 0: a rising request while mode 0 is not active. The contact's
  // opening edge is that of the previous pass (it is evaluated below).
  s.add<BActionN<5, 1>>("MODE_0_CMD", q,
                        {action_q::kPulse, 0, "IFACE_IN_RATIO.MODE_0_REQ.B_NAME", "IFACE_IN_VLV.CSD_ENABLED.B_NAME",
                         prev("BI_OFF.B_ACTION"), "MOD_BW.BW_CMD.SEL_105", "EXT_ENBL.AUTO_DISBL_OR.OR",
                         "IFACE_OUT_RATIO.MODE_0_ENABLED.B_NAME"});
  auto& force = s.add<And<2>>("ALLOW_MODE0_FORCE", q, {"MODE_0_CMD.B_ACTION"});
  s.constant(force.IN[1], 1);
  // The decoupling contact's edges, only with the extraction controller
  // function, none while remote.
  const std::string contact = "BI_MUX.DECOUPLE_ENBL.B_NAME", remote = "IFACE_IN_EXT.REMOTE.B_NAME";
  s.add<Not>("BI_NOT", q, {contact});
  auto& edges = s.add<EnabledGroup>("EXT_CTRL_EN:BI", q, {"IFACE_IN_EXT.EXT_CTRL_EN.B_NAME"});
  s.add<BAction>("BI_ON", edges.members, {action_q::kPulse, 0, contact, remote, 0, 0});
  s.add<BAction>("BI_OFF", edges.members, {action_q::kPulse, 0, "BI_NOT.NOT", remote, 0, 0});
  // From mode 0 only to the configured mode, from an alternative mode only to 0.
  s.add<ISw>("CMD_MODE_SEL", q, {"RATIO_LIM.RATIO_LIM2.ALT_MODE_ACT", 0, "IFACE_IN_RATIO.MODE_SEL.I_NAME"});
  s.add<IName>("MODE_SEL", q, {"CMD_MODE_SEL.I_SW"});
  s.add<IAdd<2>>("MODE_SEL_I_ADD", q, {"MODE_SEL.I_NAME", 1});
  s.add<BMuxN1<6>>("SEL_MODE_AVAIL", q,
                   {"MODE_SEL_I_ADD.I_ADD", 1, "S_INL_AVAIL.AND", "INL_EXT_AVAIL.AND", "S_EXH_AVAIL.AND",
                    "EXH_EXT_AVAIL.AND", "INL_EXH_AVAIL.AND"});
  s.add<Not>("SEL_MODE_UNAV", q, {"SEL_MODE_AVAIL.B_MUX_N_1"});
  s.add<BName>("MODE_UNAVAIL", q, {"SEL_MODE_UNAV.NOT"});
  s.add<BActionN<3, 4>>("ALT_MODE_CMD", q,
                        {action_q::kPulse, 0, "IFACE_IN_RATIO.ALT_MODE_REQ.B_NAME", "BI_ON.B_ACTION",
                         "MOD_BW.BW_CMD.SEL_104", "IFACE_OUT_RATIO.ALT_MODE_ENABLED.B_NAME", "MODE_UNAVAIL.B_NAME",
                         "IFACE_IN_VLV.CSD_ENABLED.B_NAME", "RATIO_XFER.XFER_NOT_COMPLETE.NOT"});
  for (const ratio_modes::Column& c : ratio_modes::kColumns) {
    auto& flag = s.add<BMuxN1<6>>(c.name, q, {"MODE_SEL_I_ADD.I_ADD"});
    for (int m = 0; m < 6; ++m) s.wire(flag.IN[m], c.in_mode[m] ? 1 : 0);
  }
  s.add<Or<2>>("XFER_REQ", q, {"MODE_0_CMD.B_ACTION", "ALT_MODE_CMD.B_ACTION"});
  s.add<BName>("MODE_XFER_REQ", q, {"XFER_REQ.OR"});

  // _R10_TASK_8, after the active mode's extraction flag: the controllers a
  // transfer request brings into control, each before its PID.
  q = {RateGroup::R10, 8, 520};
  s.add<Not>("MODE_XFER_INH_NOT", q, {"RATIO_LIM.MODE_XFER_INH_Z.ZMINUS1_B"});
  const auto request = [&](const char* name, const char* flag) {
    s.add<And<4>>(name, q,
                  {"MODE_XFER_INH_NOT.NOT", "MODE_XFER_REQ.B_NAME", std::string(flag) + ".B_MUX_N_1",
                   std::string("RATIO_MODE.") + flag + "_NOT.NOT"});
  };
  request("EXT_MODE_REQ", "EXT_CTRL_MODE");
  q.position = 540;
  request("SPD_MODE_REQ", "S_CTRL_MODE");
  q.position = 560;
  request("INL_MODE_REQ", "INL_CTRL_MODE");
  q.position = 580;
  request("EXH_MODE_REQ", "EXH_CTRL_MODE");

  // _R10_TASK_13, before the limiter call, after the map errors and the
  // failed inputs of the active mode: forced return to mode 0 (at once,
  // without permissives) and the transfer inhibit.
  q = {RateGroup::R10, 13, 16};
  auto& mode0 = s.add<Or<8>>("MODE_0", q);
  s.constant(mode0.IN[0], 0);
  s.wire(mode0.IN[1], "RATIO_LIM_PRIORITY.NOT_BOTH_BRKRS.AND");
  s.wire(mode0.IN[2], "IFACE_IN_VLV.ANY_SD.B_NAME");
  s.wire(mode0.IN[3], "IFACE_OUT_RATIO.OFF_RATIO.B_NAME");
  s.wire(mode0.IN[4], "RATIO_MODE.ALT_MODE_MAP_ERROR.OR");
  s.wire(mode0.IN[5], "RATIO_MODE.INL_PV_FLT.AND");
  s.wire(mode0.IN[6], "RATIO_MODE.EXH_PV_FLT.AND");
  s.wire(mode0.IN[7], "ALLOW_MODE0_FORCE.AND");
  s.add<BName>("FORCE_MODE_0", q, {"MODE_0.OR"});
  s.add<And<2>>("INH_ALT_XFER", q, {"MODE_0.OR", "RATIO_LIM.MODE_0_ACT_Z.ZMINUS1_B"});
  s.add<Or<2>>("INH_XFER", q, {"INH_ALT_XFER.AND", "MODE_UNAVAIL.B_NAME"});
  s.add<BName>("INH_MODE_XFER", q, {"INH_XFER.OR"});
}

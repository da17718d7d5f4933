// ISOL_SP: the isolated controller's state and setpoint. Every 20 ms the
// manual request (display, a failed process value) and automatic; every
// 80 ms the remote-setpoint enable, the initialisation pulse of the first
// pass in use, setpoint tracking in manual, and the setpoint ramp towards the
// first target whose condition holds (initial value, tracked process value,
// minimum while lowered, maximum while raised, the remote setpoint).
#include "application/aux_control/controller_pins.h"
#include "application/common/action_q.h"
#include "application/common/rates.h"
#include "blocks/action_n.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "executive/registry.h"

namespace {

using namespace isol_pins;

constexpr const char* CMD = "IFACE_IN_ISOL.DISPL_TOGCMD.";
constexpr float kAtOnce = 9e20f;        // ramp rate of an immediate move

std::string cmd(int k) {
  std::string name = CMD;
  name += "OUT_";
  name += std::to_string(k);
  return name;
}

TC_SHEET(ISOL_SP, "aux_control") {
  // _R20_TASK_10, after the cascade's process value: failure, manual and
  // automatic.
  PassSeq q{RateGroup::R20, 10, 3100};
  s.add<BName>("ISO_PID_PV_FLT", q, {"AI_MUX.ISO_PID_PV_FLT.B_NAME"});
  s.add<And<2>>("PV_FLT", q, {USE, "ISO_PID_PV_FLT.B_NAME"});
  s.add<Not>("NO_FLT", q, {"PV_FLT.AND"});
  s.add<And<2>>("NO_FLT_AND", q, {"IFACE_IN_ISOL.NO_MANUAL.NOT", "NO_FLT.NOT"});
  auto& man = s.add<EnabledGroup>("ISO_USED:GO_MAN", q, {USE});
  auto& go = s.add<BActionN<3, 3>>("GO_MAN", man.members);
  s.tunable(go.ACT_Q, action_q::kStored, 1, 5);
  s.wire(go.D_TIME, 0);
  s.wire(go.IN[0], cmd(3));
  s.wire(go.IN[1], "PV_FLT.AND");
  s.tunable(go.IN[2], false);
  s.wire(go.RST[0], cmd(4));
  s.wire(go.RST[1], "NO_FLT_AND.AND");
  s.tunable(go.RST[2], false);
  auto& dmd = s.add<Or<3>>("MAN_DMD_EN", q);
  s.tunable(dmd.IN[0], false);
  s.wire(dmd.IN[1], "GO_MAN.B_ACTION");
  s.wire(dmd.IN[2], "PID_INIT_P.B_ACTION");
  s.add<Not>("AUTO_DMD_EN", q, {"MAN_DMD_EN.OR"});

  // _R80_TASK_17, after raise and lower: manual tracking request, the remote
  // setpoint enable, initialisation, tracking and the setpoint ramp.
  q = {RateGroup::R80, 17, 3500};
  s.add<And<3>>("MAN_DMD_CMD", q, {"IFACE_IN_ISOL.USE_MANUL.B_NAME", "GO_MAN.B_ACTION", "NO_FLT.NOT"});
  s.add<BName>("ENA_RMTSP", q, {"BI_MUX.ISO_PID_RMT_ENBL.B_NAME"});
  s.add<BAction>("REMSP_ON", q, {action_q::kPulse, 0, "ENA_RMTSP.B_NAME", 0, 0, 0});
  s.add<Not>("NOT", q, {"ENA_RMTSP.B_NAME"});
  s.add<BAction>("REMSP_OFF", q, {action_q::kPulse, 0, "NOT.NOT", 0, 0, 0});
  s.add<And<2>>("REMSP_FLT", q, {USE, "AI_MUX.ISO_PID_SP_FLT.B_NAME"});
  auto& rmt = s.add<BActionN<2, 3>>("REMOT_SP", q);
  s.tunable(rmt.ACT_Q, action_q::kStored, 1, 8);
  s.wire(rmt.D_TIME, 0);
  s.wire(rmt.IN[0], "REMSP_ON.B_ACTION");
  s.wire(rmt.IN[1], cmd(5));
  s.wire(rmt.RST[0], "REMSP_OFF.B_ACTION");
  s.wire(rmt.RST[1], cmd(6));
  s.wire(rmt.RST[2], "REMSP_FLT.AND");

  auto& init = s.add<Or<2>>("GO_INIT", q, {USE});
  s.tunable(init.IN[1], false);
  auto& pulse = s.add<BAction>("PID_INIT_P", q, {action_q::kPulse, 0, "GO_INIT.OR"});
  s.tunable(pulse.RST_1, false);
  s.wire(pulse.RST_2, 0);
  s.wire(pulse.RST_3, 0);
  auto& trk = s.add<BName>("INIT_TRK", q);
  s.tunable(trk.IN, false);
  s.add<BAction>("PID_TK_I", q, {action_q::kPulse, 0, "INIT_TRK.B_NAME", 0, 0, 0});
  auto& used = s.add<EnabledGroup>("ISO_USED:PID_SPTK", q, {USE});
  s.add<BAction>("RAZLOW_CMD", used.members, {action_q::kPulse, 0, "ISOL_RSE_LWR.OR_RLSP.OR", 0, 0, 0});
  s.add<BActionN<3, 2>>(
      "PID_SPTK", used.members,
      {action_q::kStored, 0, cmd(1), "MAN_DMD_CMD.AND", "PID_TK_I.B_ACTION", cmd(2), "RAZLOW_CMD.B_ACTION"});
  s.add<BName>("SP_TRACK", q, {"PID_SPTK.B_ACTION"});
  s.add<Not>("USE_MAN_SP", q, {"REMOT_SP.B_ACTION"});
  s.add<And<2>>("PID_SP_TRK", q, {"SP_TRACK.B_NAME", "USE_MAN_SP.NOT"});
  s.add<Or<2>>("INSTRATE", q, {"PID_INIT_P.B_ACTION", "PID_SP_TRK.AND"});

  // The remote value is taken as it comes, outside the setpoint range too.
  auto& r = s.add<Ramp<5, 2>>("PID_SP", q);
  s.wire(r.DFLT_RATE, "IFACE_IN_ISOL.PID_SPRT.A_SW");
  s.wire(r.R_SEL[0], "INSTRATE.OR");
  s.wire(r.R_SP[0], kAtOnce);
  s.wire(r.R_SEL[1], "REMOT_SP.B_ACTION");
  s.wire(r.R_SP[1], "IFACE_IN_ISOL.RMT_RATE.A_NAME");
  rates::ramp_targets(s, r,
                      {{"PID_INIT_P.B_ACTION", "IFACE_IN_ISOL.SP_INIT.A_NAME"},
                       {"PID_SP_TRK.AND", "ISOL_CNTRL.LIM_PV.A_LIMITER"},
                       {"ISOL_RSE_LWR.FORC_DW_OR.OR", "IFACE_IN_ISOL.SP_MIN.A_NAME"},
                       {"ISOL_RSE_LWR.FORC_UP_OR.OR", "IFACE_IN_ISOL.SP_MAX.A_NAME"},
                       {"REMOT_SP.B_ACTION", "IFACE_IN_ISOL.RMT_SP.A_NAME"}});
  s.wire(r.ENBL, USE);
  SheetDecl& out = app.sheet("IFACE_OUT_ISOL");
  out.add<AName>("SP", q, {"ISOL_SP.PID_SP.RAMP"});
  out.add<BName>("RMT_SP_ENBLED", q, {"ISOL_SP.REMOT_SP.B_ACTION"});

  // _R20_TASK_14, after the start temperatures and the auxiliary and
  // extraction tags: automatic for the display.
  q = {RateGroup::R20, 14, 600};
  out.add<BName>("AUTO_ENBLED", q, {"ISOL_SP.AUTO_DMD_EN.NOT"});
}

}  // namespace

// CASC_CTRL: the cascade controller's PID path. The process value and the
// setpoint less droop are scaled to percent of the input span (shifted by a
// channel minimum of -1 or less); the error inside the deadband is taken out;
// while the speed PID is not in control the PID may only lower. The plain PID
// runs every 80 ms and its output is scaled into the configured
// speed-setpoint range as the cascade's speed demand; its feedback is where
// the speed setpoint actually stands within that range. Beside it the
// speed-setpoint and setpoint holding limits and the rated setpoint.
#include "application/aux_control/controller_pins.h"
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/cross_switch.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/pid_block.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace casc_pins;

constexpr const char* PV = "IFACE_IN_CASC.CASC_IN_NAME.A_NAME";
constexpr const char* IO_LOCK = "MASTER.IO_LOCK.B_NAME";
constexpr const char* LOAD = "CASC_RATE.H_CASC_SET.B_SW";

// A sampled setting of range min ... max, re-derived on the rising edge of
// `load` (the value limited to that range), held within lo ... hi (crossed
// bounds give lo).
SampledTune& sampled(SheetDecl& s, PassSeq& q, const char* name, const char* item, double init, double min,
                     double max, Src lo, Src hi, Src value) {
  return settings::sampled(s, q, name, init, min, max, settings::item(item),
                           {.lo = std::move(lo), .hi = std::move(hi), .load = LOAD, .value = std::move(value)});
}

TC_SHEET(CASC_CTRL, "aux_control") {
  // _R160_TASK_14, after the interface copies: the action flag, the percent
  // factor, the sign of the droop, the speed-setpoint holding bounds and the
  // setpoint holding copies.
  PassSeq q{RateGroup::R160, 14, 3300};
  s.add<BName>("INVERT", q, {"CNFG_CASC.CONFIG_B.LIST_2"});
  auto& scale = s.add<EnabledGroup>("USE_CASC:INV_MX_CAS", q, {USE});
  s.add<ACompare>("NEG_MIN", scale.members, {0, "AI_MUX.CASC_MIN.A_NAME", 1});
  s.add<ASw>("NEG_OFFSET", scale.members, {"NEG_MIN.A_COMPARE", "AI_MUX.CASC_MIN.A_NAME", 0});
  s.add<Divide>("MAXSP_DIV2", scale.members, {"AI_MUX.CASC_MAX.A_NAME", 2});
  s.add<Divide>("MINSP_DIV2", scale.members, {"NEG_OFFSET.A_SW", 2});
  s.add<Subtract>("MAX_CASC", scale.members, {"MAXSP_DIV2.DIVIDE", "MINSP_DIV2.DIVIDE"});
  s.add<Divide>("INV_MX_CAS", scale.members, {50, "MAX_CASC.SUBTRACT"});
  s.add<ASw>("INV_SW", q, {"INVERT.B_NAME", -0.01, 0.01});
  s.add<Add<2>>("RTD_MIN_LD", q, {"DROOP.RATED.A_NAME", "DROOP.F_MIN_LOAD.SAMP_TUNE"});
  s.add<ASw>("MIN_CAS_SP", q, {"EN_MN_LOAD.AND", "RTD_MIN_LD.ADD", "CNFG_SETPT.MIN_GOV.A_NAME"});
  s.add<ASw>("SPD_MIN_HOLD", q, {IO_LOCK, -1e38, "MIN_CAS_SP.A_SW"});
  s.add<ASw>("SPD_MAX_HOLD", q, {IO_LOCK, 1e38, "CNFG_SETPT.MAX_GOV.A_NAME"});
  s.add<ASw>("MAX_SETPT_HOLD", q, {IO_LOCK, 1e38, MAX_SP});
  s.add<ASw>("MIN_SETPT_HOLD", q, {IO_LOCK, -1e38, MIN_SP});

  // _R160_TASK_15, with the rates: the sampled speed range and rated setpoint
  // (re-derived at power-up unless held) and the output and feedback spans.
  q = {RateGroup::R160, 15, 3200};
  sampled(s, q, "SPD_SP_MIN", "QT_SPD_SP_MIN", 0, 0, 20000, "SPD_MIN_HOLD.A_SW", "SPD_MAX_HOLD.A_SW",
          "CNFG_CASC.SPD_SP_MIN.A_NAME");
  sampled(s, q, "SPD_SP_MAX", "QT_SPD_SP_MAX", 0, 0, 20000, "SPD_MIN_HOLD.A_SW", "SPD_MAX_HOLD.A_SW",
          "CNFG_CASC.SPD_SP_MAX.A_NAME");
  sampled(s, q, "RTD_SETPT", "QT_CASC_RATED_SP", 0, -20000, 20000, "MIN_SETPT_HOLD.A_SW", "MAX_SETPT_HOLD.A_SW",
          MAX_SP);
  auto& span = s.add<EnabledGroup>("USE_CASC:DIV_1", q, {USE});
  s.add<Subtract>("F_BCK_S2", span.members, {"SPD_SP_MAX.SAMP_TUNE", "SPD_SP_MIN.SAMP_TUNE"});
  s.add<Divide>("DIV_1", span.members, {"F_BCK_S2.SUBTRACT", 100});
  s.add<AName>("FD_BCK_AN", q, {"SPD_SP_MIN.SAMP_TUNE"});

  // _R160_TASK_68, with the feed-forward configuration: the deadband (the
  // larger one while feed-forward acts on the cascade) and the minimum-load
  // option of generator sets.
  q = {RateGroup::R160, 68, 7100};
  s.add<Not>("AUX_LMTR", q, {"IFACE_IN_AUX.AUX_CTRL_EN.B_NAME"});
  s.add<And<3>>("SEL_DB_FW", q,
                {"CNFG_OPERATE.FF_CASCADE_ONLY.B_NAME", "FORWARD_EN.ACTIVE.B_ACTION", "FORWARD.DB_SEL.A_COMPARE"});
  s.add<AName>("NORMAL_DB", q, {"IFACE_IN_CASC.CASC_DB.A_NAME"});
  s.add<AMax<2>>("DB_FW", q, {"IFACE_IN_CASC.CASC_DB.A_NAME", "CNFG_OPERATE.FF_CASC_DB.A_NAME"});
  s.add<ASw>("CASC_DB_SW", q, {"SEL_DB_FW.AND", "DB_FW.A_MAX", "NORMAL_DB.A_NAME"});
  auto& db = s.add<EnabledGroup>("USE_CASC:CASC_DB_CALC", q, {USE});
  s.add<Multiply<2>>("CASC_DB_CALC", db.members, {"CASC_DB_SW.A_SW", 1});
  s.add<BName>("USE_MIN_LD", q, {"IFACE_IN_CASC.USE_MIN_LOAD.B_NAME"});
  s.add<And<2>>("EN_MN_LOAD", q, {"CNFG_CHECK.GEN_SET.B_NAME", "USE_MIN_LD.B_NAME"});

  // _R80_TASK_3, after the setpoint ramp: droop from the PID output of the
  // previous pass, direct or reverse action,
  // the lower-only rule, percent, deadband, the PID and the speed demand.
  q = {RateGroup::R80, 3, 3300};
  auto& lag = s.add<Lag>("CASC_LAG", q);
  s.tunable(lag.LAG_TAU, 0.5, 0, 1000);
  s.wire(lag.IN, "Z1.ZMINUS1");
  s.add<Multiply<5>>("DROOP", q,
                     {"INV_SW.A_SW", "RTD_SETPT.SAMP_TUNE", "CASC_LAG.LAG", 0.01, "CNFG_CASC.DROOP.A_NAME"});
  s.add<Subtract>("SET_DROOP", q, {"CASC_SETPT.SETPT.RAMP", "DROOP.MULTIPLY"});
  s.add<Add<2>>("CASC_DROOP", q, {"DROOP.MULTIPLY", PV});
  // NC is the PID's process value, NO its setpoint.
  s.add<CrossSw>("PROC_SP", q, {"INVERT.B_NAME", PV, "SET_DROOP.SUBTRACT"});
  s.add<And<3>>("AUX_LMTING",
                q, {"IFACE_OUT_AUX.AUX_IN_CONTROL.B_NAME", "IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", "AUX_LMTR.NOT"});
  s.add<Or<2>>("NOT_SPDCTL", q, {"AUX_LMTING.AND", "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"});
  s.add<ACompare>("LOWER_ONLY", q, {"PROC_SP.NO", "PROC_SP.NC", 0});
  s.add<And<2>>("EN_LMTR", q, {"NOT_SPDCTL.OR", "LOWER_ONLY.A_COMPARE"});
  s.add<ASw>("LMTR_SW", q, {"EN_LMTR.AND", "PROC_SP.NO", "PROC_SP.NC"});
  auto& pct = s.add<EnabledGroup>("USE_CASC:PROC_MULT", q, {USE});
  s.add<Multiply<2>>("PROC_MULT", pct.members, {"INV_MX_CAS.DIVIDE", "LMTR_SW.A_SW"});
  s.add<Multiply<2>>("SP_MULT", pct.members, {"INV_MX_CAS.DIVIDE", "PROC_SP.NO"});
  s.add<ADeadband>("CASC_DB", q, {"PROC_MULT.MULTIPLY", "CASC_DB_CALC.MULTIPLY", "SP_MULT.MULTIPLY"});
  // The PID sees the feedback of the previous pass.
  auto& pid = s.add<Pid2Block>("CASC_PID", q,
                               {"CASC_DB.A_DEADBAND", "SP_MULT.MULTIPLY", "CNFG_CASC.I.A_NAME", "CNFG_CASC.P.A_NAME",
                                "CNFG_CASC.SDR.A_NAME"});
  s.tunable(pid.THRESH, 100, 0, 110);
  s.wire(pid.FDBK, prev("FDBK_LMT.A_MIN"));
  s.wire(pid.FEEDBACK1, "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME");
  s.wire(pid.LO_LMT, 0);
  s.wire(pid.HI_LMT, 100);
  s.wire(pid.LSS_HSS, 0);
  auto& out = s.add<EnabledGroup>("USE_CASC:CAS_TO_SPD", q, {USE});
  s.add<Multiply<2>>("CAS_MULT", out.members, {"CASC_PID.PID_2", "DIV_1.DIVIDE"});
  s.add<Add<2>>("CAS_TO_SPD", out.members, {"CAS_MULT.MULTIPLY", "SPD_SP_MIN.SAMP_TUNE"});
  app.sheet("IFACE_OUT_CASC").add<AName>("CASC_PID", q, {"CASC_CTRL.CASC_PID.PID_2"});

  // _R80_TASK_3, after the PID: its output for the droop lag of the next
  // pass, and the feedback for the next pass, in percent of the speed range,
  // never above 101.
  q = {RateGroup::R80, 3, 3500};
  s.add<Multiply<2>>("PID_PCT", q, {"CASC_PID.PID_2", 1});
  s.wire(s.block<ZMinus1>("Z1", RateGroup::R80).IN, "PID_PCT.MULTIPLY");
  auto& fb = s.add<EnabledGroup>("USE_CASC:FD_BCK_M", q, {USE});
  s.add<Subtract>("FD_BCK_S", fb.members, {"IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", "FD_BCK_AN.A_NAME"});
  s.add<Divide>("FD_BCK_D", fb.members, {"FD_BCK_S.SUBTRACT", "F_BCK_S2.SUBTRACT"});
  s.add<Multiply<2>>("FD_BCK_M", fb.members, {100, "FD_BCK_D.DIVIDE"});
  s.add<AMin<2>>("FDBK_LMT", q, {"FD_BCK_M.MULTIPLY", 101});
}

}  // namespace

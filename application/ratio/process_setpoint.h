// Setpoints of the three process controllers (extraction/admission, inlet
// pressure, exhaust pressure), one pattern for all three: raise and lower
// from the display, Modbus and the contacts with the fast rate after a hold
// time and the step test (sheet X_R_L); the setpoint ramp towards one of six
// prioritised targets at one of seven prioritised rates, tracking of the
// process value plus droop while the controller is not active, the lower
// target and the rate shown (X_SETPT); and the rates with their power-up
// presets (X_RATE). Each sheet's file calls its function here with the
// instance's description.
#pragma once
#include <string>

#include "application/common/action_q.h"
#include "application/common/family_r_l.h"
#include "application/common/rates.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/reference_blocks.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/declare.h"

namespace process_setpoint {

// What differs between the three controllers.
struct Instance {
  const char* x;               // "EXT", "INL", "EXH": sheet prefix and the % of the pin patterns below
  const char* remote_target;   // the remote setpoint after its limits, lag and deadband
  const char* track_droop;     // the PID front end's droop term added to the tracked process value
  int task80, task160;         // task functions of the 80 ms and 160 ms parts
  PassSeq fast_delays;         // where the fast-rate delays run
  bool ratio;                  // extraction: tracking follows the steam-map choice, lower target and
                               // fast flag in the 80 ms group
};

inline const Instance kExt{
    "EXT", "REMOTE_EXT.RMT_EXT_D.A_DEADBAND", "EXT_CTRL.DROOP.A_SW", 6, 84, {RateGroup::R80, 6, 800}, true};
// The inlet's fast-rate delays run after the inlet controller's 80 ms part.
inline const Instance kInl{
    "INL", "REMOTE_INL.RMT_INLET_D.A_DEADBAND", "INL_CTRL.DROOP_SW.A_SW", 8, 85, {RateGroup::R80, 32, 1000}, false};
inline const Instance kExh{
    "EXH", "REMOTE_EXH.RMT_EXH_D.A_DEADBAND", "EXH_CTRL.DROOP_SW.A_SW", 7, 86, {RateGroup::R80, 7, 800}, false};

// `pattern` with every % replaced by the instance's prefix.
inline std::string n(const Instance& i, const std::string& pattern) {
  std::string r;
  for (char c : pattern)
    if (c == '%')
      r += i.x;
    else
      r += c;
  return r;
}

constexpr float kStepRate = 32500;  // units per second: a jump

// The latches of the lower and raise contacts (RST_LOW, RST_RAISE) among a
// group's members: each set by its own contact's pulse (PLS_L, PLS_R) and
// reset by the opposite Modbus command, the display's own command and the
// other contact's pulse.
inline void contact_latches(SheetDecl& s, BlockGroup& members, const std::string& lwr, const std::string& rse,
                            const std::string& lwr_mod, const std::string& rse_mod, SrcLoc loc = SrcLoc::current()) {
  auto& rl = s.add<BActionN<1, 4>>("RST_LOW", members, {action_q::kStored, 0, "PLS_L.B_ACTION", rse_mod}, loc);
  s.constant(rl.RST[1], 0);
  s.wire(rl.RST[2], lwr, loc);
  s.wire(rl.RST[3], "PLS_R.B_ACTION", loc);
  auto& rr = s.add<BActionN<1, 4>>("RST_RAISE", members, {action_q::kStored, 0, "PLS_R.B_ACTION", lwr_mod}, loc);
  s.constant(rr.RST[1], 0);
  s.wire(rr.RST[2], rse, loc);
  s.wire(rr.RST[3], "PLS_L.B_ACTION", loc);
}

// X_RATE (160 ms): the normal, fast, tracking, entered, not-matched and remote
// rates.
inline void declare_rate(AppDecl& app, const Instance& i) {
  SheetDecl& s = app.sheet(n(i, "%_RATE"));
  const std::string sp_rate = n(i, "IFACE_IN_%.%_RATE.A_NAME"), pwr_up = n(i, "IFACE_IN_%.PWR_UP_RST.B_NAME");
  PassSeq q{RateGroup::R160, i.task160, 200};
  s.add<BSw>(n(i, "H_%_SET"), q, {n(i, "IFACE_IN_%.HOLD_CHANGES.B_NAME"), 0, pwr_up});
  rates::operator_rate(s, q, "ENTR_RATE", "QT_ENTRD_RATE", 2.5, 1000, n(i, "H_%_SET.B_SW"), sp_rate);
  auto& fast = s.add<Multiply<2>>("FAST_RATE", q);
  s.tunable(fast.IN[0], 3.0, 0.099, 5);
  s.wire(fast.IN[1], sp_rate);
  rates::operator_rate(s, q, "FST_RATE", "QT_FAST_RATE", 10, 5000, n(i, "H_%_SET.B_SW"), "FAST_RATE.MULTIPLY");
  s.add<BSw>(n(i, "H_R_%_S"), q, {n(i, "IFACE_IN_%.HOLD_CHANGES_RMT.B_NAME"), 0, pwr_up});
  rates::operator_rate(s, q, "N_MTCH_RMT", "QT_RMT_N_MTCHD_RATE", 2.5, 1000, n(i, "H_R_%_S.B_SW"), sp_rate);
  s.add<AName>("RMT_RATE", q, {n(i, "IFACE_IN_%.RMT_MAX_RATE.A_NAME")});
  s.add<Multiply<2>>("TRACK_RATE", q, {"FAST_RATE.MULTIPLY", 25});
}

// X_R_L: 160 ms the step limits; 80 ms the contacts, raise and lower, the
// step test and the fast-rate delays.
inline void declare_r_l(AppDecl& app, const Instance& i) {
  SheetDecl& s = app.sheet(n(i, "%_R_L"));
  const std::string min_sp = n(i, "IFACE_IN_%.MIN_%_SETPT.A_NAME"), max_sp = n(i, "IFACE_IN_%.MAX_%_SETPT.A_NAME");
  const std::string pwr_up = n(i, "IFACE_IN_%.PWR_UP_RST.B_NAME");
  const std::string lwr = n(i, "IFACE_IN_%.%_LWR.B_NAME"), rse = n(i, "IFACE_IN_%.%_RSE.B_NAME");
  const std::string lwr_mod = n(i, "IFACE_IN_%.%_LWR_MOD.B_NAME"), rse_mod = n(i, "IFACE_IN_%.%_RSE_MOD.B_NAME");
  const std::string sel_cont = n(i, "IFACE_IN_%.SEL_CONT.B_NAME");

  // 160 ms, after the rates: the largest step either way.
  PassSeq q{RateGroup::R160, i.task160, 300};
  s.add<Subtract>("RANGE", q, {max_sp, min_sp});
  auto& lim = s.add<Multiply<2>>("STEP_LIMIT", q, {"RANGE.SUBTRACT"});
  s.tunable(lim.IN[1], 0.25, 0, 1);
  s.add<Multiply<2>>("INV_LMT", q, {"STEP_LIMIT.MULTIPLY", -1});

  // 80 ms, after the tracking: contacts (debounced, with their pulses and
  // latches, only while the controller is configured). A contact commands
  // while held, selected and its latch set; only its own closing sets the
  // latch, so one held through a clearing command acts again only after it
  // has been opened and closed.
  q = {RateGroup::R80, i.task80, 200};
  auto& contacts = s.add<EnabledGroup>(n(i, "USE_%:CONTACTS"), q, {n(i, "IFACE_IN_%.USE_%.B_NAME")});
  s.add<Delay>("DI_LWR_DLY", contacts.members, {n(i, "IFACE_IN_%.%_LWR_CONT.B_NAME"), 0.01, 0.01});
  s.add<BAction>("PLS_L", contacts.members, {action_q::kPulse, 0, "DI_LWR_DLY.DELAY"});
  s.add<Delay>("DI_RSE_DLY", contacts.members, {n(i, "IFACE_IN_%.%_RAISE_CONT.B_NAME"), 0.01, 0.01});
  s.add<BAction>("PLS_R", contacts.members, {action_q::kPulse, 0, "DI_RSE_DLY.DELAY"});
  contact_latches(s, contacts.members, lwr, rse, lwr_mod, rse_mod);
  s.add<And<3>>("RMT_LCL_L", q, {"DI_LWR_DLY.DELAY", sel_cont, "RST_LOW.B_ACTION"});
  s.add<And<3>>("RMT_LCL_R", q, {"DI_RSE_DLY.DELAY", sel_cont, "RST_RAISE.B_ACTION"});
  auto& lower = s.add<Or<5>>("LOWER", q, {"RMT_LCL_L.AND", lwr});
  s.constant(lower.IN[2], 0);
  s.wire(lower.IN[3], lwr_mod);
  s.wire(lower.IN[4], pwr_up);
  auto& raise = s.add<Or<4>>("RAISE", q, {"RMT_LCL_R.AND", rse});
  s.constant(raise.IN[2], 0);
  s.wire(raise.IN[3], rse_mod);
  // Raise and lower act only while the remote setpoint is not in charge.
  std::string permissive;
  if (i.ratio) {
    s.add<Gate<"NOT", logic_detail::not_all, 2>>(
        "NOT_RMT", q, {n(i, "IFACE_IN_%.FEEDBACK1.B_NAME"), n(i, "RMT_%_EN.REM_SEL.AND")});
    permissive = "NOT_RMT.NOT";
  } else {
    s.add<Nor<2>>(n(i, "%_PERMIS"), q, {n(i, "RMT_%_EN.ENABLED.LATCH_R"), n(i, "IFACE_OUT_%.RMT_%_ACTIVE.B_NAME")});
    permissive = n(i, "%_PERMIS.NOR");
  }
  s.add<And<2>>("AND_LOWER", q, {"LOWER.OR", permissive});
  s.add<And<2>>("AND_RAISE", q, {"RAISE.OR", permissive});

  // 80 ms, after the lower target: the step test. Enabled by its command
  // until disabled, raised, lowered, the power-up pulse, the PID leaving
  // control or the remote setpoint enabled; each enabling clears the step.
  q = {RateGroup::R80, i.task80, 400};
  family_r_l::step_commands(s, q);
  s.add<Or<3>>(n(i, "%_BOTH"), q, {"AND_LOWER.AND", pwr_up, "AND_RAISE.AND"});
  s.add<Not>(n(i, "NOT_%_CTRL"), q, {n(i, "IFACE_IN_%.%_INCTRL.B_NAME")});
  auto& ena = s.add<BActionN<1, 4>>("IFENA_STEPTEST", q);
  s.tunable(ena.ACT_Q, action_q::kStored, 1, 8);
  s.wire(ena.D_TIME, 0.5);
  s.wire(ena.IN[0], "GO_STEP_SP.OUT_2");
  s.wire(ena.RST[0], "GO_STEP_SP.OUT_3");
  s.wire(ena.RST[1], n(i, "%_BOTH.OR"));
  s.wire(ena.RST[2], n(i, "NOT_%_CTRL.NOT"));
  s.wire(ena.RST[3], n(i, "RMT_%_EN.ENABLED.LATCH_R"));

  // 80 ms, after the step pulse: the step, limited to the setpoint range.
  q = {RateGroup::R80, i.task80, 600};
  family_r_l::step_amount(s, q);
  s.add<Add<2>>("ADD_STEP", q, {n(i, "%_SETPT.SETPT_Z.ZMINUS1"), "SP_STEP.SAMP_TUNE"});
  s.add<UpperFirstLimiter>("STEP_SP_LMT", q, {"ADD_STEP.ADD", min_sp, max_sp});

  // 80 ms, after the step: a raise or lower held for the delay continues at
  // the fast rate.
  q = i.fast_delays;
  s.add<AName>(n(i, "%_FST_DL"), q, {n(i, "IFACE_IN_%.FAST_RATE_DLY.A_NAME")});
  s.add<Delay>(n(i, "DI_%_LDL"), q, {"AND_LOWER.AND", n(i, "%_FST_DL.A_NAME"), 0});
  s.add<Delay>("PNL_MD_RDL", q, {"AND_RAISE.AND", n(i, "%_FST_DL.A_NAME"), 0});
}

// X_SETPT: 160 ms the negative-minimum offset, the entered-target flag, the
// rate shown (and for inlet and exhaust the fast flag, tracking and lower
// target); 80 ms the tracking, the lower target, the step pulse and the ramp.
inline void declare_setpt(AppDecl& app, const Instance& i) {
  SheetDecl& s = app.sheet(n(i, "%_SETPT"));
  const std::string min_sp = n(i, "IFACE_IN_%.MIN_%_SETPT.A_NAME"), max_sp = n(i, "IFACE_IN_%.MAX_%_SETPT.A_NAME");
  const std::string pwr_up = n(i, "IFACE_IN_%.PWR_UP_RST.B_NAME"), ctrl_en = n(i, "IFACE_IN_%.%_CTRL_EN.B_NAME");
  const std::string use = n(i, "IFACE_IN_%.USE_%.B_NAME"), ai_min = n(i, "IFACE_IN_%.%_AI_MIN.A_NAME");
  const std::string in_control = n(i, "IFACE_OUT_%.%_IN_CONTROL.B_NAME");
  const std::string remote_active = n(i, "IFACE_OUT_%.RMT_%_ACTIVE.B_NAME");
  const std::string r_l = n(i, "%_R_L."), rates = n(i, "%_RATE.");
  constexpr const char* MAP = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
  const std::string tracking = n(i, "IFACE_IN_%.RATIO_SP_TRACKING.B_NAME");

  // 160 ms, first: a process range starting at -1 or below shifts the PID's
  // scale, one starting above 0 does not, one between keeps the choice.
  PassSeq q{RateGroup::R160, i.task160, 100};
  s.add<ACompare>("NEG_MIN", q, {0, ai_min, 1});
  s.add<ASw>("NEG_OFFSET", q, {"NEG_MIN.A_COMPARE", ai_min, 0});

  // 160 ms, after the step limits.
  q = {RateGroup::R160, i.task160, 400};
  auto& enter = s.add<Or<3>>("ENTER_SP", q, {n(i, "%_ENTRD.GOTO_M1_SP.LATCH_R")});
  s.constant(enter.IN[1], 0);
  s.wire(enter.IN[2], n(i, "%_ENTRD.H_SER_LAT.LATCH_R"));
  auto lower_target = [&](PassSeq& at, const std::string& choice) {
    s.add<BSw>(n(i, "USE_%_MN"), at, {choice, 0, pwr_up});
    s.add<ASw>(n(i, "%_MIN_SW"), at, {n(i, "USE_%_MN.B_SW"), n(i, "IFACE_IN_%.SP_INI.A_NAME"), min_sp});
  };
  if (!i.ratio) {
    s.add<Or<2>>("FAST", q, {r_l + n(i, "DI_%_LDL.DELAY"), r_l + "PNL_MD_RDL.DELAY"});
    s.add<BSw>("TRACK_SET", q, {in_control, 0, ctrl_en});
    s.add<Or<1>>("RMP_TRACK", q, {"TRACK_SET.B_SW"});
    lower_target(q, ctrl_en);
  }
  // The rate the ramp uses, for the Modbus map: the last true condition wins.
  s.add<AMuxHss<6>>("RAMP_RATE", q,
                    {n(i, "IFACE_IN_%.%_RATE.A_NAME"), "FAST.OR", remote_active, n(i, "RMT_%_EN.N_MTCH_RTE.LATCH"),
                     "ENTER_SP.OR", "RMP_TRACK.OR", "PWR_UP_RST_OR.OR", rates + "FST_RATE.SAMP_TUNE",
                     rates + "RMT_RATE.A_NAME", rates + "N_MTCH_RMT.SAMP_TUNE", rates + "ENTR_RATE.SAMP_TUNE",
                     rates + "TRACK_RATE.MULTIPLY", kStepRate});
  if (i.ratio) {
    s.add<BSw>("RATIO_INI", q, {MAP, tracking, ctrl_en});
    s.add<BSw>("RATIO_TRAC", q, {MAP, tracking, ctrl_en});
  }

  // 80 ms, first: tracking while the controller is not active.
  q = {RateGroup::R80, i.task80, 100};
  if (i.ratio) {
    s.add<BSw>("TRACK_SET", q, {in_control, 0, ctrl_en});
    s.add<BSw>(n(i, "%_TRK"), q, {in_control, 0, tracking});
    s.add<BSw>("RATIO_TRACK", q, {MAP, n(i, "%_TRK.B_SW"), "TRACK_SET.B_SW"});
    s.add<Or<1>>("RMP_TRACK", q, {"RATIO_TRACK.B_SW"});
  }
  // The tracking value: process value plus droop, where the PID sees no error.
  auto& track = s.add<EnabledGroup>(n(i, "USE_%:%_TRACK"), q, {use});
  s.add<Add<2>>(n(i, "%_TRACK"), track.members, {n(i, "IFACE_IN_%.%_INPUT.A_NAME"), i.track_droop});
  if (i.ratio) {
    s.add<ASw>("TRAC_SW", q, {"RATIO_TRAC.B_SW", n(i, "%_TRACK.ADD"), 0});
    s.add<UpperFirstLimiter>("DRP_LMTR", q, {"TRAC_SW.A_SW", min_sp, max_sp});
  } else {
    s.add<UpperFirstLimiter>("DRP_LMTR", q, {n(i, "%_TRACK.ADD"), min_sp, max_sp});
  }

  // 80 ms, after raise and lower: the lower target (the power-up pulse lowers
  // even while the remote setpoint is selected).
  q = {RateGroup::R80, i.task80, 300};
  s.add<Or<2>>("INITIALZ", q, {r_l + "AND_LOWER.AND", pwr_up});
  if (i.ratio) lower_target(q, "RATIO_INI.B_SW");

  // 80 ms, after the step-test enable: the step pulse.
  q = {RateGroup::R80, i.task80, 500};
  s.add<And<2>>("ENA_STEP", q, {r_l + "IFENA_STEPTEST.B_ACTION", r_l + "GO_STEP_SP.OUT_1"});
  s.add<OneShot>("ENA_STEP_ONE_SHOT", q, {"ENA_STEP.AND", 0.08, 0});
  q = {RateGroup::R80, i.task80, 700};
  s.add<Or<2>>("PWR_UP_RST_OR", q, {pwr_up, "ENA_STEP_ONE_SHOT.ONE_SHOT"});

  // 80 ms, last: the fast flag (extraction), the ramp and its copies.
  q = {RateGroup::R80, i.task80, 900};
  if (i.ratio) s.add<Or<2>>("FAST", q, {r_l + n(i, "DI_%_LDL.DELAY"), r_l + "PNL_MD_RDL.DELAY"});
  auto& r = s.add<Ramp<6, 6>>("SETPT", q);
  s.wire(r.DFLT_RATE, n(i, "IFACE_IN_%.%_RATE.A_NAME"));
  const Src rate_sel[6] = {"PWR_UP_RST_OR.OR", "RMP_TRACK.OR", "ENTER_SP.OR", n(i, "RMT_%_EN.N_MTCH_RTE.LATCH"),
                           remote_active, "FAST.OR"};
  const Src rate_sp[6] = {kStepRate,
                          rates + "TRACK_RATE.MULTIPLY",
                          rates + "ENTR_RATE.SAMP_TUNE",
                          rates + "N_MTCH_RMT.SAMP_TUNE",
                          rates + "RMT_RATE.A_NAME",
                          rates + "FST_RATE.SAMP_TUNE"};
  const Src pos_sel[6] = {"RMP_TRACK.OR", remote_active, "ENTER_SP.OR", "INITIALZ.OR", r_l + "AND_RAISE.AND",
                          "ENA_STEP_ONE_SHOT.ONE_SHOT"};
  const Src target[6] = {"DRP_LMTR.A_LIMITER", i.remote_target, n(i, "%_ENTRD.ENTRD_MUX.A_MUX_HSS"),
                         n(i, "%_MIN_SW.A_SW"), max_sp, r_l + "STEP_SP_LMT.A_LIMITER"};
  for (std::size_t k = 0; k < 6; ++k) {
    s.wire(r.R_SEL[k], rate_sel[k]);
    s.wire(r.R_SP[k], rate_sp[k]);
    s.wire(r.P_SEL[k], pos_sel[k]);
    s.wire(r.P_SP[k], target[k]);
  }
  s.wire(r.ENBL, use);
  app.sheet(n(i, "IFACE_OUT_%")).add<AName>(n(i, "%_SP"), q, {n(i, "%_SETPT.SETPT.RAMP")});
  // The setpoint of this pass, for the next pass's step target.
  s.wire(s.block<ZMinus1>("SETPT_Z", RateGroup::R80).IN, "SETPT.RAMP");
}

}  // namespace process_setpoint

// The manual valve-demand ramp, the same on the HP and the LP side apart from
// its inputs: a five-position ramp moved by raise, lower and go-to commands
// while manual is enabled. Disabled while it still holds its valve's select,
// it ramps up at half the manual rate (soft disable) until the automatic
// demand takes the select back; otherwise, disabled, it tracks the select's
// output so that the next enable starts without a bump and leaves the select
// (101). The entered value takes the present demand when manual is enabled.
#pragma once
#include <string>

#include "application/common/action_q.h"
#include "application/common/settings.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/declare.h"

namespace man_ramp {

// What one side reads and where its pieces run.
struct Side {
  const char* sheet;           // "HP_MAN_RAMP"
  const char* iface;           // its command sheet, "IFACE_IN_HP_MAN"
  const char* selected;        // the driver's delayed flag: manual won its select in the previous pass
  const char* select_out;      // the output of the driver's select
  const char* out;             // its output pin's block in IFACE_OUT_MAN, "HP_MAN_OUT"
  PassSeq select;              // 10 ms, before the driver's select
  PassSeq ramp;                // 10 ms, after the driver
  PassSeq commands;            // 160 ms: commands and go-to
  PassSeq entered;             // 160 ms: the entered value
  PassSeq settings;            // 160 ms: go-to value, rates, tracking
};

constexpr const char* DISABLED = "MAN_ENBL.DISABLED.NOT";

// The manual rate and the commands of one side on its command sheet `in`
// ("IFACE_IN_HP_MAN"): MAN_RATE, and RSE_LWR, raise (IN_1) and lower (IN_2),
// 60 s at most.
// The blocks stand at `loc`, the calling sheet file.
inline void declare_commands(SheetDecl& in, PassSeq& q, SrcLoc loc = SrcLoc::current()) {
  in.tunable(in.add<AName>("MAN_RATE", q, {}, loc).IN, 0.25, 0.1, 1, {}, loc);
  auto& cmd = in.add<HmiVal<2, 60>>("RSE_LWR", q, {}, loc);
  for (auto& pin : cmd.IN) in.named(pin);
}

inline void declare(AppDecl& app, Side d) {
  SheetDecl& s = app.sheet(d.sheet);
  SheetDecl& in = app.sheet(d.iface);
  const std::string iface = d.iface;
  const std::string self = std::string(d.sheet) + ".";

  // 10 ms, before the driver's select: the ramp value of the previous pass,
  // or 101 (out of the select) while disabled and no longer holding it.
  in.add<BName>("MAN_CTRL", d.select, {d.selected});
  s.add<Not>("MAN_CTRL_NOT", d.select, {iface + ".MAN_CTRL.B_NAME"});
  s.add<And<2>>("DIS_AND", d.select, {DISABLED, "MAN_CTRL_NOT.NOT"});
  s.add<ASw>("MAN_DMD_SW", d.select, {"DIS_AND.AND", 101, "MAN_DMD_Z.ZMINUS1"});
  app.sheet("IFACE_OUT_MAN").add<AName>(d.out, d.select, {self + "MAN_DMD_SW.A_SW"});

  // 10 ms, after the driver: the ramp.
  in.add<AName>("LSS_OUT", d.ramp, {d.select_out});
  s.add<And<2>>("SOFT_DIS_AND", d.ramp, {DISABLED, iface + ".MAN_CTRL.B_NAME"});
  s.add<BName>("SOFT_DIS", d.ramp, {"SOFT_DIS_AND.AND"});
  s.add<BName>("TRACK", d.ramp, {DISABLED});
  auto& r = s.add<Ramp<5, 2>>("MAN_DMD", d.ramp);
  s.wire(r.DFLT_RATE, iface + ".MAN_RATE.A_NAME");
  s.wire(r.R_SEL[0], "SOFT_DIS.B_NAME");
  s.wire(r.R_SP[0], "SOFT_DIS_RATE.MULTIPLY");
  s.wire(r.R_SEL[1], "TRACK_OR.OR");
  s.wire(r.R_SP[1], 9e20);  // an immediate step
  const char* sel[5] = {"SOFT_DIS.B_NAME", "TRACK.B_NAME", "LOWER.B_ACTION", "RAISE.B_ACTION", "GOTO_CMD.B_ACTION"};
  for (int k = 0; k < 5; ++k) s.wire(r.P_SEL[static_cast<std::size_t>(k)], sel[k]);
  s.wire(r.P_SP[0], 101);
  s.wire(r.P_SP[1], iface + ".LSS_OUT.A_NAME");
  s.wire(r.P_SP[2], 0);
  s.wire(r.P_SP[3], 100);
  s.wire(r.P_SP[4], "ENTR_SETPT_A_SW.A_SW");
  s.wire(s.block<ZMinus1>("MAN_DMD_Z", RateGroup::R10).IN, "MAN_DMD.RAMP");
  s.wire(s.block<ZMinus1B>("P_LIM_5_Z", RateGroup::R10).IN, "MAN_DMD.P_LIM_5");

  // 160 ms: raise, lower and go-to. A go-to runs until the ramp stands on the
  // go-to value, or raise, lower or disable acts; lower wins over raise.
  s.add<BName>("RSE_CMD", d.commands, {iface + ".RSE_LWR.OUT_1"});
  s.add<BName>("LWR_CMD", d.commands, {iface + ".RSE_LWR.OUT_2"});
  s.add<Not>("RSE_CMD_NOT", d.commands, {"RSE_CMD.B_NAME"});
  s.add<Not>("LWR_CMD_NOT", d.commands, {"LWR_CMD.B_NAME"});
  auto& pulse = s.add<OneShot>("GOTO_OS", d.commands);
  s.tunable(pulse.TRIGGER, false);
  s.tunable(pulse.DLY_TIME, 0.32, 0, 5);
  s.wire(pulse.RST, 0);
  auto& go = s.add<BActionN<1, 4>>("GOTO_CMD", d.commands);
  s.tunable(go.ACT_Q, 2, 1, 8);
  s.wire(go.D_TIME, 0);
  s.wire(go.IN[0], "GOTO_OS.ONE_SHOT");
  s.wire(go.RST[0], "P_LIM_5_Z.ZMINUS1_B");
  s.wire(go.RST[1], DISABLED);
  s.wire(go.RST[2], "LWR_CMD.B_NAME");
  s.wire(go.RST[3], "RSE_CMD.B_NAME");
  s.add<BActionN<1, 4>>(
      "RAISE", d.commands,
      {action_q::kStored, 0, "RSE_CMD.B_NAME", "RSE_CMD_NOT.NOT", DISABLED, "LWR_CMD.B_NAME", "GOTO_CMD.B_ACTION"});
  s.add<BActionN<1, 4>>(
      "LOWER", d.commands,
      {action_q::kStored, 0, "LWR_CMD.B_NAME", "LWR_CMD_NOT.NOT", DISABLED, "RAISE.B_ACTION", "GOTO_CMD.B_ACTION"});

  // 160 ms: the entered value, loaded with the present demand when manual is
  // enabled and held within 0 ... 100.
  settings::sampled(s, d.entered, "ENTR_SETPT", 0, 0, 100, {},
                    {.enter = 1,
                     .lo = 0,
                     .hi = 100,
                     .load = "MAN_ENBL.ENABLED.LATCH_R",
                     .value = "MAN_DMD_Z.ZMINUS1",
                     .enter_as = settings::Enter::tunable});

  // 160 ms: the go-to value sampled by the go-to pulse, the soft-disable rate,
  // and an immediate step for a go-to with the step option.
  s.add<ASw>("ENTR_SETPT_A_SW", d.settings,
             {"GOTO_OS.ONE_SHOT", "ENTR_SETPT.SAMP_TUNE", prev(self + "ENTR_SETPT_A_SW.A_SW")});
  s.add<Multiply<2>>("SOFT_DIS_RATE", d.settings, {iface + ".MAN_RATE.A_NAME", 0.5});
  auto& step = s.add<BSw>("STEP_VLV", d.settings);
  s.tunable(step.CTRL, false);
  s.wire(step.NO, "GOTO_CMD.B_ACTION");
  s.wire(step.NC, 0);
  s.add<Or<2>>("TRACK_OR", d.settings, {"TRACK.B_NAME", "STEP_VLV.B_SW"});
}

}  // namespace man_ramp

// The forcing of an output channel's setpoint, alike on the analog outputs,
// the actuator outputs and the valve positioners' channels: the display's
// raise and lower commands (COMMANDS.OUT_1 ... OUT_4) and the go-to pulse
// become three action blocks that drive the forcing ramp FORCE_SETPT at the
// rate FORCE_RATE towards its ends or the taken go-to value ENTR_SETPT_A_SW.
// Ending forcing sends the setpoint down to its low end. The caller declares
// the commands, the rate and the go-to value, with the pieces below.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "blocks/action_n.h"
#include "blocks/ao_channel.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/declare.h"

namespace forcing {

struct Travel {
  const char* enabled;   // forcing is enabled
  const char* go_pulse;  // the go-to command's pulse
  double low, high;      // the setpoint's ends; it starts at `low`
  double release = 0.32;  // s, the pulse that a released raise or lower command gives
};

// The placement of a channel whose forcing blocks all run in one sequence.
inline auto in(PassSeq& q) {
  return [&q](const char*) -> PassSeq& { return q; };
}

// A one-shot of `trigger` with its tunable time, never reset.
inline void one_shot(SheetDecl& ch, PassSeq& q, const char* name, const char* trigger, double dly, double lo,
                     double hi) {
  auto& os = ch.add<OneShot>(name, q, {trigger});
  ch.tunable(os.DLY_TIME, dly, lo, hi);
  ch.wire(os.RST, 0);
}

// Action block: activation, resets, the qualifier tunable ACT_Q (2: set by the
// activation, cleared while any reset holds); timed qualifiers run with an
// action time of 0.
template <int NR>
void action(SheetDecl& ch, PassSeq& q, const char* name, const char* activation,
            const std::array<const char*, NR>& resets) {
  auto& a = ch.block<BActionN<1, NR>>(name, q);
  ch.tunable(a.ACT_Q, 2, 1, 8);
  ch.wire(a.D_TIME, 0);
  ch.wire(a.IN[0], activation);
  for (std::size_t k = 0; k < resets.size(); ++k) ch.wire(a.RST[k], resets[k]);
}

// The display's momentary commands COMMANDS: raise, lower, go to the high end,
// go to the low end, go to the entered value.
inline void commands(SheetDecl& ch, PassSeq& q, std::int16_t write_level) {
  auto& cmd = ch.add<HmiVal<5, 60>>("COMMANDS", q);
  const char* items[] = {"QT_FORCE_RAISE", "QT_LOWER_IN", "QT_GOTO_MAX", "QT_GOTO_MIN", "QT_GOTO_CMD"};
  for (int k = 0; k < 5; ++k)
    ch.tunable(cmd.IN[static_cast<std::size_t>(k)], false, {.item = items[k], .write_level = write_level});
}

// The go-to command's pulse `name`.
inline void go_pulse(SheetDecl& ch, PassSeq& q, const char* name) { one_shot(ch, q, name, "COMMANDS.OUT_5", 0.32, 0, 5); }

// The go-to value ENTR_SETPT as entered, within [lo, hi], starting at `init`;
// it restarts at the low bound each time `load` (forcing enabled) rises.
struct Entry {
  double init, lo, hi;
  const char* load;
};
inline void entry(SheetDecl& ch, PassSeq& q, const Entry& e) {
  auto& entry = ch.add<SampledTune>("ENTR_SETPT", q);
  ch.tunable(entry.TUNE, e.init, e.lo, e.hi, {.item = "QT_FORCE_GOTO", .write_level = 2});
  ch.tunable(entry.ENBL_ENTER, true);
  ch.wire(entry.LO_LIM, e.lo);
  ch.wire(entry.HI_LIM, e.hi);
  ch.wire(entry.LOAD, e.load);
  ch.wire(entry.LOAD_VAL, 0);
}

// The go-to value taken by the go-to pulse `pulse` and held until the next.
inline void taken_entry(SheetDecl& ch, PassSeq& q, const char* pulse) {
  ch.add<ASw>("ENTR_SETPT_A_SW", q, {pulse, "ENTR_SETPT.SAMP_TUNE", prev("ENTR_SETPT_A_SW.A_SW")});
}

// The steps of the forcing, in their order; `at(name)` is the sequence that
// places block `name`. `actions` declares them all; a channel that declares
// blocks of its own between them calls them one by one.

// The end of forcing as a pulse.
template <class At> void end_pulse(SheetDecl& ch, At&& at, const Travel& t) {
  ch.add<Not>("FRC_NOT", at("FRC_NOT"), {t.enabled});
  one_shot(ch, at("RST_FRC"), "RST_FRC", "FRC_NOT.NOT", 0.5, 0.01, 10);
}

// The command conditioning and the lower and raise actions.
template <class At> void raise_lower(SheetDecl& ch, At&& at, const Travel& t) {
  ch.add<Or<3>>("LWR_CMD", at("LWR_CMD"), {"RST_FRC.ONE_SHOT", "COMMANDS.OUT_4", "COMMANDS.OUT_2"});
  ch.add<Not>("NO_MOM_LWR", at("NO_MOM_LWR"), {"COMMANDS.OUT_2"});
  one_shot(ch, at("NO_MOM_LWR_RST"), "NO_MOM_LWR_RST", "NO_MOM_LWR.NOT", t.release, 0, 5);
  ch.add<Or<2>>("RSE_CMD", at("RSE_CMD"), {"COMMANDS.OUT_3", "COMMANDS.OUT_1"});
  // The lower action's reset leaves out the forcing-not-enabled level: the
  // reset pulse returns the setpoint to its low end while forcing is off.
  action<4>(ch, at("FRC_LWR"), "FRC_LWR", "LWR_CMD.OR",
            {"NO_MOM_LWR_RST.ONE_SHOT", "P_LIM_1_DLY.ZMINUS1_B", "GOTO_CMD_DLY.ZMINUS1_B", "RSE_CMD.OR"});
  ch.add<Not>("NO__MOM_RSE", at("NO__MOM_RSE"), {"COMMANDS.OUT_1"});
  one_shot(ch, at("NO_MOM_RST"), "NO_MOM_RST", "NO__MOM_RSE.NOT", t.release, 0, 5);
  action<5>(ch, at("FRC_RSE"), "FRC_RSE", "RSE_CMD.OR",
            {"NO_MOM_RST.ONE_SHOT", "P_LIM_2_DLY.ZMINUS1_B", "GOTO_CMD_DLY.ZMINUS1_B", "FRC_NOT.NOT", "LWR_CMD.OR"});
}

// The go-to action.
template <class At> void go_to(SheetDecl& ch, At&& at, const Travel& t) {
  action<4>(ch, at("GOTO_CMD"), "GOTO_CMD", t.go_pulse,
            {"P_LIM_3_DLY.ZMINUS1_B", "FRC_NOT.NOT", "RSE_CMD.OR", "LWR_CMD.OR"});
}

// Whether the ramp moves at the forcing rate.
template <class At> void rate_select(SheetDecl& ch, At&& at, const Travel& t) {
  ch.add<And<2>>("LWR_RT_ENBL", at("LWR_RT_ENBL"), {"FRC_LWR.B_ACTION", t.enabled});
  ch.add<Or<3>>("FRC_RATE_OR", at("FRC_RATE_OR"), {"FRC_RSE.B_ACTION", "LWR_RT_ENBL.AND", "GOTO_CMD.B_ACTION"});
}

// The forcing ramp, starting at the low end.
template <class At> void ramp(SheetDecl& ch, At&& at, const Travel& t) {
  auto& ramp = ch.add<ForceRamp>("FORCE_SETPT", at("FORCE_SETPT"),
                                 {"FRC_LWR.B_ACTION", "FRC_RSE.B_ACTION", "GOTO_CMD.B_ACTION", "FRC_RATE_OR.OR",
                                  "FORCE_RATE.A_NAME", "ENTR_SETPT_A_SW.A_SW", t.low, t.high});
  ch.preset(ramp.STATE, t.low);
}

template <class At> void actions(SheetDecl& ch, At&& at, const Travel& t) {
  end_pulse(ch, at, t);
  raise_lower(ch, at, t);
  go_to(ch, at, t);
  rate_select(ch, at, t);
  ramp(ch, at, t);
}

// The position flags and the go-to action of the previous pass, which reset
// the actions that reached their target: unit delays at the end of the pass
// of rate group `g`.
inline void delays(SheetDecl& ch, RateGroup g = RateGroup::R160) {
  for (auto [name, src] : {std::pair{"P_LIM_1_DLY", "FORCE_SETPT.P_LIM_1"}, std::pair{"P_LIM_2_DLY", "FORCE_SETPT.P_LIM_2"},
                           std::pair{"P_LIM_3_DLY", "FORCE_SETPT.P_LIM_3"}, std::pair{"GOTO_CMD_DLY", "GOTO_CMD.B_ACTION"}}) {
    auto& z = ch.block<ZMinus1B>(name, g);
    ch.wire(z.IN, src);
  }
}

}  // namespace forcing

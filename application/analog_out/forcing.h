// The forcing of an output channel's setpoint, alike on the analog outputs
// and the actuator outputs: the display's raise and lower commands
// (COMMANDS.OUT_1 ... OUT_4) and the go-to pulse become three action blocks
// that drive the forcing ramp FORCE_SETPT at the rate FORCE_RATE towards its
// ends or the taken go-to value ENTR_SETPT_A_SW. Ending forcing sends the
// setpoint down to its low end. The caller declares the commands, the rate
// and the go-to value.
#pragma once
#include <array>
#include <cstddef>
#include <utility>

#include "blocks/action_n.h"
#include "blocks/ao_channel.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/declare.h"

namespace forcing {

struct Travel {
  const char* enabled;   // forcing is enabled
  const char* go_pulse;  // the go-to command's pulse
  double low, high;      // the setpoint's ends; it starts at `low`
};

// The command conditioning, the lower, raise and go-to actions and the ramp,
// in this order; `at(name)` is the sequence that places block `name`.
template <class At> void actions(SheetDecl& ch, At&& at, const Travel& t) {
  const auto one_shot = [&](const char* name, const char* trigger, double dly, double lo, double hi) {
    auto& os = ch.add<OneShot>(name, at(name), {trigger});
    ch.tunable(os.DLY_TIME, dly, lo, hi);
    ch.wire(os.RST, 0);
  };
  // Action block: activation, resets, the qualifier tunable; timed qualifiers
  // run with an action time of 0.
  const auto action = [&]<int NR>(const char* name, const char* activation, std::array<const char*, NR> resets) {
    auto& a = ch.block<BActionN<1, NR>>(name, at(name));
    ch.tunable(a.ACT_Q, 2, 1, 8);
    ch.wire(a.D_TIME, 0);
    ch.wire(a.IN[0], activation);
    for (std::size_t k = 0; k < resets.size(); ++k) ch.wire(a.RST[k], resets[k]);
  };
  ch.add<Not>("FRC_NOT", at("FRC_NOT"), {t.enabled});
  one_shot("RST_FRC", "FRC_NOT.NOT", 0.5, 0.01, 10);
  ch.add<Or<3>>("LWR_CMD", at("LWR_CMD"), {"RST_FRC.ONE_SHOT", "COMMANDS.OUT_4", "COMMANDS.OUT_2"});
  ch.add<Not>("NO_MOM_LWR", at("NO_MOM_LWR"), {"COMMANDS.OUT_2"});
  one_shot("NO_MOM_LWR_RST", "NO_MOM_LWR.NOT", 0.32, 0, 5);
  ch.add<Or<2>>("RSE_CMD", at("RSE_CMD"), {"COMMANDS.OUT_3", "COMMANDS.OUT_1"});
  // The lower action's reset leaves out the forcing-not-enabled level: the
  // reset pulse returns the setpoint to its low end while forcing is off.
  action.template operator()<4>("FRC_LWR", "LWR_CMD.OR",
                                {"NO_MOM_LWR_RST.ONE_SHOT", "P_LIM_1_DLY.ZMINUS1_B", "GOTO_CMD_DLY.ZMINUS1_B",
                                 "RSE_CMD.OR"});
  ch.add<Not>("NO__MOM_RSE", at("NO__MOM_RSE"), {"COMMANDS.OUT_1"});
  one_shot("NO_MOM_RST", "NO__MOM_RSE.NOT", 0.32, 0, 5);
  action.template operator()<5>("FRC_RSE", "RSE_CMD.OR",
                                {"NO_MOM_RST.ONE_SHOT", "P_LIM_2_DLY.ZMINUS1_B", "GOTO_CMD_DLY.ZMINUS1_B",
                                 "FRC_NOT.NOT", "LWR_CMD.OR"});
  action.template operator()<4>("GOTO_CMD", t.go_pulse,
                                {"P_LIM_3_DLY.ZMINUS1_B", "FRC_NOT.NOT", "RSE_CMD.OR", "LWR_CMD.OR"});
  ch.add<And<2>>("LWR_RT_ENBL", at("LWR_RT_ENBL"), {"FRC_LWR.B_ACTION", t.enabled});
  ch.add<Or<3>>("FRC_RATE_OR", at("FRC_RATE_OR"), {"FRC_RSE.B_ACTION", "LWR_RT_ENBL.AND", "GOTO_CMD.B_ACTION"});
  auto& ramp = ch.add<ForceRamp>("FORCE_SETPT", at("FORCE_SETPT"),
                                 {"FRC_LWR.B_ACTION", "FRC_RSE.B_ACTION", "GOTO_CMD.B_ACTION", "FRC_RATE_OR.OR",
                                  "FORCE_RATE.A_NAME", "ENTR_SETPT_A_SW.A_SW", t.low, t.high});
  ch.preset(ramp.STATE, t.low);
}

// The position flags and the go-to action of the previous pass, which reset
// the actions that reached their target.
inline void delays(SheetDecl& ch) {
  for (auto [name, src] : {std::pair{"P_LIM_1_DLY", "FORCE_SETPT.P_LIM_1"}, std::pair{"P_LIM_2_DLY", "FORCE_SETPT.P_LIM_2"},
                           std::pair{"P_LIM_3_DLY", "FORCE_SETPT.P_LIM_3"}, std::pair{"GOTO_CMD_DLY", "GOTO_CMD.B_ACTION"}}) {
    auto& z = ch.block<ZMinus1B>(name, RateGroup::R160);
    ch.wire(z.IN, src);
  }
}

}  // namespace forcing

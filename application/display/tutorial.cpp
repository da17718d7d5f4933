// Sheet TUTORIAL: the display's teaching values. One tunable of each kind
// echoed to an output, and an entered setpoint with go-to, raise and lower
// commands (20 s momentary windows) driving a setpoint ramp over 0 to 100. An
// entered value outside 0 to 100 blocks the go-to and, after LIMITED.DLY_TIME,
// is replaced by the last accepted go-to target.
//
// Placement: _R160_TASK_137, keys 100 ... (before the unit texts).
#include "application/common/entry_range.h"
#include "application/common/settings.h"
#include "blocks/action_n.h"
#include "blocks/compare.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr double kEntryLimit = 1e38;
constexpr const char* V = "ENTR_TUT_SETPT.SAMP_TUNE";

TC_SHEET(TUTORIAL, "display") {
  PassSeq q{RateGroup::R160, 137, 100};

  settings::real(s, q, "A_TUNABLE", 100, -20000, 20000);
  for (const char* name : {"B_TUNABLE", "B_TUNABLE1", "B_TUNABLE2", "B_TUNABLE3"}) settings::boolean(s, q, name, false);
  auto& cmds = s.add<HmiVal<3, 20>>("SP_TUT_COMMANDS", q);
  for (auto& in : cmds.IN) s.tunable(in, false);

  // The entered setpoint; a rising edge of the delayed invalid flag loads it
  // back from the last go-to target.
  entry_range::entered(s, q, "ENTR_TUT_SETPT", 0, -kEntryLimit, kEntryLimit,
                       {.lo = -kEntryLimit,
                        .hi = kEntryLimit,
                        .accepted = "ENTR_SETPT_HOLD_Z.ZMINUS1",
                        .enter_as = settings::Enter::tunable});

  // Range checks against the constants 0 and 100 (the limits themselves are valid).
  entry_range::declare(s, q, 0, V, 100);

  s.add<And<2>>("GOTO_CMD", q, {"SP_TUT_COMMANDS.OUT_1", "NOT_LIMITED.NOT"});
  auto& samp = s.add<OneShot>("GOTO_VAL_SAMP", q, {"GOTO_CMD.AND"});
  s.tunable(samp.DLY_TIME, 0.32, 0, 5);
  s.add<ASw>("ENTR_SETPT_HOLD", q, {"GOTO_VAL_SAMP.ONE_SHOT", V, "ENTR_SETPT_HOLD_Z.ZMINUS1"});
  auto& go = s.add<BActionN<1, 3>>("GOTO_TUT_SP", q);
  s.tunable(go.ACT_Q, 2, 1, 8);
  s.wire(go.IN[0], "GOTO_VAL_SAMP.ONE_SHOT");
  s.wire(go.RST[0], "P_LIM_3.ZMINUS1_B");
  s.wire(go.RST[1], "SP_TUT_COMMANDS.OUT_2");
  s.wire(go.RST[2], "SP_TUT_COMMANDS.OUT_3");

  s.add<BName>("INVALID_SETPOINT", q, {"INVALID_SP.OR"});
  settings::integer(s, q, "I_DROPDOWN", 1, 1, 5);
  settings::integer(s, q, "I_TUNABLE", 100, -20000, 20000);
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);

  // Lower and raise: each latched while its command lasts, ended by the pulse
  // at the command's end, by its limit, by a go-to of the previous pass or by
  // the other command.
  struct Dir {
    const char* no_cmd;
    const char* end_pulse;
    const char* action;
    const char* cmd;
    const char* other;
    const char* limit;
  };
  for (const Dir& d : {Dir{"NO_MOM_LWR", "NO_MOM_LWR_RST", "LWR", "SP_TUT_COMMANDS.OUT_3", "SP_TUT_COMMANDS.OUT_2",
                           "P_LIM_1.ZMINUS1_B"},
                       Dir{"NO_MOM_RSE", "NO_MOM_RST", "RSE", "SP_TUT_COMMANDS.OUT_2", "SP_TUT_COMMANDS.OUT_3",
                           "P_LIM_2.ZMINUS1_B"}}) {
    s.add<Not>(d.no_cmd, q, {d.cmd});
    auto& pulse = s.add<OneShot>(d.end_pulse, q, {std::string(d.no_cmd) + ".NOT"});
    s.tunable(pulse.DLY_TIME, 0.1, 0, 5);
    auto& act = s.add<BActionN<1, 4>>(d.action, q);
    s.tunable(act.ACT_Q, 2, 1, 8);
    s.wire(act.IN[0], d.cmd);
    s.wire(act.RST[0], std::string(d.end_pulse) + ".ONE_SHOT");
    s.wire(act.RST[1], d.limit);
    s.wire(act.RST[2], "GOTO_CMD_Z.ZMINUS1_B");
    s.wire(act.RST[3], d.other);
  }

  auto& ramp = s.add<Ramp<3, 1>>("SP_TUTORIAL_RAMP", q);
  s.wire(ramp.DFLT_RATE, 10.0);
  s.tunable(ramp.R_SEL[0], true);
  s.tunable(ramp.R_SP[0], 5, 0, 100);
  const char* actions[3] = {"LWR.B_ACTION", "RSE.B_ACTION", "GOTO_TUT_SP.B_ACTION"};
  for (int k = 0; k < 3; ++k) s.wire(ramp.P_SEL[k], actions[k]);
  s.wire(ramp.P_SP[0], 0.0);
  s.wire(ramp.P_SP[1], 100.0);
  s.wire(ramp.P_SP[2], "ENTR_SETPT_HOLD.A_SW");

  auto& text = s.add<SName>("S_TUNABLE", q);
  s.text_tunable(text.IN, "Quillane");

  // Unit delays, sampled at the end of the pass.
  auto& sample_z = s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160);
  s.wire(sample_z.IN, "LIMITED.DELAY");
  auto& hold_z = s.block<ZMinus1>("ENTR_SETPT_HOLD_Z", RateGroup::R160);
  s.wire(hold_z.IN, "ENTR_SETPT_HOLD.A_SW");
  auto& goto_z = s.block<ZMinus1B>("GOTO_CMD_Z", RateGroup::R160);
  s.wire(goto_z.IN, "GOTO_TUT_SP.B_ACTION");
  for (int k = 1; k <= 3; ++k) {
    auto& lim = s.block<ZMinus1B>("P_LIM_" + std::to_string(k), RateGroup::R160);
    s.wire(lim.IN, "SP_TUTORIAL_RAMP.P_LIM_" + std::to_string(k));
  }
}

}  // namespace

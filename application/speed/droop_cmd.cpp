// DROOP_CMD: where the droop setpoint comes from. Three sources select it: a
// healthy configured remote droop input (followed continuously), a value
// entered at the display or service tool (accepted on its go command when it
// lies within the droop limits) and a Modbus holding register (droop x 100,
// taken on the Modbus go command). Selecting one source cancels the other in
// the next pass; a selection ends once the ramp stands on its value. The
// selection latches and their pulses move only on a generator set, and stay
// reset until the setpoint sources are enabled after power-up. An entered
// droop left invalid reverts to the last accepted value after a delay.
#include "application/common/action_q.h"
#include "application/common/entry_range.h"
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* GEN_SET = "IFACE_IN_SPEED.GEN_SET.B_NAME";
constexpr const char* PWR_UP = "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT";
constexpr const char* MIN_DROOP = "DROOP_SEL.SEL_MINDR.A_MIN";
constexpr const char* MAX_DROOP = "DROOP_SEL.MAX_DROOP.A_NAME";
constexpr const char* RAMP_PREV = "DROOP_SEL.DRP_SP_Z.ZMINUS1";
constexpr const char* AT_ENTERED = "DROOP_SEL.AT_ENTERED_VAL_Z.ZMINUS1_B";

// A one-pass pulse on the rising edge of `input`, evaluated only on a
// generator set (otherwise its pins and its edge memory hold).
void generator_pulse(SheetDecl& s, PassSeq& q, const char* name, Src input) {
  auto& on = s.add<EnabledGroup>(std::string("GEN_SET:") + name, q, {GEN_SET});
  s.add<BAction>(name, on.members, {action_q::kPulse, 0, std::move(input), 0, 0, 0});
}

// A reset-dominant latch evaluated only on a generator set.
void generator_latch(SheetDecl& s, PassSeq& q, const char* name, Src set, Src reset) {
  auto& on = s.add<EnabledGroup>(std::string("GEN_SET:") + name, q, {GEN_SET});
  s.add<LatchR>(name, on.members, {std::move(set), std::move(reset)});
}

TC_SHEET(DROOP_CMD, "speed") {
  // _R80_TASK_48: the remote droop input within the droop limits.
  PassSeq q{RateGroup::R80, 48, 500};
  s.add<UpperFirstLimiter>("REMOTE_DROOP", q, {"AI_MUX.RMT_DROOP.A_NAME", MIN_DROOP, MAX_DROOP});

  // _R160_TASK_55, with the link-1 set-up: power-up bypass, the Modbus go
  // pulse and the display latch. The display's go pulse and the remote
  // latch are computed later in the pass (_R160_TASK_68): read as they stood
  // at the end of the previous pass.
  q = {RateGroup::R160, 55, 5000};
  s.add<Not>("BY_PASS", q, {"PWR_UP_MSG.DLY_EN_SRC.DELAY"});
  auto& goto_m1 = s.add<Or<2>>("GOTO_M1", q, {"MOD_BW.BW_CMD.SEL_70"});
  s.constant(goto_m1.IN[1], 0);
  generator_pulse(s, q, "M1_SH_ON", "GOTO_M1.OR");
  s.add<Or<2>>("GO_CMD_OR", q, {"FR_SH_ON.B_ACTION", "M1_SH_ON.B_ACTION"});
  s.add<Not>("FR_SH_ON_NOT", q, {"GO_CMD_OR.OR"});
  s.add<And<2>>("AT_ENTRD", q, {"FR_SH_ON_NOT.NOT", AT_ENTERED});
  s.add<Or<4>>("RST_FR", q, {"AT_ENTRD.AND", "ZFR_OFF.ZMINUS1_B", "SEL_REM.LATCH_R", "BY_PASS.NOT"});
  generator_latch(s, q, "SEL_FR", "FR_SH_ON.B_ACTION", "RST_FR.OR");

  // _R160_TASK_57, before the droop scale: the Modbus latch, the entered
  // droop, its check and the selected value.
  q = {RateGroup::R160, 57, 600};
  s.add<AName>("M1_DROOP", q, {"MOD.MOD1.AW_V_5"});
  s.add<Divide>("DIV_DROOP1", q, {"M1_DROOP.A_NAME", 100});
  s.add<ACompare>("AT_MOD_VAL", q, {"DIV_DROOP1.DIVIDE", RAMP_PREV, 0});
  s.add<And<2>>("AT_MOD_VAL_RST", q, {"AT_MOD_VAL.A_EQUAL", AT_ENTERED});
  s.add<Or<6>>("RST_M1", q,
               {"AT_MOD_VAL_RST.AND", "ZM1_OFF.ZMINUS1_B", "SEL_REM.LATCH_R",
                "IFACE_IN_SPEED.MOD_LINK_ALARM.B_NAME", "MOD_BW.NOT_USED.NOT", "BY_PASS.NOT"});
  generator_latch(s, q, "SEL_M1", "M1_SH_ON.B_ACTION", "RST_M1.OR");
  // (DROOP_SEL.SEL_FR at 620.) The entered droop: reverted to the last accepted value when it has stayed
  // invalid, and held within 0 ... 16 once every group has run.
  q = {RateGroup::R160, 57, 630};
  entry_range::entered(s, q, "ENTR_DROOP_SP", 5, -1, 1e38, {.lo = 0, .hi = 16, .accepted = "ENTR_SP_Z.ZMINUS1"});
  s.add<ASw>("SET_CNFG_VAL", q, {PWR_UP, "ENTR_DROOP_SP.SAMP_TUNE", RAMP_PREV});
  // (The droop limits of DROOP_SEL at 640.) The Modbus droop, taken from the register when the Modbus selection rises
  // and held within the droop limits (the minimum wins over the maximum).
  q = {RateGroup::R160, 57, 650};
  settings::sampled(s, q, "DROOP1", 1, 1, 15, {},
                    {.enter = 0,
                     .lo = MIN_DROOP,
                     .hi = MAX_DROOP,
                     .load = "SEL_M1.LATCH_R",
                     .value = "DIV_DROOP1.DIVIDE",
                     .enter_as = settings::Enter::saved});
  // The entered droop is valid from the minimum to the maximum, both included.
  entry_range::declare(s, q, MIN_DROOP, "ENTR_DROOP_SP.SAMP_TUNE", MAX_DROOP);
  s.add<And<2>>("GOTO_CMD", q, {"IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", "NOT_LIMITED.NOT"});
  s.add<Or<2>>("GOTO_CMD2", q, {PWR_UP, "GOTO_CMD.AND"});
  s.add<ASw>("ENTR_DROOP_SP_HOLD", q,
             {"GOTO_CMD2.OR", "ENTR_DROOP_SP.SAMP_TUNE", prev("ENTR_DROOP_SP_HOLD.A_SW")});
  // The display value wins over the Modbus value; with neither the ramp's own.
  s.add<AMuxHss<2>>("ENTRD_MUX", q,
                    {"SET_CNFG_VAL.A_SW", "SEL_M1.LATCH_R", "SEL_FR.LATCH_R", "DROOP1.SAMP_TUNE",
                     "ENTR_DROOP_SP_HOLD.A_SW"});

  // _R160_TASK_68, after the cascade deadband: the remote latch and the
  // display's go pulse.
  q = {RateGroup::R160, 68, 7500};
  s.add<Not>("NOT_USED", q, {"AI_MUX.RMT_DROOP_USED.B_NAME"});
  s.add<Or<2>>("OR_RSTREM", q, {"AI_MUX.RMT_DROOP_FLT.B_NAME", "NOT_USED.NOT"});
  generator_latch(s, q, "SEL_REM", "AI_MUX.RMT_DROOP_USED.B_NAME", "OR_RSTREM.OR");
  s.add<And<1>>("CMD_OK", q, {"IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME"});
  generator_pulse(s, q, "FR_SH_ON", "CMD_OK.AND");

  // _R160_TASK_78, with the droop reference values: each selection's rise
  // cancels the other one in the next pass; the invalid-entry delay.
  q = {RateGroup::R160, 78, 800};
  auto& fr_off = s.add<Or<2>>("FR_OFF", q, {"SEL_M1.LATCH_R"});
  s.constant(fr_off.IN[1], 0);
  generator_pulse(s, q, "FR_SH_OFF", "FR_OFF.OR");
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  auto& off_m1 = s.add<Or<3>>("OFF_M1", q);
  s.constant(off_m1.IN[0], 0);
  s.wire(off_m1.IN[1], "SEL_FR.LATCH_R");
  s.wire(off_m1.IN[2], "MOD_BW.BW_CMD.SEL_71");
  generator_pulse(s, q, "M1_SH_OFF", "OFF_M1.OR");

  // End of the 160 ms pass.
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R160).IN, "ENTR_DROOP_SP_HOLD.A_SW");
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160).IN, "LIMITED.DELAY");
  s.wire(s.block<ZMinus1B>("ZFR_OFF", RateGroup::R160).IN, "FR_SH_OFF.B_ACTION");
  s.wire(s.block<ZMinus1B>("ZM1_OFF", RateGroup::R160).IN, "M1_SH_OFF.B_ACTION");
}

}  // namespace

// AUX_SETPT: the auxiliary setpoint ramp. Each 80 ms pass it moves towards
// the first target whose condition holds: the tracked process value plus
// droop (controller mode, not active), the remote setpoint, the entered
// setpoint, the lower target (minimum, or the initial setpoint at power-up in
// limiter mode), the maximum while raised, the step-test value; at the rate
// of the first condition that holds, the power-up reset and the step moving
// at once. Beside it the negative-minimum offset of the span scaling and the
// rate shown on the display.
#include "application/aux_control/controller_pins.h"
#include "application/common/rates.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace aux_pins;

constexpr float kStepRate = 32500;  // units per second: an immediate step

TC_SHEET(AUX_SETPT, "aux_control") {
  // The ramp's rates, the first true condition winning.
  const rates::Choice kRates[6] = {{"PWR_UP_RST_OR.OR", kStepRate},
                                   {"RMP_TRACK.OR", "AUX_RATE.TRACK_RATE.MULTIPLY"},
                                   {"ENTER_SP.OR", "AUX_RATE.ENTR_RATE.SAMP_TUNE"},
                                   {"RMT_AUX_EN.N_MTCH_RTE.LATCH", "AUX_RATE.N_MTCH_RMT.SAMP_TUNE"},
                                   {REMOTE_SELECTED, "AUX_RATE.RMT_RATE.A_NAME"},
                                   {"FAST.OR", "AUX_RATE.FST_RATE.SAMP_TUNE"}};

  // _R160_TASK_58, before the span scaling: a channel minimum of -1 or less
  // shifts the scale, one above 0 does not, one between keeps the choice.
  PassSeq q{RateGroup::R160, 58, 500};
  s.add<ACompare>("NEG_MIN", q, {0, "IFACE_IN_AUX.AUX_AI_MIN.A_NAME", 1});
  s.add<ASw>("NEG_OFFSET", q, {"NEG_MIN.A_COMPARE", "IFACE_IN_AUX.AUX_AI_MIN.A_NAME", 0});

  // _R160_TASK_59, before the rates: the lower target.
  q = {RateGroup::R160, 59, 250};
  s.add<BSw>("USE_AUX_MN", q, {CTRL_EN, 0, PWR_UP});
  s.add<ASw>("AUX_MIN_SW", q, {"USE_AUX_MN.B_SW", "IFACE_IN_AUX.SP_INI.A_NAME", MIN_SP});

  // _R160_TASK_59, after the entered setpoint: fast rate, tracking and
  // entered conditions, the rate in use for the display.
  q = {RateGroup::R160, 59, 500};
  s.add<Or<2>>("FAST", q, {"AUX_R_L.DI_AUX_LDL.DELAY", "AUX_R_L.PNL_MD_RDL.DELAY"});
  s.add<BSw>("TRACK_SET", q, {"AUX_ACTIVE.USE_AUX.AND", 0, CTRL_EN});
  s.add<Or<1>>("RMP_TRACK", q, {"TRACK_SET.B_SW"});
  auto& enter = s.add<Or<3>>("ENTER_SP", q, {"AUX_ENTRD.GOTO_M1_SP.LATCH_R"});
  s.tunable(enter.IN[1], false);
  s.wire(enter.IN[2], "AUX_ENTRD.H_SER_LAT.LATCH_R");
  rates::rate_shown<6>(s, q, "RAMP_RATE", SP_RATE, kRates);

  // _R80_TASK_46, after raise, lower and the step test: the lower target,
  // the step pulse, the tracking value and the ramp.
  q = {RateGroup::R80, 46, 500};
  s.add<Or<2>>("INITIALZ", q, {"AUX_R_L.AND_LOWER.AND", PWR_UP});
  s.add<And<2>>("ENA_STEP", q, {"AUX_R_L.IFENA_STEPTEST.B_ACTION", "AUX_R_L.GO_STEP_SP.OUT_1"});
  s.add<OneShot>("ENA_STEP_ONE_SHOT", q, {"ENA_STEP.AND", 0.08, 0});
  s.add<Or<2>>("PWR_UP_RST_OR", q, {PWR_UP, "ENA_STEP_ONE_SHOT.ONE_SHOT"});
  auto& track = s.add<EnabledGroup>("USE_AUX:AUX_TRACK", q, {USE});
  s.add<Add<2>>("AUX_TRACK", track.members, {"IFACE_IN_AUX.AUX_INPUT.A_NAME", "AUX_CTRL.AUX_DROOP.MULTIPLY"});
  s.add<ASw>("TRAC_SW", q, {CTRL_EN, "AUX_TRACK.ADD", "IFACE_IN_AUX.SW_AUXSET.A_NAME"});
  s.add<ALimiter>("DRP_LMTR", q, {"TRAC_SW.A_SW", MIN_SP, MAX_SP});
  auto& r = s.add<Ramp<6, 6>>("SETPT", q);
  s.wire(r.DFLT_RATE, SP_RATE);
  rates::ramp_rates(s, r, kRates);
  rates::ramp_targets(s, r,
                      {{"RMP_TRACK.OR", "DRP_LMTR.A_LIMITER"},
                       {REMOTE_SELECTED, "REMOTE_AUX.RMT_AUX_D.A_DEADBAND"},
                       {"ENTER_SP.OR", "AUX_ENTRD.ENTRD_MUX.A_MUX_HSS"},
                       {"INITIALZ.OR", "AUX_MIN_SW.A_SW"},
                       {"AUX_R_L.AND_RAISE.AND", MAX_SP},
                       {"ENA_STEP_ONE_SHOT.ONE_SHOT", "AUX_R_L.STEP_SP_LMT.A_LIMITER"}});
  s.wire(r.ENBL, USE);
  s.wire(s.block<ZMinus1>("SETPT_Z", RateGroup::R80).IN, "SETPT.RAMP");
  app.sheet("IFACE_OUT_AUX").add<AName>("AUX_SP", q, {"AUX_SETPT.SETPT.RAMP"});
}

}  // namespace

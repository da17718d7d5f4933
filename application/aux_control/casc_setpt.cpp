// CASC_SETPT: the cascade setpoint ramp. Each 80 ms pass it moves towards the
// first target whose condition holds: the tracked process value plus droop
// (tracking configured, cascade not in control), the remote setpoint, the
// entered setpoint, the lower target (the initial setpoint at power-up
// without tracking, else the minimum), the maximum while raised, the step-test
// value; at the rate of the first condition that holds, the power-up reset and
// the step moving at once. Beside it the setpoint range and the rate shown on
// the display.
#include "application/aux_control/controller_pins.h"
#include "application/common/rates.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace casc_pins;

constexpr const char* NOT_MATCHED = "RMT_CAS_EN.Z_LOOP.ZMINUS1_B";
constexpr float kStepRate = 32500;  // units per second: an immediate step

TC_SHEET(CASC_SETPT, "aux_control") {
  // The ramp's rates, the first true condition winning.
  const rates::Choice kRates[6] = {{"INST_RATE.OR", kStepRate},
                                   {"CASC_RATE.EN_TRACK.AND", "CASC_RATE.TRACK_RATE.MULTIPLY"},
                                   {"ENTRD_SP.OR", "CASC_RATE.ENTRD_RATE.SAMP_TUNE"},
                                   {NOT_MATCHED, "CASC_RATE.RT_N_MTCH.SAMP_TUNE"},
                                   {REMOTE_SELECTED, "IFACE_IN_CASC.RMT_RATE.A_NAME"},
                                   {"FAST.OR", "CASC_RATE.FST_RATE.SAMP_TUNE"}};

  // _R160_TASK_14, after the interface copies: the setpoint range.
  PassSeq q{RateGroup::R160, 14, 3200};
  s.add<AName>("MAX_SETPT", q, {"CNFG_CASC.MAX_SP.A_NAME"});
  s.add<AName>("MIN_SETPT", q, {"CNFG_CASC.MIN_SP.A_NAME"});

  // _R160_TASK_15, after the rates and the entered setpoint: tracking, the
  // lower target, the tracking target and the rate in force.
  q = {RateGroup::R160, 15, 3700};
  s.add<BName>("TRACK_MODE", q, {"CASC_RATE.EN_TRACK.AND"});
  s.add<BSw>("USE_MIN_SW", q, {"CNFG_CASC.USE_SP_TRACK.B_NAME", 0, PWR_UP});
  s.add<ASw>("CASC_MIN_S", q, {"USE_MIN_SW.B_SW", "CNFG_CASC.SP_INI.A_NAME", "MIN_SETPT.A_NAME"});
  s.add<ALimiter>("DROOP_LMT", q, {"CASC_CTRL.CASC_DROOP.ADD", "MIN_SETPT.A_NAME", "MAX_SETPT.A_NAME"});
  s.wire(s.block<ZMinus1>("SETPT_Z", RateGroup::R160).IN, "SETPT.RAMP");
  rates::rate_shown<6>(s, q, "RAMP_RATE", SP_RATE, kRates);

  // _R80_TASK_3, first after the tracking condition: the step pulse, the
  // entered and fast conditions and the ramp.
  q = {RateGroup::R80, 3, 3100};
  s.add<And<2>>("ENA_STEP", q, {"CASC_R_L.IFENA_STEPTEST.B_ACTION", "CASC_R_L.GO_STEP_SP.OUT_1"});
  s.add<OneShot>("ENA_STEP_ONE_SHOT", q, {"ENA_STEP.AND", 0.08, 0});
  s.add<Or<2>>("INST_RATE", q, {PWR_UP, "ENA_STEP_ONE_SHOT.ONE_SHOT"});
  auto& entered = s.add<Or<3>>("ENTRD_SP", q, {"CASC_ENTRD.H_SER_LAT.LATCH_R", "CASC_ENTRD.GOTO_M1_SP.LATCH_R"});
  s.tunable(entered.IN[2], false);
  s.add<Or<2>>("FAST", q, {"CASC_R_L.DI_CAS_LDL.DELAY", "CASC_R_L.DI_CAS_RDL.DELAY"});
  auto& r = s.add<Ramp<6, 6>>("SETPT", q);
  s.wire(r.DFLT_RATE, SP_RATE);
  rates::ramp_rates(s, r, kRates);
  rates::ramp_targets(s, r,
                      {{"TRACK_MODE.B_NAME", "DROOP_LMT.A_LIMITER"},
                       {REMOTE_SELECTED, "RMT_CAS.RMT_CASC_D.A_DEADBAND"},
                       {"ENTRD_SP.OR", "CASC_ENTRD.ENTRD_MUX.A_MUX_HSS"},
                       {"CASC_R_L.PERM_LOWE.AND", "CASC_MIN_S.A_SW"},
                       {"CASC_R_L.PERM_RAISE.AND", "MAX_SETPT.A_NAME"},
                       {"ENA_STEP_ONE_SHOT.ONE_SHOT", "CASC_R_L.STEP_SP_LMT.A_LIMITER"}});
  s.wire(r.ENBL, USE);
  app.sheet("IFACE_OUT_CASC").add<AName>("CASC_SP", q, {"CASC_SETPT.SETPT.RAMP"});
}

}  // namespace

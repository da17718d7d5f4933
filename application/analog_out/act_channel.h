// The actuator channel user block: one of the board's two proportional
// actuator outputs. The fast half (10 ms) selects the HP, HP2 or LP valve
// demand or a readout of an analog-output signal by the actuator function,
// applies the forcing override and the simulation switch and selects the
// shutdown; the 160 ms half samples the function, the output stage and the
// current range in configuration (the currents also in calibration), moves the
// force setpoint with the service commands and publishes the texts.
//
// The sheet CNFG_ACT places each piece where it runs, through its own PassSeq.
#pragma once
#include <string>

#include "executive/declare.h"

// What an instance (n = 1 or 2) is wired to.
struct ActWiring {
  int n;
  std::string hp_dmd, hp2_dmd, lp_dmd;  // valve demands
  std::string hp_sd, hp2_sd, lp_sd;     // their shutdowns
};

// 10 ms, step 1: the force setpoint output.
void act_fast_force_sp(SheetDecl& ch, PassSeq& q);
// 10 ms, step 2: the readout function offered and its sampled tunable.
void act_fast_readout_function(SheetDecl& ch, PassSeq& q);
// The demand inputs of an instance whose demands no other sheet hands it.
void act_fast_demand_inputs(SheetDecl& ch, PassSeq& q, const ActWiring& w);
// 10 ms, steps 3 to 6: readout selection, range, percentage, demand selection.
void act_fast_demand(SheetDecl& ch, PassSeq& q);
// 10 ms, steps 7 to 9: force switch, forcing override, demand (the parent
// sheet's simulation switch follows).
void act_fast_force(SheetDecl& ch, PassSeq& q);
// 10 ms, step 12: the shutdown inputs and the shutdown selection.
void act_fast_shutdown(SheetDecl& ch, PassSeq& q, const ActWiring& w);
// 10 ms, step 15: the readout-function text.
void act_fast_text(SheetDecl& ch, PassSeq& q);

// 160 ms, step 1: function sampling (with the wizard function of the parent
// sheet, WIZFUN_ACTn, computed before).
void act_slow_function(SheetDecl& ch, PassSeq& q, int n);
// 160 ms, step 2: the readout function in force.
void act_slow_readout_function(SheetDecl& ch, PassSeq& q);
// 160 ms, step 3: output stage and current range; the current at 100 % and
// its copies are placed at `tail`.
void act_slow_range(SheetDecl& ch, PassSeq& q, PassSeq& tail);
// 160 ms, step 5: the dither.
void act_slow_dither(SheetDecl& ch, PassSeq& q);
// 160 ms, steps 6 to 19: texts, forcing enables, commands and the force
// setpoint ramp, and the outputs.
void act_slow_forcing(SheetDecl& ch, PassSeq& q, int n);
// 160 ms, step 20: the end-of-pass unit delays of the ramp's flags.
void act_slow_delays(SheetDecl& ch);

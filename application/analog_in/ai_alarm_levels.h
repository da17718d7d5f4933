// The two-level analog alarm user block (AI_ALARM_LEVELS): one process value
// watched against two setpoints, each limited to the top of the watched
// channel's range, with a common hysteresis (its sign chooses where the band
// lies), a speed threshold with its own hysteresis, inhibits (speed, faulted
// value, level not in use), delayed latches cleared by the operator reset,
// level 2 routed to an alarm or a trip output, and two message texts.
//
// The pieces are declared by the sheets that hold the instances, each placed
// where its sheet runs it; within a pass they keep the data-flow order below.
#pragma once
#include <string>

#include "executive/declare.h"

// Where an instance takes its inputs from (source pin names) and the initial
// texts of its two messages.
struct AlarmWiring {
  std::string value;    // process value
  std::string fault;    // process value fault
  std::string maximum;  // top of the watched channel's range (setpoint limit)
  std::string msg_1, msg_2;
  // For the RTD channels: the range top is in degrees Celsius while the value
  // may be shown in degrees Fahrenheit; the limit is then converted by the
  // node's unit selection (`unit_f`, 1 = Fahrenheit) before it limits the
  // setpoints (blocks RANGE_F and RANGE_TOP of the instance).
  std::string unit_f = {};
};

// The pieces of an instance, in the order they run.
enum class AlarmPiece : int {
  Shared,         // range top (RTD), value, hysteresis, speed threshold, fault, delay, reset
  Level1Compare,  // INVERT_LVL1 ... ALM_LVL1, USE_SP1
  Level1Inhibit,  // OVRD1
  Level1Latch,    // LVL1_ALM, ALARM_LVL1
  Level2,         // TRIP_SP2 ... LVL2_ALM, B_SW_REV
  Level2Alarm,    // ALARM_LVL2
  Texts,          // MSG
  Trip,           // TRIP_LVL2
  End,
};

// The pieces from `from` up to (not including) `to`.
void ai_alarm_levels(SheetDecl& c, PassSeq& q, const AlarmWiring& w, AlarmPiece from = AlarmPiece::Shared,
                     AlarmPiece to = AlarmPiece::End);

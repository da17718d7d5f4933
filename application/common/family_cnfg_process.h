// The configuration sheets of the auxiliary, inlet-pressure and
// exhaust-pressure controllers (CNFG_AUX, CNFG_INLET, CNFG_EXHAUST), one
// pattern for the three: the setpoint range, use, input-fault shutdown,
// action, enable, breaker options and remote setpoint through the lists; the
// droop, the rates and (inlet, exhaust) the deadband as plain tunables; the
// remote setpoint in use. The sheets place and order their values
// differently, so an instance names the places and the order.
#pragma once
#include <initializer_list>

#include "application/config/config_lists.h"
#include "executive/declare.h"

namespace family_cnfg_process {

// The values of the sheet, each one a name connector (the range three).
enum class Value {
  Range,     // MIN_SP, MAX_SP, SP_INI
  FaultSd,   // AI_FLT_SD
  Inverse,   // INV
  CtrlEn,    // X_CTRL_EN
  TieOpen,   // TIE_OPEN_X_DIS
  GenOpen,   // GEN_OPEN_X_DIS
  Input,     // INPUT (the integer list's entry)
  Droop,     // DROOP
  Deadband,  // X_DB
  RmtRate,   // RMT_MAX_RATE
  SpRate,    // SP_RATE
};

struct Instance {
  const char* sheet;       // "CNFG_AUX"
  const char* x;           // "AUX": the prefix of the controller's names
  bool inverse;            // default of the action list entry
  cfg::Entry input;        // the integer list's entry
  const char* ctrl_en;     // source of X_CTRL_EN
  PassSeq lists;           // the list copies and the use flag
  bool lists_with_values;  // the real and integer lists are placed with the values (else with the boolean list)
  PassSeq remote;          // the remote setpoint in use
  PassSeq values;          // the named values
  bool remote_first;       // the remote setpoint's part is declared ahead of the values
  std::initializer_list<Value> order;  // the values in the sheet's order
};

void declare(AppDecl& app, const Instance& i);

}  // namespace family_cnfg_process

// Raise and lower of the auxiliary and the cascade setpoint (sheets AUX_R_L
// and CASC_R_L), one pattern for both: the largest step either way, a share
// of the setpoint range (160 ms); the commands of the contacts, the display or
// tool and Modbus link 1 with the fast rate after a hold time, which each
// sheet declares itself; the setpoint step test, enabled by its command until
// disabled or reset, its amount starting at 0 on each enable and the stepped
// setpoint kept within the range (80 ms).
#pragma once
#include <array>

#include "executive/declare.h"

namespace family_r_l {

struct Instance {
  const char* sheet;  // "AUX_R_L"
  const char* min;    // setpoint range
  const char* max;
  PassSeq q160;          // the step limits
  const char* not_ctrl;  // the flag "the controller is not in control" and what it negates
  const char* ctrl;
  PassSeq q80;                                   // the commands and the step test
  void (*commands)(SheetDecl& s, PassSeq& q);    // the sheet's own raise and lower commands
  void (*step_reset)(SheetDecl& s, PassSeq& q);  // what the step test's reset needs first (nullptr for none)
  std::array<Src, 3> resets;                     // what disables the step test besides its command
  const char* setpoint_z;                        // the setpoint of the last pass
};

void declare(AppDecl& app, const Instance& i);

// The step test's commands GO_STEP_SP (step, enable, disable), as the display
// and the service tool give them.
void step_commands(SheetDecl& s, PassSeq& q, SrcLoc loc = SrcLoc::current());

// The step test's amount SP_STEP, entered while the step test is enabled
// (IFENA_STEPTEST.B_ACTION), held within the step limits (INV_LMT,
// STEP_LIMIT) and reset to 0 when the step test is enabled again; the process
// controllers' raise and lower sheets declare it too.
void step_amount(SheetDecl& s, PassSeq& q, SrcLoc loc = SrcLoc::current());

}  // namespace family_r_l

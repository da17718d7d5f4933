// The entered setpoint of the auxiliary and the cascade controller (sheets
// AUX_ENTRD and CASC_ENTRD), one pattern for both. A value entered on the
// display or the service tool is taken on the go command when it lies within
// the setpoint range (an invalid entry is set back to the last taken value
// after a while); a value received on Modbus link 1 becomes the target once it
// has differed from the taken one for the link's delay, or at once on its
// go-to coil. Either go-to cancels the other in the next pass; the entered
// move ends on reaching the target and on the instance's resets (raise,
// lower, a trip, remote selection, a change of the Modbus scale ...).
#pragma once
#include <array>

#include "executive/declare.h"

namespace family_entrd {

// What differs between the two controllers.
struct Instance {
  const char* sheet;        // "AUX_ENTRD"
  const char* entered;      // the entered value ("ENTR_AUX_SP"); its taken copy adds "_A_SW"
  const char* min;          // setpoint range
  const char* max;
  const char* scale_change;  // pulse on a change of the Modbus scale
  const char* link_alarm;    // link 1 alarm
  const char* tun_ok;        // the go command
  const char* modbus_z;      // the unit delay holding the Modbus value one pass
  const char* modbus;        // the Modbus value
  const char* aw_dly;        // delay of the automatic go
  const char* mod_go;        // the Modbus go-to coil
  bool go_coil_first;        // the go-to coil is the go's first input (else the delay)
  const char* use_mod1;      // a Modbus link enabled for commands
  const char* scale_sample;  // a further sampling of the Modbus value ahead of the go pulse ("" for none)
  const char* msg_pwr_up;    // power-up message pulse
  const char* lk1_nt_pls;    // pulse when the link alarm clears
  std::array<const char*, 6> resets;  // what ends the entered move
  bool spare_first;          // the entered reset's fixed-false spare is its first input (else its last)
  const char* present;       // the target without a go-to
  bool spare_select;         // the target selection has a fixed-false third choice (the value 0)
  PassSeq q160;              // the sheet's 160 ms part
  PassSeq q80;               // the arrival flag
  const char* arrived;       // the ramp is at the entered target
};

void declare(AppDecl& app, const Instance& i);

}  // namespace family_entrd

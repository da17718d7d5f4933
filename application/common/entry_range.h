// An entered setpoint as the display and the service tool enter it: the
// entered value, and its range check.
#pragma once
#include <string_view>

#include "application/common/settings.h"
#include "executive/declare.h"

namespace entry_range {

// Where an entered value is held and what it is set back to.
struct Entered {
  Src lo = 0;        // the running limits
  Src hi = 0;
  Src accepted = 0;  // the last accepted value
  settings::Enter enter_as = settings::Enter::saved;  // ENBL_ENTER (1): saved constant or saved tunable
};

// The entered value `name` (a sampled setting: initial value, own limits,
// service names) that the keypad may enter, held within `e.lo` ... `e.hi`; an
// entry left invalid is set back to `e.accepted` on the rising edge of the
// invalid delay of the previous pass (SAMPLE_Z.ZMINUS1_B).
SampledTune& entered(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
                     const Entered& e, ServiceInfo info = {}, SrcLoc loc = SrcLoc::current());

// The range check of the entered value: invalid below its minimum or above
// its maximum, both ends being valid entries. Declares, in this order,
// SP_MIN, MIN_NOT_EQUAL, SP_BLW_MIN, SP_MAX, MAX_NOT_EQUAL, SP_ABV_MAX,
// INVALID_SP (either side out, or the further condition `also`) and
// NOT_LIMITED (the entry may be taken).

// `also`: a further invalid condition ORed into INVALID_SP ("" for none).
void declare(SheetDecl& s, PassSeq& q, Src min, Src value, Src max, const char* also = "",
             SrcLoc loc = SrcLoc::current());

// Where the value written over Modbus link 1 comes from and what makes it a go.
struct ModbusGo {
  Src min = 0;  // the setpoint range
  Src max = 0;
  const char* scale_change;  // pulse on a change of the Modbus scale ("" for none)
  const char* link_alarm;    // link 1 alarm
  const char* aw_dly;        // delay of the automatic go
  const char* mod_go;        // the Modbus go-to coil
  bool go_coil_first;        // the go-to coil is the go's first input (else the delay)
  const char* use_mod1;      // a Modbus link enabled for commands
};

// The Modbus entry's go. Declares, in this order, M1_SMP_TUN (the value
// sampled from M1_SP_LMT.A_LIMITER on the rising edge of SAMPLEMOD1.ZMINUS1_B,
// held within the range), M1_EQUAL, M1_CHANGED (the limited value differs
// while the link is healthy and the scale steady), M1_DELAY (the change held
// for the delay), MOD1_GO_TO (that or the go-to coil), USE_MOD1 and M1_PLS
// (the go pulse, ended and spent by a change of the scale).
void modbus_go(SheetDecl& s, PassSeq& q, const ModbusGo& m, SrcLoc loc = SrcLoc::current());

}  // namespace entry_range

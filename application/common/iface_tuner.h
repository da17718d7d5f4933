// The lamps and flags of a PID auto-tuner's status that the interface sheets
// publish for the display and the Modbus map.
#pragma once
#include <string>

#include "executive/declare.h"

namespace iface {

// The sixteen one-hot lamps QT_STATUS_LEDS of tuner status `status` (one per
// status code 1 ... 16) and the lamps that group several codes: analysing,
// at setpoint, gathering data.
void tuner_lamps(SheetDecl& s, PassSeq& q, const std::string& status, SrcLoc loc = SrcLoc::current());

// The tuner's flags from those lamps (on the same sheet): ready, settling,
// analysing, gathering data, calculating gains, at setpoint, stepping, fault
// abort, steady, complete.
void tuner_flags(SheetDecl& s, PassSeq& q, SrcLoc loc = SrcLoc::current());

}  // namespace iface

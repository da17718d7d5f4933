// The pieces the controllers' message sheets (AUX_MESS, CASC_MESS ...) share:
// a state shown once it has held for the display's change delay either way,
// and the remote setpoint's state message. The declarations record the place
// of the call.
#pragma once
#include "executive/declare.h"

namespace family_mess {

// `condition`, delayed by the display's change delay when it rises and when
// it falls.
void delayed(SheetDecl& s, PassSeq& q, const char* name, Src condition, SrcLoc loc = SrcLoc::current());

// The remote setpoint's state: "In Control", "Active", "Enabled" or
// "Inhibited", the first of the four (delayed) states that holds, else
// "Disabled".
void remote_state(SheetDecl& s, PassSeq& q, const char* name, Src in_control, Src active, Src enabled, Src inhibited,
                  SrcLoc loc = SrcLoc::current());

}  // namespace family_mess

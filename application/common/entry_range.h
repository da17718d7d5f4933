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

}  // namespace entry_range

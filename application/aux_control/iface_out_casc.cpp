// IFACE_OUT_CASC: the cascade controller's display copies of its entered and
// remote rates and of the invalid-entry flag (160 ms). The copies of the PID
// output, the setpoint, the enabled state and the entered-setpoint flag stand
// with the blocks they copy.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_CASC, "aux_control") {
  // _R160_TASK_101, after the auxiliary controller's copies.
  PassSeq q{RateGroup::R160, 101, 400};
  s.add<AName>("ENTRD_RATE", q, {"CASC_RATE.ENTRD_RATE.SAMP_TUNE"});
  s.add<AName>("RMT_N_MATCH_RATE", q, {"CASC_RATE.RT_N_MTCH.SAMP_TUNE"});
  s.add<BName>("INVALID_SP", q, {"CASC_ENTRD.INVALID_SP.OR"});
}

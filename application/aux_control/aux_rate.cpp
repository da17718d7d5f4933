// AUX_RATE: the rates of the auxiliary setpoint ramp. The fast and tracking
// rates follow the configured setpoint rate; the entered, fast and
// not-matched rates are operator settings that the power-up reset derives
// again from the configuration unless their hold flags are set.
#include "application/aux_control/controller_pins.h"
#include "application/common/rates.h"
#include "blocks/arith.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

using namespace aux_pins;

TC_SHEET(AUX_RATE, "aux_control") {
  // _R160_TASK_59, after the lower target.
  PassSeq q{RateGroup::R160, 59, 300};
  auto& fast = s.add<Multiply<2>>("FAST_RATE", q);
  s.tunable(fast.IN[0], 3.0, 0.099, 5);
  s.wire(fast.IN[1], SP_RATE);
  s.add<Multiply<2>>("TRACK_RATE", q, {"FAST_RATE.MULTIPLY", 25});
  s.add<AName>("RMT_RATE", q, {"CNFG_AUX.RMT_MAX_RATE.A_NAME"});
  s.add<BSw>("H_AUX_SET", q, {"IFACE_IN_AUX.HOLD_CHANGES.B_NAME", 0, PWR_UP});
  s.add<BSw>("H_R_AUX_S", q, {"IFACE_IN_AUX.HOLD_CHANGES_RMT.B_NAME", 0, PWR_UP});
  rates::operator_rate(s, q, "ENTR_RATE", "QT_ENTRD_RATE", 2.5, 1000, "H_AUX_SET.B_SW", SP_RATE);
  rates::operator_rate(s, q, "FST_RATE", "QT_FAST_RATE", 10, 5000, "H_AUX_SET.B_SW", "FAST_RATE.MULTIPLY");
  rates::operator_rate(s, q, "N_MTCH_RMT", "QT_RMT_N_MTCHD_RATE", 2.5, 1000, "H_R_AUX_S.B_SW", SP_RATE);
}

}  // namespace

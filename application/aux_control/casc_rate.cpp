// CASC_RATE: the rates of the cascade setpoint ramp and the matching of the
// speed reference to the cascade demand. The fast and tracking rates follow
// the configured setpoint rate; the entered, fast and not-matched rates are
// operator settings that the power-up reset derives again from the
// configuration unless their hold flags are set. When the cascade takes
// control the speed reference approaches the demand at the not-matched rate
// until it arrives or comes within the match window.
#include "application/aux_control/controller_pins.h"
#include "application/common/rates.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace casc_pins;

constexpr const char* CASCADE_ENABLED = "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME";

TC_SHEET(CASC_RATE, "aux_control") {
  // _R160_TASK_15, after the enable sources: re-derivation at power-up and
  // the rates.
  PassSeq q{RateGroup::R160, 15, 3100};
  s.add<BSw>("H_CASC_SET", q, {"IFACE_IN_CASC.HOLD_CHANGES.B_NAME", 0, PWR_UP});
  s.add<BSw>("H_R_CAS_S", q, {"IFACE_IN_CASC.HOLD_CHANGES_RMT.B_NAME", 0, PWR_UP});
  auto& fast = s.add<Multiply<2>>("FAST_RATE", q, {SP_RATE});
  s.tunable(fast.IN[1], 3.0, 1, 5);
  s.add<Multiply<2>>("TRACK_RATE", q, {SP_RATE, 75});
  rates::operator_rate(s, q, "ENTRD_RATE", "QT_ENTRD_RATE", 0.1, 1000, "H_CASC_SET.B_SW", SP_RATE);
  rates::operator_rate(s, q, "FST_RATE", "QT_FAST_RATE", 10, 5000, "H_CASC_SET.B_SW", "FAST_RATE.MULTIPLY");
  rates::operator_rate(s, q, "N_MTCHD", "QT_NOT_MATCHED_RATE", 1, 1000, "H_CASC_SET.B_SW", "CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME");
  rates::operator_rate(s, q, "RT_N_MTCH", "QT_RMT_N_MTCHD_RATE", 5, 1000, "H_R_CAS_S.B_SW", SP_RATE);
  s.add<Not>("MATCHED", q, {"N_MATCHED.LATCH"});

  // _R80_TASK_3, before the setpoint ramp: tracking while the cascade is not
  // in control.
  q = {RateGroup::R80, 3, 3000};
  s.add<Not>("N_CASC_EN", q, {CASCADE_ENABLED});
  s.add<And<2>>("EN_TRACK", q, {"CNFG_CASC.USE_SP_TRACK.B_NAME", "N_CASC_EN.NOT"});

  // _R80_TASK_3, after the speed demand: the not-matched latch and the match
  // window, and whether a setpoint may be entered.
  q = {RateGroup::R80, 3, 3700};
  auto& match = s.add<EnabledGroup>("USE_CASC:N_MATCHED", q, {USE});
  s.add<OneShot>("CASC_PLS", match.members, {CASCADE_ENABLED, 0.2, 0});
  s.add<Or<3>>("RST_RATE", match.members, {"N_CASC_EN.NOT", "SPDC.SPEED_REF.P_LIM_13", "MATCHD_Z.ZMINUS1_B"});
  s.add<Latch>("N_MATCHED", match.members, {"CASC_PLS.ONE_SHOT", "RST_RATE.OR"});
  auto& window = s.add<Multiply<2>>("WNDW_SIZE", match.members, {"IFACE_IN_SPEED.MAX_GOV.A_NAME"});
  s.tunable(window.IN[1], 0.002, 0, 0.1);
  s.add<RaiseLower>("MATCHEDX", match.members,
                    {"N_MATCHED.LATCH", "CASC_CTRL.CAS_TO_SPD.ADD", "IFACE_OUT_SPEED.SPD_REF.A_NAME", 1.0,
                     "WNDW_SIZE.MULTIPLY"});
  s.add<Not>("SP_CLOSE", match.members, {"MATCHEDX.EXCD_DB_2"});
  s.wire(s.block<ZMinus1B>("MATCHD_Z", RateGroup::R80).IN, "SP_CLOSE.NOT");
  s.add<Not>("NOT_REM_SEL", q, {"RMT_CAS_EN.REM_SEL.AND"});
  s.add<Not>("NOT_TRACK", q, {"EN_TRACK.AND"});
  s.add<And<2>>("ENTR_SETPT", q, {"NOT_REM_SEL.NOT", "NOT_TRACK.NOT"});
  app.sheet("IFACE_OUT_CASC").add<BName>("EN_ENTR_SETPT", q, {"CASC_RATE.ENTR_SETPT.AND"});
}

}  // namespace

#include "application/common/family_valve_limiter.h"

#include <string>

#include "application/common/action_q.h"
#include "application/common/entry_range.h"
#include "application/common/rates.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/inverted_gate.h"
#include "blocks/lags.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"

namespace family_valve_limiter {

namespace {

void piece(Piece p, SheetDecl& s, PassSeq& q) {
  if (p) p(s, q);
}

}  // namespace

void declare(AppDecl& app, const Instance& i) {
  SheetDecl& s = app.sheet(i.sheet);
  const std::string entered = i.entered, value = entered + ".SAMP_TUNE", accepted = entered + "_A_SW";
  PassSeq q = i.q80;
  piece(i.forcing, s, q);
  // Lower: display, Modbus, a held setting, and the contact seen closed in
  // two passes running, latched by its closing until a raise pulse or the
  // contacts are disabled.
  auto& close = s.add<Or<3>>("CLOSE", q, {i.mod_lower, 0, i.lower_cmd});
  s.constant(close.IN[1], 0);
  s.add<Delay>("DI_LWR_DLY", q, {i.lower_contact, 0.08, 0.08});
  s.add<BAction>("PLS_LW", q, {action_q::kPulse, 0, "DI_LWR_DLY.DELAY", 0, 0, 0});
  s.add<BAction>("CLS_LTCH_D", q,
                 {action_q::kStored, 0, "PLS_LW.B_ACTION", "RSE_PLS.B_ACTION", "RMT_LOCAL.DSBL_DI.NOT", i.close_reset});
  s.add<And<2>>("VLV_LMT_CL", q, {"DI_LWR_DLY.DELAY", "CLS_LTCH_D.B_ACTION"});
  s.add<Or<2>>("CLS_LMTR", q, {"CLOSE.OR", "VLV_LMT_CL.AND"});
  piece(i.lower, s, q);
  // Raise: the same sources, the contact acting at once; in manual stroke
  // only.
  auto& open = s.add<Or<3>>("OPEN", q, {i.raise_cmd, i.mod_raise, 0});
  s.constant(open.IN[2], 0);
  s.add<BAction>("PLS_RW", q, {action_q::kPulse, 0, i.raise_contact, 0, 0, 0});
  s.add<BAction>("OPN_LTCH_D", q,
                 {action_q::kStored, 0, "PLS_RW.B_ACTION", "LWR_PLS.B_ACTION", "RMT_LOCAL.DSBL_DI.NOT", i.open_reset});
  s.add<And<2>>("VLV_LMT_OP", q, {i.raise_contact, "OPN_LTCH_D.B_ACTION"});
  s.add<Or<2>>("OPN_LMTR", q, {"OPEN.OR", "VLV_LMT_OP.AND"});
  s.add<And<2>>("AND_RAISE", q, {"OPN_LMTR.OR", i.manual});
  piece(i.raise, s, q);

  // The entered position: an entry left out of range for the set time is
  // replaced by the last accepted position.
  entry_range::entered(s, q, entered, 0, -1e30, 1e30, {.lo = -1, .hi = 1e38, .accepted = "ENTR_SP_Z.ZMINUS1"});
  s.add<ACompare>("SP_MIN", q, {i.entry_min, value, 0});
  s.add<AndInv<0b10, 2>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE", "SP_MIN.A_EQUAL"});
  s.add<ACompare>("SP_MAX", q, {value, i.entry_max, 0});
  s.add<AndInv<0b10, 2>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE", "SP_MAX.A_EQUAL"});
  s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"});
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"});

  // Go-to: a valid entry accepted by the operator's command; the latch holds
  // until the go-to ends (previous pass).
  s.add<And<2>>("GOTO_CMD", q, {i.tuned_ok, "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "H_SER_Z.ZMINUS1_B"});
  s.add<ASw>(accepted, q, {"H_SER_OK.ONE_SHOT", value, "ENTR_SP_Z.ZMINUS1"});
  i.ramp_piece(s, q);
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R80).IN, accepted + ".A_SW");

  // What ends a go-to, and the time an invalid entry is tolerated.
  q = i.q80_end;
  s.add<Not>("H_SER_OK_NOT", q, {"H_SER_OK.ONE_SHOT"});
  s.add<And<2>>("AT_ENTERED", q, {"H_SER_OK_NOT.NOT", std::string(i.ramp) + ".P_LIM_4"});
  i.go_to_ends(s, q);
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R80).IN, "LIMITED.DELAY");
  s.wire(s.block<ZMinus1B>("H_SER_Z", RateGroup::R80).IN, "H_SER_DIS.OR");

  // The lag of the limiter ramp and its copy into the valve interface sheet.
  q = i.q40;
  const std::string sheet = i.sheet;
  auto& lag = s.add<Lag>("RAMP_LAG", q, {0, sheet + "." + i.ramp + ".RAMP"});
  s.named(lag.DERIV);
  s.tunable(lag.LAG_TAU, 0, 0, 10);
  app.sheet("IFACE_OUT_VLV").add<AName>(i.lagged, q, {sheet + ".RAMP_LAG.LAG"});

  // 160 ms: the entered rate, preset at power-up unless held; the tracking
  // rate of a normal shutdown, a little above the configured rate; the
  // command pulses.
  q = i.q160;
  piece(i.ahead_of_rates, s, q);
  s.add<BSw>(i.hold, q, {i.hold_changes, 0, "RESET.PWR_UP_RST.ONE_SHOT"});
  rates::setting(s, q, "ENTRD_RATE", 5, 0.099, 100, {}, std::string(i.hold) + ".B_SW", i.slow_rate);
  s.add<Add<2>>("FASTER_R", q, {i.slow_rate, 1});
  s.add<Hss<2>>("TRACK_RATE", q, {"ENTRD_RATE.SAMP_TUNE", "FASTER_R.ADD", 200, 5});
  piece(i.after_rates, s, q);
  s.add<BAction>("LWR_PLS", q, {action_q::kPulse, 0, "CLS_LMTR.OR", 0, 0, 0});
  s.add<BAction>("RSE_PLS", q, {action_q::kPulse, 0, "OPN_LMTR.OR", 0, 0, 0});
  piece(i.last, s, q);
}

}  // namespace family_valve_limiter

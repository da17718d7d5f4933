// RMT_SETPT: the remote speed and load setpoint values and their ranges.
// The remote speed setpoint is limited to its range, lagged and passed
// through a deadband. The remote load setpoint (kW) becomes the speed that
// gives that load under droop: rated speed plus its fraction of full load
// times the speed span of full load, never below rated speed and never above
// the speed of full load, limited to the load range, lagged and passed
// through its deadband. The ranges are re-derived at power-up (unless held)
// and held within the governor range and its load equivalents.
#include "application/aux_control/remote_speed_pins.h"
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

using namespace remote_speed_pins;

constexpr const char* MAX_GOV = "IFACE_IN_SPEED.MAX_GOV.A_NAME";
constexpr const char* MIN_GOV = "IFACE_IN_SPEED.MIN_GOV.A_NAME";
constexpr const char* RATED = "IFACE_IN_SPEED.RATED_SPD_USED.A_NAME";
constexpr const char* GEN_SET = "IFACE_IN_SPEED.GEN_SET.B_NAME";
constexpr const char* MIN_LOAD_SPEED = "MOD_SPD_SP.MIN_LOAD.ADD";
constexpr const char* IO_LOCK = "MASTER.IO_LOCK.B_NAME";
constexpr const char* PWR_UP = "RESET.PWR_UP_RST.ONE_SHOT";
constexpr double kBig = 1e38;

// One end of a range: loaded on the rising edge of `load` with the value
// clamped to +-1e38, then held within [lo, hi] (upper first, then lower:
// crossed bounds give the lower one).
void range_end(SheetDecl& s, PassSeq& q, const char* name, const char* item, const char* load, Src value,
               const char* lo, const char* hi) {
  settings::sampled(s, q, name, 0, -kBig, kBig, {.item = item, .write_level = 2},
                    {.lo = lo, .hi = hi, .load = load, .value = std::move(value)});
}

// The load equivalent of a speed: (speed - rated) / span x full load. The
// blocks are named NAME_SPD, NAME_PCT_LD and NAME.
void load_of(SheetDecl& s, PassSeq& q, const std::string& spd, const std::string& pct, const std::string& load,
             const char* speed) {
  s.add<Subtract>(spd, q, {speed, RATED});
  s.add<Divide>(pct, q, {spd + ".SUBTRACT", RPM_RANGE});
  s.add<Multiply<2>>(load, q, {pct + ".DIVIDE", MAX_LOAD});
}

TC_SHEET(RMT_SETPT, "aux_control") {
  // _R160_TASK_55, after the local/remote selection: the minimum-load
  // options, the load range's hold pulse, the governor maximum and the full
  // load as loads.
  PassSeq q{RateGroup::R160, 55, 8300};
  s.add<BName>("USE_MIN_LD", q, {"IFACE_IN_SPEED.USE_RMT_SP_MIN_LD.B_NAME"});
  s.add<And<2>>("EN_MN_LOAD", q, {GEN_SET, "IFACE_IN_SPEED.USE_RMT_SP_MIN_LD.B_NAME"});
  s.add<And<2>>("EN_MN_LOAD_KW", q, {GEN_SET, "IFACE_IN_SPEED.USE_MIN_LD.B_NAME"});
  s.add<BSw>("HOLD_VALS_KW", q, {"IFACE_IN_SPEED.RMT_KW_HOLD.B_NAME", 0, PWR_UP});
  s.add<ASw>("MAX_GOV_HOLD", q, {IO_LOCK, kBig, MAX_GOV});
  load_of(s, q, "MAX_GOV_SPD", "MAX_GOV_PCT_LD", "MAX_GOV_LOAD", MAX_GOV);
  s.add<ASw>("MAX_GOV_LOAD_HOLD", q, {IO_LOCK, kBig, "MAX_GOV_LOAD.MULTIPLY"});
  s.add<Add<2>>("MAX_KW_SPD", q, {RATED, RPM_RANGE});
  load_of(s, q, "MAX_LOAD_SPD", "MAX_LOAD_PCT_LD", "MAX_KW_LOAD", "MAX_KW_SPD.ADD");
  s.add<Subtract>("MIN_GOV_SPD", q, {MIN_GOV, RATED});
  s.add<Divide>("MIN_GOV_PCT_LD", q, {"MIN_GOV_SPD.SUBTRACT", RPM_RANGE});

  // _R160_TASK_96: the rest of the holding bounds, the minimum load in kW and
  // the ranges with their speed equivalents.
  q = {RateGroup::R160, 96, 8100};
  s.add<Multiply<2>>("MIN_GOV_LOAD", q, {"MIN_GOV_PCT_LD.DIVIDE", MAX_LOAD});
  load_of(s, q, "MIN_LOAD_SPD", "MIN_LOAD_PCT_LD", "MIN_LOAD", MIN_LOAD_SPEED);
  s.add<ASw>("MIN_KW_SPD_LIM", q, {"EN_MN_LOAD_KW.AND", "MIN_LOAD.MULTIPLY", "MIN_GOV_LOAD.MULTIPLY"});
  s.add<ASw>("MIN_KW_SPD_LIM_HOLD", q, {IO_LOCK, -kBig, "MIN_KW_SPD_LIM.A_SW"});
  s.add<ASw>("MIN_CAS_SP", q, {"EN_MN_LOAD.AND", MIN_LOAD_SPEED, "CNFG_SETPT.MIN_GOV.A_NAME"});
  s.add<ASw>("MIN_CAS_SP_HOLD", q, {IO_LOCK, -kBig, "MIN_CAS_SP.A_SW"});
  s.add<BSw>("HOLD_VALS", q, {"IFACE_IN_SPEED.HOLD_CHANGES_RMT.B_NAME", 0, PWR_UP});
  s.add<AMin<2>>("MAX_REMOTE", q, {MAX_GOV, "AI_MUX.RMT_SPD_MAX.A_NAME"});
  s.add<AMax<2>>("MIN_REMOTE", q, {"CNFG_SETPT.MIN_GOV.A_NAME", "AI_MUX.RMT_SPD_MIN.A_NAME"});
  range_end(s, q, "MAX_SPD", "QT_RMT_SP_MAX", "HOLD_VALS.B_SW", "MAX_REMOTE.A_MIN",
            "MIN_CAS_SP_HOLD.A_SW", "MAX_GOV_HOLD.A_SW");
  range_end(s, q, "MIN_SPD", "QT_RMT_SP_MIN", "HOLD_VALS.B_SW", "MIN_REMOTE.A_MAX",
            "MIN_CAS_SP_HOLD.A_SW", "MAX_GOV_HOLD.A_SW");
  range_end(s, q, "MAX_RMT_KW", "QT_MAX_RMT_KW", "HOLD_VALS_KW.B_SW", "MAX_KW_LOAD.MULTIPLY",
            "MIN_KW_SPD_LIM_HOLD.A_SW", "MAX_GOV_LOAD_HOLD.A_SW");
  range_end(s, q, "MIN_RMT_KW", "QT_MIN_RMT_KW", "HOLD_VALS_KW.B_SW", 0,
            "MIN_KW_SPD_LIM_HOLD.A_SW", "MAX_GOV_LOAD_HOLD.A_SW");
  for (const char* end : {"MAX", "MIN"}) {
    const std::string e = end;
    s.add<Divide>(e + "_KW_PCT", q, {e + "_RMT_KW.SAMP_TUNE", MAX_LOAD});
    s.add<Multiply<2>>(e + "_KW_SPAN", q, {e + "_KW_PCT.DIVIDE", RPM_RANGE});
    s.add<Add<2>>(e + "_KW_RPM", q, {e + "_KW_SPAN.MULTIPLY", RATED});
  }

  // _R80_TASK_8, first: the remote speed value and the remote load value as
  // a speed.
  q = {RateGroup::R80, 8, 8000};
  s.add<ALimiter>("A_LIMITER", q, {"AI_MUX.RMT_SPD_SP.A_NAME", "MIN_SPD.SAMP_TUNE", "MAX_SPD.SAMP_TUNE"});
  auto& spd = s.add<EnabledGroup>("USE_RMT_SPD_SP:LAG", q, {USE_SPD});
  s.add<Lag2>("LAG", spd.members, {"IFACE_IN_SPEED.RMT_SPD_LAGTAU.A_NAME", "A_LIMITER.A_LIMITER"});
  s.add<ADeadband>("RMT_DEAD", spd.members,
                   {"LAG.LAG_2", "IFACE_IN_SPEED.RMT_SPD_DB.A_NAME", prev("RMT_SETPT.RMT_DEAD.A_DEADBAND")});
  s.add<Divide>("KW_PCT", q, {"IFACE_IN_SPEED.RMT_KW_EU.A_NAME", MAX_LOAD});
  s.add<AMin<2>>("A_MIN", q, {"KW_PCT.DIVIDE", 1});
  s.add<Multiply<2>>("KW_TO_RPM", q, {"A_MIN.A_MIN", RPM_RANGE});
  s.add<AMax<2>>("A_MAX", q, {"KW_TO_RPM.MULTIPLY", 0});
  s.add<Add<2>>("KW_SPD", q, {"A_MAX.A_MAX", RATED});
  s.add<ALimiter>("RMT_KW_SP", q, {"KW_SPD.ADD", "MIN_KW_RPM.ADD", "MAX_KW_RPM.ADD"});
  auto& kw = s.add<EnabledGroup>("USE_RMT_KW_SP:LAG_KW", q, {USE_KW});
  s.add<Lag2>("LAG_KW", kw.members, {"IFACE_IN_SPEED.RMT_KW_LAG.A_NAME", "RMT_KW_SP.A_LIMITER"});
  s.add<ADeadband>("RMT_KW_DB", q,
                   {"LAG_KW.LAG_2", "IFACE_IN_SPEED.RMT_KW_DB.A_NAME", prev("RMT_SETPT.RMT_KW_DB.A_DEADBAND")});

  // _R160_TASK_80, right before the entered load setpoint: the speed span of
  // full load under the present droop (droop % x 0.01 x rated speed used).
  q = {RateGroup::R160, 80, 600};
  s.add<Multiply<3>>("RPM_RANGE", q, {"DROOP_SEL.DROOP_SETPOINT.RAMP", 0.01, "DROOP.RATED_USED.MULTIPLY"});
}

}  // namespace

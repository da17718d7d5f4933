// Sheet CNFG_CHECK_HC: the settings of hot, warm and cold starts: the hot
// rates to idle 2, idle 3 and rated not below the cold ones and the warm not
// above the hot (equal rates are allowed; warm is not compared with cold), the
// hot-start hours not above the cold-start hours, and the hot reset level
// strictly inside the governor range. Each result is a condition of the
// configuration-error list; the tunables IN_4 (IN_5) switch a check off.
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

// The rate checks of one ramp: the hot rate strictly below the cold rate, or
// (with warm starts) the warm rate strictly above the hot rate, while the
// sequence uses the ramp.
struct RateCheck {
  const char* rate;     // CNFG_START.RATE_<rate>_COLD / _WARM / _HOT
  const char* hot;      // compare cold >= hot
  const char* hot_chk;  // its AND
  const char* warm;     // compare warm >= hot
  const char* warm_not_eq;
  const char* warm_chk;  // its AND
  const char* result;
  const char* used;  // the sequence uses the ramp
};

void rate_check(SheetDecl& s, PassSeq& q, const RateCheck& r) {
  const std::string rate = std::string("CNFG_START.RATE_") + r.rate;
  strictly_greater(s, q, r.hot, rate + "_COLD.A_NAME", rate + "_HOT.A_NAME");
  auto& hot = s.add<And<4>>(r.hot_chk, q, {std::string(r.hot) + ".A_COMPARE", std::string(r.hot) + "_NOT_EQ.NOT", r.used});
  s.tunable(hot.IN[3], true);
  strictly_greater(s, q, r.warm, rate + "_WARM.A_NAME", rate + "_HOT.A_NAME", r.warm_not_eq);
  auto& warm = s.add<And<5>>(r.warm_chk, q,
                             {std::string(r.warm) + ".A_COMPARE", std::string(r.warm_not_eq) + ".NOT", r.used});
  s.tunable(warm.IN[3], true);
  s.wire(warm.IN[4], "CNFG_START.USE_WARM.B_NAME");
  s.add<Or<2>>(r.result, q, {std::string(r.hot_chk) + ".AND", std::string(r.warm_chk) + ".AND"});
}

TC_SHEET(CNFG_CHECK_HC, "config_checks") {
  // _R160_TASK_53.
  PassSeq q{RateGroup::R160, 53, 1000};
  // A sequence with hot and cold starts.
  s.add<Or<2>>("OTHR_STRT", q, {kAutoSeqx, "TURB_TIME.IR_HOTCOLD.AND"});

  rate_check(s, q, {"IDLE2", "IDLE2_RATE", "IDLE2_RATE_CHK", "IDLE2_RATE_W", "IDLE2_RATE_W_NOT_EQ", "IDLE2_RATE_W_CHK",
                    "IDLE2_RATE_CHK_OR", kIdle2Aseq});
  rate_check(s, q, {"IDLE3", "IDLE3_RATE", "IDLE3_RATE_CHK", "IDLE3_RATE_W", "IDLE3_RATE_W_NOT_EQ", "IDLE3_RATE_W_CHK",
                    "IDLE3_RATE_CHK_OR", kIdle23});
  rate_check(s, q, {"RATED", "RATED_RATE", "RATED_RATE_CHK", "RATE_WD_RATE_W", "RATED_RATE_W_NOT_EQ",
                    "RATE_WD_RATE_W_CHK", "RATED_RATE_CHK_OR", kAutoSeqx});

  // Hours: the hot-start limit strictly above the cold-start limit, where the
  // start temperature is taken from the time since the trip.
  s.add<Not>("TURB_TEMP_NOT_USED", q, {"CNFG_START.USE_TURB_TEMP.B_NAME"});
  strictly_greater(s, q, "HOURS", "CNFG_START.HOT_START_HOURS.A_NAME", "CNFG_START.COLD_START_HOURS.A_NAME");
  auto& hours = s.add<And<5>>("HOURS_CHK", q, {"HOURS.A_COMPARE", "HOURS_NOT_EQ.NOT", "TURB_TEMP_NOT_USED.NOT"});
  s.tunable(hours.IN[3], true);
  s.wire(hours.IN[4], kOthrStrt);

  // Hot reset level outside the governor range (at either limit it is no error).
  constexpr const char* kHotRst = "CNFG_START.HOT_RST_LEVEL.A_NAME";
  s.add<ACompare>("RST_TIMER_MIN", q, {kMinGov, kHotRst});
  s.add<Not>("RST_TIMER_MIN_NOT_EQ", q, {"RST_TIMER_MIN.A_EQUAL"});
  s.add<ACompare>("RST_TIMER_MAX", q, {kHotRst, kMaxGov});
  s.add<Not>("RST_TIMER_MAX_NOT_EQ", q, {"RST_TIMER_MAX.A_EQUAL"});
  s.add<Or<2>>("RST_TIMER_ER", q, {"RST_TIMER_MIN.A_COMPARE", "RST_TIMER_MAX.A_COMPARE"});
  auto& rst = s.add<And<6>>("RST_TIMER_ERR", q,
                            {"RST_TIMER_ER.OR", "RST_TIMER_MIN_NOT_EQ.NOT", "RST_TIMER_MAX_NOT_EQ.NOT", "OTHR_STRT.OR"});
  s.tunable(rst.IN[4], true);
  s.wire(rst.IN[5], "TURB_TEMP_NOT_USED.NOT");
}

}  // namespace

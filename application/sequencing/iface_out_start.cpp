// Sheet IFACE_OUT_START: the start sheets' values in forms the display shows.
// Remaining times in seconds become time values and, for the hot and cold
// times, calendar fields read as days, hours, minutes and seconds (a time
// value of seconds since 1970 shows day = whole days + 1, so the whole days
// left are day - 1, for up to 30 days).
#include <string>

#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/convert.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

// A remaining time in seconds, its time value and the displayed copy.
void timer(SheetDecl& s, PassSeq& q, const std::string& remaining, const std::string& source, const std::string& tmr) {
  s.add<AName>(remaining, q, {source});
  s.add<AToT>(tmr, q, {remaining + ".A_NAME"});
  s.add<TName>(tmr + "_DISP", q, {tmr + ".A_TO_T"});
}

// Calendar fields of a time value and the whole days left.
void days(SheetDecl& s, PassSeq& q, const std::string& fields, const std::string& tmr, const std::string& to_int,
          const std::string& less_1, const std::string& days_rem) {
  s.add<TimeFields>(fields, q, {tmr + ".A_TO_T"});
  s.add<AToInt>(to_int, q, {fields + ".DAY"});
  s.add<ISubtract>(less_1, q, {to_int + ".OUT_1", 1});
  s.add<IName>(days_rem, q, {less_1 + ".I_SUBTRACT"});
}

TC_SHEET(IFACE_OUT_START, "sequencing") {
  // _R160_TASK_98, at its end.
  PassSeq q{RateGroup::R160, 98, 5000};
  timer(s, q, "COLD_TIME_REMAINING", "TURB_TIME.COLD_SEC_REM.SUBTRACT", "RST_COLD");
  timer(s, q, "HOT_TIME_REMAINING", "TURB_TIME.HOT_SEC_REM.A_SW", "RST_HOT");
  s.add<AName>("RESET_TIME_REMAINING", q, {"TURB_TIME.HOT_RST_REM.MULTIPLY"});
  s.add<Multiply<2>>("RST_TO_SEC", q, {"RESET_TIME_REMAINING.A_NAME", 60});
  s.add<AToT>("RST_TMR", q, {"RST_TO_SEC.MULTIPLY"});
  s.add<TName>("RST_TMR_DISP", q, {"RST_TMR.A_TO_T"});
  s.add<AToT>("IDLE_TIME_TMR", q, {"IDLE_TIME_REM.A_NAME"});
  days(s, q, "COLD_DAY", "RST_COLD", "A_TO_INT", "COLD_LESS_1_DAY", "COLD_DAYS_REM");
  days(s, q, "HOT_DAY", "RST_HOT", "HOT_A_TO_INT", "HOT_LESS_1_DAY", "HOT_DAYS_REM");
  s.add<BName>("HOT_START_SEL", q, {"TURB_TIME.SEL_HOT.LATCH_R"});
  settings::real(s, q, "AT_IDL_DISP_MRGN", 5.0, 0, 50);
}

}  // namespace

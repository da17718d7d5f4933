// Sheet CNFG_CHECK_SPEED: the configured speeds against each other and
// against the failed-speed levels of the speed probes: minimum governor and
// idle 1 above the failed-speed levels, the idle setpoints below the minimum
// governor and rising, the governor range, the rated speeds inside it, and
// the maximum governor and overspeed trip below the overspeed test limit.
// Each result is a condition of the configuration-error list; the tunables
// IN_3 of IDLE_MN_SPD_ERROR, IDL_ERROR and MIN_MAX_ERR switch a check off.
#include "application/config/speed_checks.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

constexpr const char* kLow1 = "CNFG_SPEED.SPD1_LOW_SP.A_NAME";
constexpr const char* kLow2 = "CNFG_SPEED.SPD2_LOW_SP.A_NAME";
constexpr const char* kOstLimit = "CNFG_SETPT.OST_LIMIT.A_NAME";
constexpr const char* kRated = "CNFG_SETPT.RATED.A_NAME";

// A check that a tunable boolean IN_k (default 1) can switch off.
template <int N> void switchable(SheetDecl& s, PassSeq& q, const char* name, std::initializer_list<Src> sources) {
  auto& a = s.add<And<N>>(name, q, sources);
  s.tunable(a.IN[N - 1], true);
}

// `a` strictly above `b`: the compare CMP, CMP_NOT_EQ and their AND; with a
// switch `sw`, counted only while `when` is 1.
void rated_check(SheetDecl& s, PassSeq& q, const std::string& cmp, const std::string& a, const std::string& b,
                 const std::string& and_name, const char* sw, const char* when) {
  strictly_greater(s, q, cmp, a, b);
  s.add<And<2>>(and_name, q, {cmp + ".A_COMPARE", cmp + "_NOT_EQ.NOT"});
  if (sw) s.add<BSw>(sw, q, {when, and_name + ".AND", 0});
}

TC_SHEET(CNFG_CHECK_SPEED, "config_checks") {
  // _R160_TASK_51, after SPDC's rated speed in use.
  PassSeq q{RateGroup::R160, 51, 1000};

  // Minimum governor and idle 1 above the failed-speed levels (probe 2 only
  // where it is used).
  s.add<ACompare>("MIN_SPD1_ER", q, {kLow1, kMinGov});
  s.add<ACompare>("MIN_SPD2_ER", q, {kLow2, kMinGov});
  s.add<And<2>>("MIN_SPD2_ER_AND", q, {"MIN_SPD2_ER.A_COMPARE", kUseMpu2});
  s.add<Or<2>>("MIN_SPD_ER_OR", q, {"MIN_SPD1_ER.A_COMPARE", "MIN_SPD2_ER_AND.AND"});
  s.add<ACompare>("IDLE_MIN_SPD1_ER", q, {kLow1, kIdle1});
  s.add<ACompare>("IDLE_MIN_SPD2_ER", q, {kLow2, kIdle1});
  s.add<And<2>>("IDLE_MIN_SPD2_ER_AND", q, {"IDLE_MIN_SPD2_ER.A_COMPARE", kUseMpu2});
  s.add<Or<2>>("IDLE_MIN_SPD_ER_OR", q, {"IDLE_MIN_SPD1_ER.A_COMPARE", "IDLE_MIN_SPD2_ER_AND.AND"});
  switchable<3>(s, q, "IDLE_MN_SPD_ERROR", {"IDLE_MIN_SPD_ER_OR.OR", kOthrStrt});
  s.add<Or<2>>("MIN_SPD_ERROR_OR", q, {"MIN_SPD_ER_OR.OR", "IDLE_MN_SPD_ERROR.AND"});

  // Idle setpoints below the minimum governor and rising.
  s.add<ACompare>("IDLE_ER", q, {kIdle1, kMinGov});
  switchable<3>(s, q, "IDL_ERROR", {"IDLE_ER.A_COMPARE", kOthrStrt});
  s.add<ACompare>("IDLE_2_ER", q, {kIdle2, kMinGov});
  s.add<And<3>>("IDL_2_ERR", q, {"IDLE_2_ER.A_COMPARE", kAutoSeqx, kIdle2Aseq});
  s.add<ACompare>("IDLE_3_ER", q, {kIdle3, kMinGov});
  s.add<And<3>>("IDL_3_ERR", q, {"IDLE_3_ER.A_COMPARE", kAutoSeqx, kIdle23});
  s.add<ACompare>("IDLE_2_ER2", q, {kIdle1, kIdle2});
  s.add<And<3>>("IDL_2_ERR2", q, {"IDLE_2_ER2.A_COMPARE", kAutoSeqx, kIdle2Aseq});
  s.add<ACompare>("IDLE_3_ER2", q, {kIdle2, kIdle3});
  s.add<And<3>>("IDL_3_ERR2", q, {"IDLE_3_ER2.A_COMPARE", kAutoSeqx, kIdle23});

  // Governor range: the maximum at or below the minimum.
  s.add<ACompare>("MIN_MAX_ER", q, {kMinGov, kMaxGov});
  switchable<3>(s, q, "MIN_MAX_ERR", {"MIN_MAX_ER.A_COMPARE", 1});

  // Rated speeds strictly inside the governor range: the rated speed of the
  // idle/rated sequence (as selected in SPDC), of the automatic sequence, and
  // the generator's rated speed.
  constexpr const char* kRatedSeld = "SPDC.RATED_SELD.A_SW";
  constexpr const char* kAutoRated = "CNFG_START.AUTO_RATED_SP.A_NAME";
  constexpr const char* kIdleRtd = "CNFG_CHECK.IDLE_RTD.B_NAME";
  rated_check(s, q, "IDL_RTD_MN", kMinGov, kRatedSeld, "IDL_RTD_MN_AND", "IR_MINERR", kIdleRtd);
  rated_check(s, q, "AS_RTD_MN", kMinGov, kAutoRated, "AS_RTD_MN_AND", "AS_MINERR", kAutoSeqx);
  rated_check(s, q, "GEN_RTD_MN", kMinGov, kRated, "GEN_RTD_MN_AND", nullptr, nullptr);
  s.add<Or<3>>("RTD_MIN_ER", q, {"IR_MINERR.B_SW", "AS_MINERR.B_SW", "GEN_RTD_MN_AND.AND"});
  rated_check(s, q, "IDL_RTD_MX", kRatedSeld, kMaxGov, "IDL_RTD_MX_AND", "IR_MAXERR", kIdleRtd);
  rated_check(s, q, "AS_RTD_MX", kAutoRated, kMaxGov, "AS_RTD_MX_AND", "AS_MAXERR", kAutoSeqx);
  rated_check(s, q, "GEN_RTD_MX", kRated, kMaxGov, "GEN_RTD_MX_AND", nullptr, nullptr);
  s.add<Or<3>>("RTD_MAX_ER", q, {"IR_MAXERR.B_SW", "AS_MAXERR.B_SW", "GEN_RTD_MX_AND.AND"});

  // Overspeed: the maximum governor and the trip below the test limit.
  s.add<ACompare>("MAX_GOV_OS_ER", q, {kMaxGov, kOstLimit});
  s.add<ACompare>("OS_OSTSP_ER", q, {"CNFG_SETPT.OSPD_TRIP.A_NAME", kOstLimit});
}

}  // namespace

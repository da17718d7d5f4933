// What the speed and start checks share: the names of the configured speeds
// they compare, and the two families of critical-band checks (an idle setpoint
// inside an enabled band; one comparison per band ANDed with the band's flag).
//
// Placement in the 160 ms pass (after the feature flags of _R160_TASK_30/31):
//   _R160_TASK_31  start-sequence flags of CNFG_START and CNFG_CHECK, CONF_VAL_2
//   _R160_TASK_48  idle setpoints in a critical band (CRIT_CHECK_IDLE1..3)
//   _R160_TASK_49  probe-2 use of CNFG_SPEED, the probe range checks of MPU
//   _R160_TASK_50  band limits against idle, minimum governor and each other
//                  (CONF_CHK_3..5)
//   _R160_TASK_51  governor, idle, rated and overspeed checks (CNFG_CHECK_SPEED),
//                  after the rated speed in use of SPDC
//   _R160_TASK_53  rates and hours of hot/warm/cold starts (CNFG_CHECK_HC)
//   _R160_TASK_54  temperature inputs a start mode needs (CNFG_CHECK_TEMP)
#pragma once
#include <initializer_list>
#include <string>

#include "blocks/compare.h"
#include "blocks/logic.h"
#include "executive/declare.h"

namespace speed_cfg {

// Configured speeds and flags, by name.
inline constexpr const char* kMinGov = "CNFG_SETPT.MIN_GOV.A_NAME";
inline constexpr const char* kMaxGov = "CNFG_SETPT.MAX_GOV.A_NAME";
inline constexpr const char* kIdle1 = "CNFG_START.IDLE_1_SP.A_NAME";
inline constexpr const char* kIdle2 = "CNFG_START.IDLE_2_SP.A_NAME";
inline constexpr const char* kIdle3 = "CNFG_START.IDLE_3_SP.A_NAME";
inline constexpr const char* kOthrStrt = "CNFG_CHECK.OTHR_STRT.OR";
inline constexpr const char* kAutoSeqx = "CNFG_CHECK.AUTO_SEQX.AND";
inline constexpr const char* kIdle2Aseq = "CNFG_START.IDLE_2_ASEQ.AND";
inline constexpr const char* kIdle23 = "CNFG_START.IDLE_2_3.AND";
inline constexpr const char* kUseMpu2 = "CNFG_CHECK.USE_MPU2.B_NAME";

// Limits of critical band b (1 ... 3) and its flag (a band counts only with
// the bands below it).
inline std::string band_max(int b) { return "CNFG_SETPT.CRIT_SPD_" + std::to_string(b) + "_MAX.A_NAME"; }
inline std::string band_min(int b) { return "CNFG_SETPT.CRIT_SPD_" + std::to_string(b) + "_MIN.A_NAME"; }
inline std::string band_flag(int b) {
  return b == 1 ? "CNFG_CHECK.CRIT_BAND1.B_NAME" : "CNFG_CHECK.CRIT_BAND" + std::to_string(b) + ".AND";
}

// An idle setpoint inside an enabled critical band (both limits belong to the
// band): CRIT_BAND.OR, from HIGH_LIM_b, LOW_LIM_b and CRIT_BANDb per band.
inline void idle_in_band(SheetDecl& s, PassSeq& q, const char* idle) {
  for (int b = 1; b <= 3; ++b) {
    const std::string d = std::to_string(b);
    s.add<ACompare>("HIGH_LIM_" + d, q, {band_max(b), idle});
    s.add<ACompare>("LOW_LIM_" + d, q, {idle, band_min(b)});
    s.add<And<3>>("CRIT_BAND" + d, q, {"HIGH_LIM_" + d + ".A_COMPARE", band_flag(b), "LOW_LIM_" + d + ".A_COMPARE"});
  }
  s.add<Or<3>>("CRIT_BAND", q, {"CRIT_BAND1.AND", "CRIT_BAND2.AND", "CRIT_BAND3.AND"});
}

// Sheet CRIT_CHECK_IDLEn: idle setpoint n (`idle`) inside an enabled critical
// band while `used` (the sequences that use it) holds: IDLEn_IN_CRIT.
inline void declare_idle_check(AppDecl& app, int n, const char* idle, std::initializer_list<Src> used) {
  const std::string k = std::to_string(n);
  SheetDecl& s = app.sheet("CRIT_CHECK_IDLE" + k);
  PassSeq q{RateGroup::R160, 48, 900 + 100 * n};
  idle_in_band(s, q, idle);
  if (used.size() == 1)
    s.add<And<2>>("IDLE" + k + "_IN_CRIT", q, {*used.begin(), "CRIT_BAND.OR"});
  else
    s.add<And<3>>("IDLE" + k + "_IN_CRIT", q, {used.begin()[0], used.begin()[1], "CRIT_BAND.OR"});
}

// One comparison per band (BNDb_CHK: `a` >= `b`), counted with an idle
// sequence and the band's flag (USE_BNDb), ORed into `result`.
template <class A, class B>
void band_check(SheetDecl& s, PassSeq& q, const char* result, A a, B b) {
  for (int n = 1; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    s.add<ACompare>("BND" + d + "_CHK", q, {a(n), b(n)});
    s.add<And<3>>("USE_BND" + d, q, {"BND" + d + "_CHK.A_COMPARE", kOthrStrt, band_flag(n)});
  }
  s.add<Or<3>>(result, q, {"USE_BND1.AND", "USE_BND2.AND", "USE_BND3.AND"});
}

// A strict comparison `a` > `b`: NAME.A_COMPARE (a >= b) and the negation of
// its equality (NAME_NOT_EQ.NOT unless named otherwise); the caller ANDs both in.
inline void strictly_greater(SheetDecl& s, PassSeq& q, const std::string& name, const std::string& a,
                             const std::string& b, std::string ne_name = {}) {
  s.add<ACompare>(name, q, {a, b});
  s.add<Not>(ne_name.empty() ? name + "_NOT_EQ" : ne_name, q, {name + ".A_EQUAL"});
}

}  // namespace speed_cfg

// Sheet CNFG_CHECK_CASC: checks of the cascade controller's configuration: its
// input selection (1 its analog process input, 2 the generator load, 3 the
// inlet pressure, 4 the exhaust pressure) against the analog inputs and the
// other controllers, and its speed-setpoint limits against the governor range.
#include <string>

#include "application/config/config_lists.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

constexpr const char* kUseCasc = "CNFG_CASC.USE_CASC.B_NAME";
constexpr const char* kCascAi = "AI_MUX.CASC_USED.B_NAME";

// A strict "IN_1 >= IN_2" limit check, switchable by the boolean tunable IN_4
// of its AND (default on): equal values are no error.
void limit_check(SheetDecl& s, PassSeq& q, const std::string& cmp, const std::string& err, const char* in_1,
                 const char* in_2) {
  s.add<ACompare>(cmp, q, {in_1, in_2});
  s.add<Not>(cmp + "_NOT_EQ", q, {cmp + ".A_EQUAL"});
  auto& e = s.add<And<4>>(err, q, {cmp + ".A_COMPARE", cmp + "_NOT_EQ.NOT", kUseCasc});
  s.tunable(e.IN[3], true);
}

TC_SHEET(CNFG_CHECK_CASC, "config_checks") {
  // _R160_TASK_30, before the feature flags that read them: the input
  // selection while the cascade controller is used.
  PassSeq q{RateGroup::R160, 30, 3120};
  cfg::input_selection(s, q, "CNFG_CASC.INPUT.I_NAME", kUseCasc,
                       {{"CASC_IN_SEL", "CASC_IN_USED", 1},
                        {"CASC_KW_SEL", "CASC_KW", 2},
                        {"CASC_LOAD_SEL", "CASC_LOAD", 2},
                        {"CASC_INL_PRES_SEL", "CASC_INL_PRES", 3},
                        {"CASC_EXH_PRES_SEL", "CASC_EXH_PRES", 4}});

  // _R160_TASK_53: the checks.
  q = {RateGroup::R160, 53, 3000};
  s.add<Not>("NO_CASC_AI", q, {kCascAi});
  s.add<And<2>>("CASC_NO_AI", q, {"CASC_IN_USED.AND", "NO_CASC_AI.NOT"});
  s.add<And<2>>("KW_CASC_ERR", q, {kCascAi, "CASC_KW.AND"});
  s.add<And<2>>("INL_PRES_CASC_ERR", q, {kCascAi, "CASC_INL_PRES.AND"});
  s.add<And<2>>("EXH_PRES_CASC_ERR", q, {kCascAi, "CASC_EXH_PRES.AND"});
  s.add<Not>("NO_EXH_AI", q, {"AI_MUX.EXH_PRESS_USED.B_NAME"});
  s.add<And<2>>("CASC_EXH_PRES_NO_AI", q, {"CASC_EXH_PRES.AND", "NO_EXH_AI.NOT"});
  // The cascade's speed setpoint range: its minimum below the minimum governor
  // speed, its minimum above its maximum, its maximum above the maximum
  // governor speed.
  limit_check(s, q, "SPD_MIN_LIM", "SPD_MIN_ER", "CNFG_SETPT.MIN_GOV.A_NAME", "CNFG_CASC.SPD_SP_MIN.A_NAME");
  limit_check(s, q, "SPD_LIM", "SPD_LIM_ER", "CNFG_CASC.SPD_SP_MIN.A_NAME", "CNFG_CASC.SPD_SP_MAX.A_NAME");
  limit_check(s, q, "SPD_MAX_LIM", "SPD_MAX_ER", "CNFG_CASC.SPD_SP_MAX.A_NAME", "CNFG_SETPT.MAX_GOV.A_NAME");
  s.add<Or<3>>("SPD_LIM_ERR", q, {"SPD_MIN_ER.AND", "SPD_LIM_ER.AND", "SPD_MAX_ER.AND"});
  s.add<And<2>>("LOAD_CASC_ERR", q, {"CNFG_CHECK.NOT_GEN_SET.NOT", "CASC_LOAD.AND"});
}

}  // namespace

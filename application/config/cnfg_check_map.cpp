// Sheet CNFG_CHECK_MAP: whether the steam-map coefficients have the signs the
// ratio limiter needs: those of the standard mode (K1, K2, K4, K5 in use) and,
// from the custom function map_check (instance MODE_D_CALCS), the coefficients
// D1 to D6 each alternate mode 1 ... 5 would apply. A mode counts only where
// its controllers are in use and alternate modes are enabled. An alternate-mode
// error found in configuration mode is configuration error 59; one that arises
// in operation is only the online alarm. The mode's map-OK flags let the
// ratio-mode request offer the mode.
//
// A coefficient that is not a number (0/0 from map_check) leaves its compare
// as it was; an infinite one compares by its sign.
//
// Placement: _R160_TASK_46 map_check (after the coefficients in use of K_VALS
// in _R160_TASK_45), modes 1 and 2 and the first three compares of mode 3;
// _R160_TASK_47 the rest of the modes and the summary; _R160_TASK_65 the
// standard mode; _R160_TASK_66 the map-OK flags and the online alarm.
#include <string>

#include "application/config/config_lists.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

constexpr const char* kAltModes = "IFACE_IN_RATIO.USE_ALT_MODES.B_NAME";
constexpr const char* kExtDmd = "CNFG_EXT_DMD.USE_EXT_DMD.B_NAME";

// The sign test of coefficient Dd of mode m that counts as an error.
enum class Term { NotZero, AtMostZero, AtLeastZero, BelowZero };

std::string coefficient(int m, int d) { return "CNFG_CHECK_MAP.MODE_D_CALCS.MODE" + std::to_string(m) + "_D" + std::to_string(d); }

// MODEm_Dd compares the coefficient with 0; a not-zero term is the negation of
// its A_EQUAL, a below-zero term the negation of D >= 0. Answers the pin that
// is 1 for an error.
std::string term(SheetDecl& s, PassSeq& q, int m, int d, Term t, const char* not_name = nullptr) {
  const std::string c = "MODE" + std::to_string(m) + "_D" + std::to_string(d);
  const std::string v = coefficient(m, d);
  switch (t) {
    case Term::AtMostZero:
      s.add<ACompare>(c, q, {0, v});
      return c + ".A_COMPARE";
    case Term::AtLeastZero:
      s.add<ACompare>(c, q, {v, 0});
      return c + ".A_COMPARE";
    case Term::NotZero:
      s.add<ACompare>(c, q, {v, 0});
      s.add<Not>(not_name, q, {c + ".A_EQUAL"});
      return std::string(not_name) + ".NOT";
    case Term::BelowZero:
      s.add<ACompare>(c, q, {v, 0});
      s.add<Not>(not_name, q, {c + ".A_COMPARE"});
      return std::string(not_name) + ".NOT";
  }
  return {};
}

template <int N> void mode_result(SheetDecl& s, PassSeq& q, int m, std::initializer_list<Src> conditions) {
  const std::string k = std::to_string(m);
  auto& a = s.add<And<N>>("MODE" + k + "_ERROR_AND", q, {"MODE" + k + "_ERROR.OR"});
  int n = 1;
  for (const Src& c : conditions) s.wire(a.IN[static_cast<std::size_t>(n++)], c);
}

TC_SHEET(CNFG_CHECK_MAP, "config_checks") {
  // _R160_TASK_46: the alternate modes' coefficients from the coefficients in
  // use (K6 as its tunable, the same value as K6_SEL). The outputs are named
  // MODEm_Dd by mode and coefficient.
  PassSeq q{RateGroup::R160, 46, 1000};
  SheetDecl& calcs = s.instance("MODE_D_CALCS");
  auto& fn = declare_custom_fn<6, 0, 0, 30, 1, 1>(calcs);
  for (int k = 1; k <= 5; ++k)
    calcs.wire(fn.A_IN[static_cast<std::size_t>(k - 1)], "IFACE_OUT_RATIO.K" + std::to_string(k) + "_SEL.A_NAME");
  calcs.wire(fn.A_IN[5], "K_VALS.K6_ADJ.TUNE");
  for (int m = 1; m <= 5; ++m)
    for (int d = 1; d <= 6; ++d)
      calcs.alias("MODE" + std::to_string(m) + "_D" + std::to_string(d), fn.A_OUT[static_cast<std::size_t>(6 * (m - 1) + d - 1)]);
  calcs.alias("_ERROR", fn.I_OUT[0]);
  calcs.run(fn, 46, q.next());

  // Controllers in use.
  s.add<And<2>>("INL_USED", q, {"CNFG_INLET.USE_INL.B_NAME", "AI_MUX.INLET_PRESS_USED.B_NAME"});
  s.add<And<2>>("EXH_USED", q, {"CNFG_EXHAUST.USE_EXH.B_NAME", "AI_MUX.EXH_PRESS_USED.B_NAME"});

  // Mode 1 (inlet pressure).
  const std::string m1[] = {term(s, q, 1, 1, Term::NotZero, "MODE1_D1_NOT_0"), term(s, q, 1, 2, Term::AtMostZero),
                            term(s, q, 1, 4, Term::AtMostZero), term(s, q, 1, 5, Term::AtLeastZero)};
  s.add<Or<4>>("MODE1_ERROR", q, {m1[0], m1[1], m1[2], m1[3]});
  mode_result<3>(s, q, 1, {"INL_USED.AND", kAltModes});
  // Mode 2 (inlet pressure with the extraction demand).
  const std::string m2[] = {term(s, q, 2, 1, Term::AtMostZero), term(s, q, 2, 2, Term::NotZero, "MODE2_D2_NOT_0"),
                            term(s, q, 2, 4, Term::AtMostZero), term(s, q, 2, 5, Term::AtLeastZero)};
  s.add<Or<4>>("MODE2_ERROR", q, {m2[0], m2[1], m2[2], m2[3]});
  mode_result<4>(s, q, 2, {"INL_USED.AND", kExtDmd, kAltModes});
  // Mode 3 (exhaust pressure), its first three compares.
  const std::string m3_1 = term(s, q, 3, 1, Term::AtMostZero);
  const std::string m3_2 = term(s, q, 3, 2, Term::AtLeastZero);
  const std::string m3_4 = term(s, q, 3, 4, Term::BelowZero, "MODE3_D4_NOT");

  // _R160_TASK_47: the rest of mode 3, modes 4 and 5, the summary and the
  // configuration error, taken in configuration mode only.
  q = {RateGroup::R160, 47, 1000};
  const std::string m3_5 = term(s, q, 3, 5, Term::AtMostZero);
  s.add<Or<4>>("MODE3_ERROR", q, {m3_1, m3_2, m3_4, m3_5});
  mode_result<3>(s, q, 3, {"EXH_USED.AND", kAltModes});
  // Mode 4 (exhaust pressure with the extraction demand).
  const std::string m4[] = {term(s, q, 4, 1, Term::AtMostZero), term(s, q, 4, 2, Term::AtMostZero),
                            term(s, q, 4, 4, Term::AtMostZero), term(s, q, 4, 5, Term::NotZero, "MODE4_D5_NOT0")};
  s.add<Or<4>>("MODE4_ERROR", q, {m4[0], m4[1], m4[2], m4[3]});
  mode_result<4>(s, q, 4, {kExtDmd, "EXH_USED.AND", kAltModes});
  // Mode 5 (inlet and exhaust pressure).
  const std::string m5[] = {term(s, q, 5, 1, Term::AtMostZero), term(s, q, 5, 2, Term::NotZero, "MODE5_D2_NOT_0"),
                            term(s, q, 5, 4, Term::NotZero, "MODE5_D4_NOT_0"), term(s, q, 5, 5, Term::AtMostZero)};
  s.add<Or<4>>("MODE5_ERROR", q, {m5[0], m5[1], m5[2], m5[3]});
  mode_result<4>(s, q, 5, {"INL_USED.AND", "EXH_USED.AND", kAltModes});
  s.add<Or<5>>("MAP_VLV_ERROR", q,
               {"MODE1_ERROR_AND.AND", "MODE2_ERROR_AND.AND", "MODE3_ERROR_AND.AND", "MODE4_ERROR_AND.AND",
                "MODE5_ERROR_AND.AND"});
  static const cfg::Entry alt_mode_row[] = {{cfg::kComputed}};
  auto& alt = cfg::list<VarType::Bool>(s, "ALT_MODE_ERR", q, alt_mode_row);
  s.wire(alt.IN[0], "MAP_VLV_ERROR.OR");

  // _R160_TASK_65, before the map error of CNFG_CHECK_EXT: the standard mode.
  q = {RateGroup::R160, 65, 1200};
  s.add<ACompare>("MODE0_D1", q, {0, "IFACE_OUT_RATIO.K1_SEL.A_NAME"});
  s.add<ACompare>("MODE0_D2", q, {0, "IFACE_OUT_RATIO.K2_SEL.A_NAME"});
  s.add<ACompare>("MODE0_D4", q, {0, "IFACE_OUT_RATIO.K4_SEL.A_NAME"});
  s.add<ACompare>("MODE0_D5", q, {"IFACE_OUT_RATIO.K5_SEL.A_NAME", 0});
  s.add<Or<4>>("MODE0_ERROR", q,
               {"MODE0_D1.A_COMPARE", "MODE0_D2.A_COMPARE", "MODE0_D4.A_COMPARE", "MODE0_D5.A_COMPARE"});

  // _R160_TASK_66, after the S value of point D: map-OK flags and the online
  // alarm (a map error that arises outside configuration mode).
  q = {RateGroup::R160, 66, 170};
  s.add<Not>("CNFG_MAP_OK", q, {"ALT_MODE_ERR.LIST_1"});
  for (int m = 1; m <= 5; ++m) {
    const std::string k = std::to_string(m);
    s.add<Not>("MODE" + k + "_MAP_OK", q, {"MODE" + k + "_ERROR_AND.AND"});
  }
  s.add<And<2>>("ONLINE_MAP_ERR", q, {"CNFG_MAP_OK.NOT", "MAP_VLV_ERROR.OR"});
}

}  // namespace

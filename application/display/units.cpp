// Sheet UNITS: the engineering-unit texts of the auxiliary, cascade, exhaust,
// extraction and inlet controllers, one integer choice each, and the power
// unit code (3 MW, 4 kW) of the Modbus map.
//
// Placement: _R160_TASK_123, keys 100 ... (the auxiliary and cascade choices);
// _R160_TASK_137, keys 300 ... (after the tutorial: the texts and the code).
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

// Choices 1 ... 12; 13 and any other value give the default text.
constexpr std::array<const char*, 12> kUnits = {"psi",  "kPa", "MW",     "KW",  "degF", "degC",
                                                "t/h",  "k#/hr", "#\"/hr\"", "kg/cm2", "bar", "atm"};
constexpr const char* kNoUnit = "\"\"";

void unit_text(SheetDecl& s, PassSeq& q, const char* name, const char* choice) {
  auto& t = s.add<IToStr<12>>(name, q, {choice});
  t.text = kUnits;
  t.dflt = kNoUnit;
}

void unit_choice(SheetDecl& s, PassSeq& q, const char* name) {
  auto& c = s.add<IName>(name, q);
  s.tunable(c.IN, 13, 1, 13);
}

TC_SHEET(UNITS, "display") {
  PassSeq q{RateGroup::R160, 123, 100};
  unit_choice(s, q, "UNIT_AUX");
  unit_choice(s, q, "UNIT_CASC");

  q = {RateGroup::R160, 137, 300};
  unit_text(s, q, "AUX_UNITS", "UNIT_AUX.I_NAME");
  unit_text(s, q, "CASC_UNITS", "UNIT_CASC.I_NAME");
  unit_choice(s, q, "UNIT_EXH");
  unit_choice(s, q, "UNIT_EXT");
  unit_choice(s, q, "UNIT_INL");
  unit_text(s, q, "EXH_UNITS", "UNIT_EXH.I_NAME");
  unit_text(s, q, "EXT_UNITS", "UNIT_EXT.I_NAME");
  unit_text(s, q, "INL_UNITS", "UNIT_INL.I_NAME");
  s.add<ASw>("KW_UNITS", q, {"GENERAL_MESS.SEL_MW.B_NAME", 3.0, 4.0});
}

}  // namespace

// Sheet TURB_TEMP: how hot the machine is by its measured temperatures. Two
// start temperatures and their difference classify it as hot (3), warm (2)
// or cold (1), hot winning over warm; a configured hot-start contact must also
// be closed. The class picks the cold, warm or hot setting of every start
// delay and rate.
#include <string>

#include "application/sequencing/temperature_checks.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using temperature_checks::in;

// The three checks of one class (HOT or WARM) with their fault and use
// switches (USE_<class>_1, whose use is a saved setting, USE_<class>_2,
// USE_<class>_DIFF).
void classify(SheetDecl& s, PassSeq& q, const std::string& C, const std::string& sp1, const std::string& sp2,
              const std::string& diff) {
  temperature_checks::checks(s, q,
                             {{C + "_1", C + "_1_FLT", "USE_" + C + "_1"},
                              {C + "_2", C + "_2_FLT", "USE_" + C + "_2"},
                              {C + "_DIFF", C + "_1_2_FLT", "USE_" + C + "_DIFF"}},
                             {sp1, sp2, diff}, nullptr);
}

// The cold, warm and hot settings of each delay and rate.
struct Selection {
  const char* mux;
  const char* setting;
  const char* copy;  // "" where no named copy is published
};
const Selection kSelections[] = {
    {"IDLE1_DLY", "IDLE1_DLY", "DLY_IDLE1"},   {"IDLE2_DLY", "IDLE2_DLY", ""},
    {"IDLE3_DLY", "IDLE3_DLY", "DLY_IDLE3"},   {"IDLE2_RTE", "RATE_IDLE2", "RTE_IDLE2"},
    {"IDLE3_RTE", "RATE_IDLE3", "RTE_IDLE3"},  {"RATED_RTE", "RATE_RATED", "RTE_RATED"},
    {"IR_RTE", "IR_RATE", "RTE_IR"},
};

TC_SHEET(TURB_TEMP, "sequencing") {
  // _R160_TASK_109.
  PassSeq q{RateGroup::R160, 109, 100};
  s.add<BSw>("USE_HOT_CONT", q, {"BI_MUX.SEL_HOT_USED.B_NAME", in("SEL_HOT_CONT.B_NAME"), 1});
  auto& use_t2 = s.add<And<2>>("USE_T2", q, {in("USE_TT2.B_NAME")});
  s.tunable(use_t2.IN[1], true);
  auto& use_diff = s.add<And<3>>("USE_DIFF", q, {in("USE_TT2.B_NAME"), in("USE_TT_DIFF.B_NAME")});
  s.tunable(use_diff.IN[2], true);

  classify(s, q, "HOT", "TT1_HOT_SP", "TT2_HOT_SP", "TT_DIFF_HOT");
  s.add<And<4>>("GO_HOT", q, {"USE_HOT_CONT.B_SW", "USE_HOT_1.B_SW", "USE_HOT_2.B_SW", "USE_HOT_DIFF.B_SW"});
  classify(s, q, "WARM", "TT1_WARM_SP", "TT2_WARM_SP", "TT_DIFF_WRM");
  s.add<And<5>>("GO_WARM", q,
                {"USE_HOT_CONT.B_SW", "USE_WARM_1.B_SW", "USE_WARM_2.B_SW", "USE_WARM_DIFF.B_SW",
                 in("USE_WARM.B_NAME")});
  s.add<ISw>("SEL_WARM", q, {"GO_WARM.AND", 2, 1});
  s.add<ISw>("SEL_HOT", q, {"GO_HOT.AND", 3, "SEL_WARM.I_SW"});

  for (const Selection& sel : kSelections) {
    const std::string set = sel.setting;
    s.add<AMuxN1<3>>(sel.mux, q,
                     {"SEL_HOT.I_SW", in(set + "_COLD.A_NAME"), in(set + "_WARM.A_NAME"), in(set + "_HOT.A_NAME")});
  }
  for (const Selection& sel : kSelections)
    if (*sel.copy) s.add<AName>(sel.copy, q, {std::string(sel.mux) + ".A_MUX_N_1"});
}

}  // namespace

// Sheet TURB_TEMP: how hot the machine is by its measured temperatures. Two
// start temperatures and their difference classify it as hot (3), warm (2)
// or cold (1), hot winning over warm; a configured hot-start contact must also
// be closed. The class picks the cold, warm or hot setting of every start
// delay and rate.
#include <string>

#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

std::string in(const std::string& pin) { return "IFACE_IN_START." + pin; }

// The three comparisons of one class (HOT or WARM) with their fault and use
// switches (USE_<class>_1, USE_<class>_2, USE_<class>_DIFF).
void classify(SheetDecl& s, PassSeq& q, const std::string& C, const std::string& sp1, const std::string& sp2,
              const std::string& diff) {
  auto compare = [&](const std::string& name, const std::string& a, const std::string& b) {
    auto& c = s.add<ACompare>(name, q, {a, b});
    s.tunable(c.HYSTER, 0.0, -10, 10);
  };
  compare(C + "_1", in("TEMP1.A_NAME"), in(sp1 + ".A_NAME"));
  s.add<BSw>(C + "_1_FLT", q, {in("TEMP1_FLT.B_NAME"), 0, C + "_1.A_COMPARE"});
  auto& use1 = s.add<BSw>("USE_" + C + "_1", q);
  s.tunable(use1.CTRL, true);
  s.wire(use1.NO, C + "_1_FLT.B_SW");
  s.constant(use1.NC, 1);
  compare(C + "_2", in("TEMP2.A_NAME"), in(sp2 + ".A_NAME"));
  s.add<BSw>(C + "_2_FLT", q, {in("TEMP2_FLT.B_NAME"), 0, C + "_2.A_COMPARE"});
  s.add<BSw>("USE_" + C + "_2", q, {"USE_T2.AND", C + "_2_FLT.B_SW", 1});
  compare(C + "_DIFF", in(diff + ".A_NAME"), in("TEMP_DIFF.ABSOLUTE"));
  s.add<BSw>(C + "_1_2_FLT", q, {in("TEMP_1_2_FLT.OR"), 0, C + "_DIFF.A_COMPARE"});
  s.add<BSw>("USE_" + C + "_DIFF", q, {"USE_DIFF.AND", C + "_1_2_FLT.B_SW", 1});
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

void declare_TURB_TEMP(AppDecl& app) {
  SheetDecl& s = app.sheet("TURB_TEMP");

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

TC_REGISTER_SHEET(TURB_TEMP, "sequencing", declare_TURB_TEMP);

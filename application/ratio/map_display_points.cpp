// MAP.MAP_DISPLAY_POINTS: the corner points of the steam map as the display
// draws it in the (S, HP) plane, the line of zero extraction/admission flow,
// the minimum-load line and the display settings the user enters.
//
// The polygon is bounded by CA (P = 0), BG (P = 100, parallel to CA), CB
// (LP = 0) and AG (LP = 100, parallel to CB), clipped to S <= 100, HP <= 100
// and, except on the extraction-only turbine, to HP >= the HP minimum lift.
// Every formula stores a non-finite result as 0, so a map without a proper
// polygon (K4 = 0, A and C at the same S) gives finite points and the pass
// goes on. Nothing in the control path reads these values.
#include <array>
#include <string>
#include <utility>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using Expr2 = float (*)(const std::array<float, 2>&);
using Expr3 = float (*)(const std::array<float, 3>&);
using Expr4 = float (*)(const std::array<float, 4>&);

constexpr const char* TYPE1 = "EXTR_SYSTEM.EQ";
constexpr const char* TYPE3 = "EXTR_ADM_SYSTEM.EQ";
constexpr const char* HMIN = "HP_MIN_SEL_GATE.A_SW";
constexpr const char* MP = "CALC_CA_BG_SLOPE.CALCULATE";
constexpr const char* ML = "CALC_CB_AG_SLOPE.CALCULATE";
constexpr const char* CA_S0 = "CALC_HP_CA_S0.CALCULATE";
constexpr const char* BG_S0 = "CALC_HP_BG_S0.CALCULATE";
constexpr const char* AG_S0 = "CALC_HP_AG_S0.CALCULATE";
constexpr const char* CB_S0 = "CALC_HP_CB_S0.CALCULATE";
constexpr const char* EA0_INT = "CALC_EA0_INT.CALCULATE";
constexpr const char* EA0_PT = "CALC_EA0_PT.CALCULATE";

struct Builder {
  SheetDecl& s;
  PassSeq& q;
  void calc2(const char* name, Expr2 e, std::initializer_list<Src> in) { s.add<Calculate<2>>(name, q, in).expr = e; }
  void calc3(const char* name, Expr3 e, std::initializer_list<Src> in) { s.add<Calculate<3>>(name, q, in).expr = e; }
  void calc4(const char* name, Expr4 e, std::initializer_list<Src> in) { s.add<Calculate<4>>(name, q, in).expr = e; }
  // True while a >= b (a and b sources or constants).
  void gte(const char* name, Src a, Src b) { s.add<ACompare>(name, q, {a, b}); }
  void sw(const char* name, Src ctrl, Src when_on, Src when_off) { s.add<ASw>(name, q, {ctrl, when_on, when_off}); }
};

// A tag of the instance published under the interface name `iface` (the
// tag's name without the trailing underscore) and copied to the ratio
// interface sheet under `copy` (none when empty).
void publish(AppDecl& app, SheetDecl& ub, PassSeq& q, const std::string& tag, const std::string& source,
             const std::string& copy) {
  auto& t = ub.add<AName>(tag, q, {source});
  ub.alias(tag.substr(0, tag.size() - 1), t.A_NAME);
  if (!copy.empty()) app.sheet("IFACE_OUT_RATIO").add<AName>(copy, q, {"MAP.MAP_DISPLAY_POINTS." + tag + ".A_NAME"});
}

void points(AppDecl& app, SheetDecl& ub) {
  // _R160_TASK_107, after the K values in use, the turbine type, the HP
  // minimum lift and the limiter's S0 and S100 of the same pass.
  PassSeq q{RateGroup::R160, 107, 20000};
  Builder b{ub, q};

  // Turbine type.
  ub.add<IName>("TURBINE_TYPE", q, {"IFACE_IN_RATIO.TURBINE_TYPE.I_NAME"});
  auto& ea = ub.add<ICompare>("EXTR_ADM_SYSTEM", q, {"TURBINE_TYPE.I_NAME"});
  ub.tunable(ea.IN_2, 3, 0, 10);
  ub.add<BSw>("DIPS_EA0_GATE", q, {TYPE3, true, false});
  auto& disp = ub.add<BName>("DISP_EA_0_", q, {"DIPS_EA0_GATE.B_SW"});
  ub.alias("DISP_EA_0", disp.B_NAME);
  app.sheet("IFACE_OUT_RATIO").add<BName>("DISP_EA_0", q, {"MAP.MAP_DISPLAY_POINTS.DISP_EA_0_.B_NAME"});
  auto& ex = ub.add<ICompare>("EXTR_SYSTEM", q, {"TURBINE_TYPE.I_NAME"});
  ub.tunable(ex.IN_2, 1, 0, 10);

  // Constants and copies.
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    ub.add<AName>("K" + n, q, {"IFACE_OUT_RATIO.K" + n + "_SEL.A_NAME"});
  }
  ub.add<AName>("LP_MAX", q, {100.0});
  ub.add<AName>("LP_MIN", q, {0.0});
  ub.add<AName>("HP_MAX", q, {100.0});
  ub.add<AName>("HP_MIN", q, {"IFACE_IN_RATIO.HP_MIN_LIFT.A_NAME"});
  b.sw("HP_MIN_SEL_GATE", TYPE1, 0.0, "HP_MIN.A_NAME");

  // A (P = 0, LP = 100), C (P = 0, LP = 0), B (P = 100, LP = 0).
  b.calc3("CALC_SA", [](const auto& x) { return (x[0] - x[1]) / x[2]; }, {"LP_MAX.A_NAME", "K6.A_NAME", "K4.A_NAME"});
  b.calc3("CALC_HPA", [](const auto& x) { return x[0] * x[1] + x[2]; }, {"K1.A_NAME", "CALC_SA.CALCULATE", "K3.A_NAME"});
  b.calc3("CALC_SC", [](const auto& x) { return (x[0] - x[1]) / x[2]; }, {"LP_MIN.A_NAME", "K6.A_NAME", "K4.A_NAME"});
  b.calc3("CALC_HPC", [](const auto& x) { return x[0] * x[1] + x[2]; }, {"K1.A_NAME", "CALC_SC.CALCULATE", "K3.A_NAME"});
  b.calc4("CALC_SB", [](const auto& x) { return (x[0] - 100.0f * x[1] - x[2]) / x[3]; },
          {"LP_MIN.A_NAME", "K5.A_NAME", "K6.A_NAME", "K4.A_NAME"});
  b.calc4("CALC_HPB", [](const auto& x) { return x[0] * x[1] + 100.0f * x[2] + x[3]; },
          {"K1.A_NAME", "CALC_SB.CALCULATE", "K2.A_NAME", "K3.A_NAME"});
  const char* SA = "CALC_SA.CALCULATE";
  const char* HPA = "CALC_HPA.CALCULATE";
  const char* SB = "CALC_SB.CALCULATE";
  const char* HPB = "CALC_HPB.CALCULATE";
  const char* SC = "CALC_SC.CALCULATE";
  const char* HPC = "CALC_HPC.CALCULATE";

  // Lower bounds at A and B (also the HP of H and G).
  b.sw("HH_GATE", TYPE1, HPC, HMIN);
  b.sw("HG_GATE", TYPE1, HPC, HMIN);
  b.gte("HPA_GTE_HPC", HPA, "HH_GATE.A_SW");
  b.gte("HPB_GTE_HG", HPB, "HG_GATE.A_SW");

  // Boundary lines: slopes and HP at S = 0.
  const Expr4 slope = [](const auto& x) { return (x[0] - x[1]) / (x[2] - x[3]); };
  b.calc4("CALC_CA_BG_SLOPE", slope, {HPA, HPC, SA, SC});
  b.calc4("CALC_CB_AG_SLOPE", slope, {HPB, HPC, SB, SC});
  const Expr3 at_s0 = [](const auto& x) { return x[0] - x[1] * x[2]; };
  b.calc3("CALC_HP_CA_S0", at_s0, {HPA, MP, SA});
  b.calc3("CALC_HP_BG_S0", at_s0, {HPB, MP, SB});
  b.calc3("CALC_HP_AG_S0", at_s0, {HPA, ML, SA});
  b.calc3("CALC_HP_CB_S0", at_s0, {HPB, ML, SB});

  // Corner of AG and BG (P = 100, LP = 100); D and E start from it too.
  const Expr4 cross_s = [](const auto& x) { return (x[0] - x[1]) / (x[2] - x[3]); };
  const Expr3 cross_h = [](const auto& x) { return x[0] + x[1] * x[2]; };
  for (const char* p : {"F", "D", "E"}) {
    const std::string sn = std::string("CALC_S") + p, hn = std::string("CALC_HP") + p;
    b.calc4(sn.c_str(), cross_s, {BG_S0, AG_S0, ML, MP});
    b.calc3(hn.c_str(), cross_h, {AG_S0, ML, (sn + ".CALCULATE").c_str()});
  }
  b.gte("SF_GTE_100", "CALC_SF.CALCULATE", 100.0);
  b.gte("HF_GTE_100", "CALC_HPF.CALCULATE", 100.0);
  ub.add<Nor<2>>("NOR", q, {"SF_GTE_100.A_COMPARE", "HF_GTE_100.A_COMPARE"});

  // Crossings with S = 100 and HP = 100.
  const Expr2 at_s100 = [](const auto& x) { return x[0] + 100.0f * x[1]; };
  const Expr2 at_hp100 = [](const auto& x) { return (100.0f - x[0]) / x[1]; };
  b.calc2("CALC_HP_AG_S100", at_s100, {AG_S0, ML});
  b.gte("AG_HP_CALC_LTE_100", 100.0, "CALC_HP_AG_S100.CALCULATE");
  b.calc2("CALC_S_AG_HP100", at_hp100, {AG_S0, ML});
  b.calc2("CALC_HP_CA_HP100", at_s100, {CA_S0, MP});
  b.gte("AG_HP_CALC_GTE_HD", "CALC_HP_AG_S100.CALCULATE", "CALC_HP_CA_HP100.CALCULATE");
  b.sw("HD_GATE2", "AG_HP_CALC_GTE_HD.A_COMPARE", "CALC_HP_AG_S100.CALCULATE", "CALC_HP_CA_HP100.CALCULATE");
  // CALC_HP_BG_S100 holds the S of BG at HP = 100, CALC_S_BG_HP100 its HP at S = 100.
  b.calc2("CALC_HP_BG_S100", at_hp100, {BG_S0, MP});
  b.gte("BG_S_CALC_LTE_100", 100.0, "CALC_HP_BG_S100.CALCULATE");
  b.calc2("CALC_S_BG_HP100", at_s100, {BG_S0, MP});

  // Crossings with the lower bound.
  const Expr3 at_hmin = [](const auto& x) { return (x[0] - x[1]) / x[2]; };
  b.calc3("CALC_S_CA", at_hmin, {HMIN, CA_S0, MP});
  b.calc3("CALC_S_AG1", at_hmin, {HMIN, AG_S0, ML});
  b.calc3("CALC_S_BG", at_hmin, {HMIN, BG_S0, MP});
  b.calc3("CALC_S_CB", at_hmin, {HMIN, CB_S0, ML});

  // H, G, A, B and C.
  b.sw("SH_GATE1", "HPA_GTE_HPC.A_COMPARE", "CALC_S_CA.CALCULATE", "CALC_S_AG1.CALCULATE");
  b.sw("SH_GATE", TYPE1, SC, "SH_GATE1.A_SW");
  b.sw("SG_GATE1", "HPB_GTE_HG.A_COMPARE", "CALC_S_CB.CALCULATE", "CALC_S_BG.CALCULATE");
  b.sw("SG_GATE", TYPE1, SC, "SG_GATE1.A_SW");
  b.sw("SA_GATE1", "HPA_GTE_HPC.A_COMPARE", SA, "SH_GATE.A_SW");
  b.sw("SA_GATE", TYPE1, SA, "SA_GATE1.A_SW");
  b.sw("HA_GATE1", "HPA_GTE_HPC.A_COMPARE", HPA, "HH_GATE.A_SW");
  b.sw("HA_GATE", TYPE1, HPA, "HA_GATE1.A_SW");
  b.sw("SB_GATE1", "HPB_GTE_HG.A_COMPARE", SB, "CALC_S_BG.CALCULATE");
  b.sw("SB_GATE", TYPE1, SB, "SB_GATE1.A_SW");
  b.sw("HB_GATE1", "HPB_GTE_HG.A_COMPARE", HPB, HMIN);
  b.sw("HB_GATE", TYPE1, HPB, "HB_GATE1.A_SW");
  b.sw("SC_GATE", TYPE1, SC, "SG_GATE.A_SW");
  b.sw("HC_GATE", TYPE1, HPC, "HG_GATE.A_SW");

  // D, E and F.
  b.sw("SD_GATE1", "AG_HP_CALC_LTE_100.A_COMPARE", 100.0, "CALC_S_AG_HP100.CALCULATE");
  b.sw("SD_GATE", "NOR.NOR", "CALC_SD.CALCULATE", "SD_GATE1.A_SW");
  b.sw("HD_GATE1", "AG_HP_CALC_LTE_100.A_COMPARE", "HD_GATE2.A_SW", 100.0);
  b.sw("HD_GATE", "NOR.NOR", "CALC_HPD.CALCULATE", "HD_GATE1.A_SW");
  b.sw("SE_GATE1", "BG_S_CALC_LTE_100.A_COMPARE", "CALC_HP_BG_S100.CALCULATE", 100.0);
  b.sw("SE_GATE", "NOR.NOR", "CALC_SE.CALCULATE", "SE_GATE1.A_SW");
  b.sw("HE_GATE1", "BG_S_CALC_LTE_100.A_COMPARE", 100.0, "CALC_S_BG_HP100.CALCULATE");
  b.sw("HE_GATE", "NOR.NOR", "CALC_HPE.CALCULATE", "HE_GATE1.A_SW");
  b.gte("SD_GTE_100", "SD_GATE1.A_SW", 100.0);
  b.gte("HE_GTE_100", "HE_GATE1.A_SW", 100.0);
  b.sw("SF_GATE1", "SD_GTE_100.A_COMPARE", 100.0, "SD_GATE.A_SW");
  b.sw("SF_GATE", "NOR.NOR", "CALC_SF.CALCULATE", "SF_GATE1.A_SW");
  b.sw("HF_GATE1", "HE_GTE_100.A_COMPARE", 100.0, "HE_GATE.A_SW");
  b.sw("HF_GATE", "NOR.NOR", "CALC_HPF.CALCULATE", "HF_GATE1.A_SW");

  for (const char* p : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
    const std::string P = p;
    publish(app, ub, q, "S" + P + "_", "S" + P + "_GATE.A_SW", "S" + P);
    publish(app, ub, q, "H" + P + "_", "H" + P + "_GATE.A_SW", "H" + P);
  }

  // Line of zero extraction/admission flow (P = E0, slope mP), type 3 only.
  ub.add<AName>("EA_0", q, {"K_VALS.EA_0_ADJ.SAMP_TUNE"});
  b.calc2("CALC_EA0_RANGE", [](const auto& x) { return x[0] - x[1]; }, {BG_S0, "K3.A_NAME"});
  b.calc3("CALC_EA0_INT", [](const auto& x) { return x[0] / 100.0f * x[1] + x[2]; },
          {"EA_0.A_NAME", "CALC_EA0_RANGE.CALCULATE", "K3.A_NAME"});
  b.calc2("CALC_EA0_PT", at_s100, {EA0_INT, MP});
  const Expr4 on_line = [](const auto& x) {
    const float r = x[0] / x[1];
    return (r * x[2] - x[3]) / (r - 1.0f);
  };
  const Expr3 s_on = [](const auto& x) { return (x[0] - x[1]) / x[2]; };
  b.calc4("CALC_H_EA_0_PT1", on_line, {ML, MP, EA0_INT, CB_S0});
  b.calc3("CALC_S_EA_0_PT11", s_on, {"CALC_H_EA_0_PT1.CALCULATE", CB_S0, ML});
  b.calc4("CALC_H_EA_0_PT2", on_line, {ML, MP, EA0_INT, AG_S0});
  b.calc3("CALC_S_EA_0_PT21", s_on, {"CALC_H_EA_0_PT2.CALCULATE", AG_S0, ML});
  b.calc3("CALC_S_EA_0_PT1_2", s_on, {"HP_MIN.A_NAME", EA0_INT, MP});
  b.calc3("CALC_S_EA_0_PT2_2", s_on, {"HP_MAX.A_NAME", EA0_INT, MP});
  b.gte("PT1_EA0_INT_ADM0", CB_S0, EA0_INT);
  b.gte("PT1_EA0_INT_HP", "HP_MIN.A_NAME", EA0_INT);
  b.gte("PT2_EA0_INT_ADM0", "HD_GATE.A_SW", EA0_PT);
  b.gte("PT2_EA0_INT_HP", EA0_INT, 100.0);
  b.sw("S_EA_0_PT1_GATE2", "PT1_EA0_INT_HP.A_COMPARE", 0.0, "CALC_S_EA_0_PT1_2.CALCULATE");
  b.sw("S_EA_0_PT1_GATE1", "PT1_EA0_INT_ADM0.A_COMPARE", "S_EA_0_PT1_GATE2.A_SW", "CALC_S_EA_0_PT11.CALCULATE");
  b.sw("S_EA_0_PT1_GATE", TYPE3, "S_EA_0_PT1_GATE1.A_SW", 0.0);
  b.sw("H_EA_0_PT1_GATE2", "PT1_EA0_INT_HP.A_COMPARE", EA0_INT, "HP_MIN.A_NAME");
  b.sw("H_EA_0_PT1_GATE1", "PT1_EA0_INT_ADM0.A_COMPARE", "H_EA_0_PT1_GATE2.A_SW", "CALC_H_EA_0_PT1.CALCULATE");
  b.sw("H_EA_0_PT1_GATE", TYPE3, "H_EA_0_PT1_GATE1.A_SW", 0.0);
  b.sw("S_EA_0_PT2_GATE2", "PT2_EA0_INT_HP.A_COMPARE", 100.0, "CALC_S_EA_0_PT2_2.CALCULATE");
  b.sw("S_EA_0_PT2_GATE1", "PT2_EA0_INT_ADM0.A_COMPARE", "S_EA_0_PT2_GATE2.A_SW", "CALC_S_EA_0_PT21.CALCULATE");
  b.sw("S_EA_0_PT2_GATE", TYPE3, "S_EA_0_PT2_GATE1.A_SW", 0.0);
  b.sw("H_EA_0_PT2_GATE2", "PT2_EA0_INT_HP.A_COMPARE", EA0_PT, 100.0);
  b.sw("H_EA_0_PT2_GATE1", "PT2_EA0_INT_ADM0.A_COMPARE", "H_EA_0_PT2_GATE2.A_SW", "CALC_H_EA_0_PT2.CALCULATE");
  b.sw("H_EA_0_PT2_GATE", TYPE3, "H_EA_0_PT2_GATE1.A_SW", 0.0);
  for (const char* e : {"S_EA_0_PT1", "H_EA_0_PT1", "S_EA_0_PT2", "H_EA_0_PT2"})
    publish(app, ub, q, std::string(e) + "_", std::string(e) + "_GATE.A_SW", e);

  // Minimum-load line: S0 and S100 of the limiter with the HP the user sets.
  // Point 1 at an HP of 0 %, point 2 at 100 %: S published from the limiter
  // with its copy, the HP a saved setting.
  for (const auto& [pt, hp] : {std::pair{"1", 0}, std::pair{"2", 100}}) {
    const std::string s_pt = std::string("S_MIN_LOAD_PT") + pt + "_", h_pt = std::string("H_MIN_LOAD_PT") + pt;
    const std::string hp_norm = "MAP.HP_" + std::to_string(hp) + "_NORM_MLT.MULTIPLY";
    publish(app, ub, q, s_pt, hp_norm, "MIN_LOAD_" + std::to_string(hp));
    ub.add<AName>("MIN_FLOW_HP" + std::to_string(hp), q, {hp_norm});
    auto& h = ub.add<AName>(h_pt + "_", q);
    ub.tunable(h.IN, hp, -1000, 1000);
    ub.alias(h_pt, h.A_NAME);
    app.sheet("IFACE_OUT_RATIO")
        .add<AName>("MIN_LOAD_AT_" + std::to_string(hp), q, {"MAP.MAP_DISPLAY_POINTS." + h_pt + "_.A_NAME"});
  }
}

// A display setting copied from its saved input; `input` names the input
// under the instance where it is one of the instance's own inputs, and
// `output` the output likewise.
void setting(SheetDecl& ub, PassSeq& q, const char* tag, double init, double limit, const char* input,
             const char* output) {
  auto& t = ub.add<AName>(tag, q);
  ub.tunable(t.IN, init, -limit, limit);
  if (input) ub.alias(input, t.IN);
  if (output) ub.alias(output, t.A_NAME);
}

void flag(SheetDecl& ub, PassSeq& q, const char* tag, bool init, const char* output) {
  auto& t = ub.add<BName>(tag, q);
  ub.tunable(t.IN, init);
  ub.alias(output, t.B_NAME);
}

void settings(SheetDecl& ub) {
  // Last step of _R160_TASK_158, after the configuration half of relay 16
  // of the fifth node (keys 100 ...).
  PassSeq q{RateGroup::R160, 158, 5000};
  flag(ub, q, "DIPS_HP_RAMP_", false, "DIPS_HP_RAMP");
  flag(ub, q, "DIPS_LP_RAMP_", false, "DIPS_LP_RAMP");
  flag(ub, q, "DIPS_MIN_LOAD_", true, "DIPS_MIN_LOAD");
  flag(ub, q, "DIPS_P_MAX_", false, "DIPS_P_MAX");
  flag(ub, q, "DIPS_S_MAX_", false, "DIPS_S_MAX");
  setting(ub, q, "HP_RAMP", 0, 1000, "HP_RAMP_IN", nullptr);
  setting(ub, q, "H_HP_RAMP_PT1_", 0, 1000, nullptr, "H_HP_RAMP_PT1");
  setting(ub, q, "H_HP_RAMP_PT2_", 0, 1000, nullptr, "H_HP_RAMP_PT2");
  setting(ub, q, "H_LP_RAMP_PT1_", 0, 1000, nullptr, "H_LP_RAMP_PT1");
  setting(ub, q, "H_LP_RAMP_PT2_", 0, 1000, nullptr, "H_LP_RAMP_PT2");
  setting(ub, q, "H_P_MAX_PT1_", 0, 1000, nullptr, "H_P_MAX_PT1");
  setting(ub, q, "H_P_MAX_PT2_", 0, 1000, nullptr, "H_P_MAX_PT2");
  setting(ub, q, "H_S_MAX_PT1_", 0, 1000, nullptr, "H_S_MAX_PT1");
  setting(ub, q, "H_S_MAX_PT2_", 0, 1000, nullptr, "H_S_MAX_PT2");
  setting(ub, q, "LP_RAMP", 0, 1000, "LP_RAMP_IN", nullptr);
  setting(ub, q, "POWER_MAX", 100, 1e8, "POWER_MAX_IN", nullptr);
  setting(ub, q, "POWER_MIN", 0, 1e8, "POWER_MIN_IN", nullptr);
  setting(ub, q, "P_MAX_", 100, 1000, "P_MAX_IN", nullptr);
  setting(ub, q, "P_MIN_", 0, 1000, "P_MIN_IN", nullptr);
  setting(ub, q, "S_HP_RAMP_PT1_", 0, 1000, nullptr, "S_HP_RAMP_PT1");
  setting(ub, q, "S_HP_RAMP_PT2_", 0, 1000, nullptr, "S_HP_RAMP_PT2");
  setting(ub, q, "S_LP_RAMP_PT1_", 0, 1000, nullptr, "S_LP_RAMP_PT1");
  setting(ub, q, "S_LP_RAMP_PT2_", 0, 1000, nullptr, "S_LP_RAMP_PT2");

  // Start of _R160_TASK_159.
  PassSeq first{RateGroup::R160, 159, 1};
  setting(ub, first, "S_MAX_", 100, 1000, "S_MAX_IN", nullptr);
  setting(ub, first, "S_MIN_", 0, 1000, "S_MIN_IN", nullptr);
  setting(ub, first, "S_P_MAX_PT1_", 0, 1000, nullptr, "S_P_MAX_PT1");
  setting(ub, first, "S_P_MAX_PT2_", 0, 1000, nullptr, "S_P_MAX_PT2");
  setting(ub, first, "S_S_MAX_PT1_", 0, 1000, nullptr, "S_S_MAX_PT1");
  setting(ub, first, "S_S_MAX_PT2_", 0, 1000, nullptr, "S_S_MAX_PT2");
}

void declare_MAP_DISPLAY_POINTS(AppDecl& app) {
  SheetDecl& ub = app.sheet("MAP").instance("MAP_DISPLAY_POINTS");
  points(app, ub);
  settings(ub);
}

}  // namespace

TC_REGISTER_SHEET(MAP_DISPLAY_POINTS, "ratio", declare_MAP_DISPLAY_POINTS);

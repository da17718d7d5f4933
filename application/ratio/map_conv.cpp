// MAP_CONV: the steam map's conversion into K1 ... K6 for the configured
// turbine type (one conversion block per type, each with its plausibility
// checks), the load at zero HP flow (S0) with its sampled setting, which feeds
// back into the percent scale of the next pass, the map error texts, and the
// operating point shown on the map display with its copies in IFACE_OUT_RATIO.
#include <array>
#include <string>

#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/message_select.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/steam_map.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* TYPE = "IFACE_IN_RATIO.TURBINE_TYPE.I_NAME";
constexpr const char* S0_PCT = "MAP_CONV.S0_Z.ZMINUS1";

// The map points, the span of S and of the HP flow, and S0% of the previous pass.
template <class Block> Block& conversion(SheetDecl& s, PassSeq& q, const char* name) {
  auto& b = s.add<Block>(name, q,
                         {"IFACE_IN_RATIO.SA.A_NAME", "IFACE_IN_RATIO.HA.A_NAME", "IFACE_IN_RATIO.SB.A_NAME",
                          "IFACE_IN_RATIO.HB.A_NAME", "IFACE_IN_RATIO.SC.A_NAME", "IFACE_IN_RATIO.HC.A_NAME",
                          "IFACE_IN_RATIO.S_MAX.A_NAME", "IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME", S0_PCT});
  return b;
}

// Output `out` of the conversion block of the configured type (held for any other type).
void by_type(SheetDecl& s, PassSeq& q, const std::string& name, int out) {
  const std::string a = ".A_OUT_" + std::to_string(out);
  s.add<AMuxN1<3>>(name, q, {TYPE, "K_EXTRACT" + a, "K_ADM" + a, "K_EXT_ADM" + a});
}

// Map error text of a conversion block's check flags.
template <int N> void error_text(SheetDecl& s, PassSeq& q, const char* name, const char* block) {
  static constexpr std::array<const char*, 6> kTexts = {
      "MAP: Error Load point C > Load Point A", "MAP: Error Load point C > Load point B",
      "MAP: Flow Point C > Flow Point A",       "MAP: Flow Point C > Flow Point A",
      "MAP: slope (AC) > slope (BC)",           "MAP: Errror Admission flow >YA"};
  auto& m = s.add<MsgSelect<N>>(name, q);
  for (int k = 0; k < N; ++k) {
    std::string flag = block;
    flag.append(".B_OUT_").append(std::to_string(k + 2));
    s.wire(m.IN[static_cast<std::size_t>(k)], flag);
    m.text[static_cast<std::size_t>(k)] = kTexts[static_cast<std::size_t>(k)];
  }
  m.dflt = "Map OK";
}

TC_SHEET(MAP_CONV, "ratio") {
  // _R160_TASK_44, after the map tags: the three conversion blocks and K1's
  // multiplexer.
  PassSeq q{RateGroup::R160, 44, 1100};
  conversion<SteamMapExtraction>(s, q, "K_EXTRACT");
  conversion<SteamMapAdmission>(s, q, "K_ADM");
  app.sheet("IFACE_IN_RATIO").add<AName>("MAX_ADM", q, {"IFACE_IN_RATIO.CONFIG_A.LIST_11"});
  auto& ea = conversion<SteamMapExtAdm>(s, q, "K_EXT_ADM");
  s.wire(ea.A_IN[9], "IFACE_IN_RATIO.MAX_ADM.A_NAME");
  by_type(s, q, "K1_MUX", 1);

  // _R160_TASK_45: K2 ... K6 each right before its choice and adjustment.
  for (int n = 2; n <= 6; ++n) {
    q = {RateGroup::R160, 45, 1000 + 100 * n};
    by_type(s, q, "K" + std::to_string(n) + "_MUX", n);
  }

  // _R160_TASK_104: the operating point for the map display, from speed or
  // load and the extraction process value, or the HP demand and the
  // limiter's S feedback.
  q = {RateGroup::R160, 104, 200};
  auto& real_op = s.add<BName>("USE_REAL_OP", q);
  s.tunable(real_op.IN, false);
  s.add<Subtract>("SPD_SUB", q, {"IFACE_IN_RATIO.SPEED.A_NAME", "CNFG_SETPT.MIN_GOV.A_NAME"});
  s.add<Subtract>("COMP_SPD_RNG", q, {"CNFG_SETPT.MAX_GOV.A_NAME", "CNFG_SETPT.MIN_GOV.A_NAME"});
  s.add<Divide>("SPD_NORM", q, {"SPD_SUB.SUBTRACT", "COMP_SPD_RNG.SUBTRACT"});
  s.add<AMax<2>>("LOW_LIM", q, {"SPD_NORM.DIVIDE", 0});
  s.add<Multiply<2>>("COMPRESSOR_S", q, {100, "LOW_LIM.A_MAX"});
  s.add<AName>("GENERATOR_S", q, {"DROOP.DROOP_PV_SW.A_SW"});
  s.add<ASw>("REAL_S", q, {"CNFG_CHECK.GEN_SET.B_NAME", "GENERATOR_S.A_NAME", "COMPRESSOR_S.MULTIPLY"});
  s.add<Subtract>("EXT_SUB", q, {"IFACE_IN_RATIO.EXT_INPUT.A_NAME", "CNFG_EXTRACT.MIN_SP.A_NAME"});
  s.add<Subtract>("EXT_RNG", q, {"CNFG_EXTRACT.MAX_SP.A_NAME", "CNFG_EXTRACT.MIN_SP.A_NAME"});
  s.add<Divide>("EXT_NORM", q, {"EXT_SUB.SUBTRACT", "EXT_RNG.SUBTRACT"});
  s.add<AMax<2>>("EXT_LOW_LIM", q, {"EXT_NORM.DIVIDE", 0});
  s.add<Multiply<2>>("REAL_P", q, {100, "EXT_LOW_LIM.A_MAX"});
  auto& hp = s.add<Calculate<5>>("MAP_REAL_HP", q,
                                 {"IFACE_OUT_RATIO.K1_SEL.A_NAME", "REAL_S.A_SW", "IFACE_OUT_RATIO.K2_SEL.A_NAME",
                                  "REAL_P.MULTIPLY", "IFACE_OUT_RATIO.K3_SEL.A_NAME"});
  hp.expr = [](const std::array<float, 5>& in) { return in[0] * in[1] + in[2] * in[3] + in[4]; };
  s.add<ASw>("DISP_HP", q, {"USE_REAL_OP.B_NAME", "MAP_REAL_HP.CALCULATE", "IFACE_OUT_VLV.HP_LSS_OUT.A_NAME"});
  s.add<ASw>("DISP_S", q, {"USE_REAL_OP.B_NAME", "REAL_S.A_SW", "RATIO_LIM.RATIO_LIM2.S_FDBK"});
  SheetDecl& out = app.sheet("IFACE_OUT_RATIO");
  out.add<AName>("S_DSPLY", q, {"MAP_CONV.DISP_S.A_SW"});
  out.add<AName>("HP_DSPLY", q, {"MAP_CONV.DISP_HP.A_SW"});

  // _R160_TASK_118: the load at zero HP flow for the configured type, the
  // error texts, and the S0 setting, sampled only while off ratio control.
  q = {RateGroup::R160, 118, 300};
  by_type(s, q, "S0_MUX", 7);
  s.add<Multiply<3>>("S0_CALC", q, {0.01, "IFACE_IN_RATIO.S_MAX.A_NAME", "S0_MUX.A_MUX_N_1"});
  s.add<Absolute>("ABSOLUTE", q, {"S0_CALC.MULTIPLY"});
  error_text<6>(s, q, "ERR_EA", "K_EXT_ADM");
  error_text<5>(s, q, "ERR_EXTR", "K_EXTRACT");
  s.add<AName>("P0", q, {"K_EXT_ADM.A_OUT_10"});
  auto& direct = s.add<ASw>("S0_CALC_A_SW", q, {"IFACE_IN_RATIO.USE_DIRECT_MAP.B_NAME"});
  s.tunable(direct.NO, 0, -1e38, 1e38);
  s.wire(direct.NC, "S0_CALC.MULTIPLY");
  auto& s0 = settings::sampled(
      s, q, "S0", 0, -1e38, 1e38, {},
      {.lo = -1e38, .hi = "ABSOLUTE.ABSOLUTE", .load = "K_VALS.H_RAT_LIM_S.B_SW", .value = "S0_CALC_A_SW.A_SW"});
  s.wire(s0.ENABLE, "IFACE_OUT_RATIO.OFF_RATIO.B_NAME");
  s.add<Divide>("S0_DIVIDE", q, {"S0.SAMP_TUNE", "IFACE_IN_RATIO.S_MAX.A_NAME"});
  s.add<Multiply<2>>("S0_DNORM", q, {"S0_DIVIDE.DIVIDE", 100});

  // End of the pass: S0 in percent for the conversion blocks and in load
  // units for the direct map's percent points, both for the next pass.
  s.wire(s.block<ZMinus1>("S0_Z", RateGroup::R160).IN, "S0_DNORM.MULTIPLY");
  s.wire(s.block<ZMinus1>("S0_VALUE", RateGroup::R160).IN, "S0.SAMP_TUNE");
}

}  // namespace

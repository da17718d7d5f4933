// Sheet CNFG_CHECK_EXT: whether the entered steam map (corner points A, B and
// C with their S values and HP flows, maximum S, maximum HP flow, maximum
// extraction and admission) is geometrically consistent for the turbine type.
// The points are normalised to the map's span; point D, where the map's lines
// meet, is computed at the end of the pass and compared with A and B in the
// next one (three unit delays). The error, one pass late, is configuration
// error 120 unless no steam map is used.
//
// Placement: _R160_TASK_64 the HP flows of A and B; _R160_TASK_65 the S values,
// the geometry and sign checks, the error and the HP flow of D (with the
// standard-mode check of CNFG_CHECK_MAP before the error); _R160_TASK_66 the S
// value of D; _R160_TASK_54 (next pass) the latched entry.
#include <string>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/cross_switch.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* ADM = "IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME";
constexpr const char* SA = "IFACE_IN_RATIO.SA.A_NAME";
constexpr const char* HA = "IFACE_IN_RATIO.HA.A_NAME";
constexpr const char* SB = "IFACE_IN_RATIO.SB.A_NAME";
constexpr const char* HB = "IFACE_IN_RATIO.HB.A_NAME";
constexpr const char* SC = "IFACE_IN_RATIO.SC.A_NAME";
constexpr const char* HC = "IFACE_IN_RATIO.HC.A_NAME";
constexpr const char* S_MAX = "IFACE_IN_RATIO.S_MAX.A_NAME";
constexpr const char* HP_MAX = "IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME";
constexpr const char* P_MAX = "IFACE_IN_RATIO.P_MAX.A_NAME";
constexpr const char* ADM_EXT = "IFACE_OUT_RATIO.ADMISS_EXTRACT.B_NAME";

// One axis of the map (HP flow or S value): its values at A and B as
// fractions of the span above C up to `max` (B on an admission-only turbine,
// where B's own fraction is a token 0.001), each compared with point D of the
// previous pass. The blocks are named after the axis prefix `p` ("HP":
// HPA_HPC, HP_A, HPA_LT_HPD ...); `span` names the span's block.
void normalise(SheetDecl& s, PassSeq& q, const std::string& p, const char* span, const char* a, const char* b,
               const char* c, const char* max) {
  const std::string pa = p + "A", pb = p + "B", pc = p + "C", d_z = p + "_D_Z.ZMINUS1";
  const std::string span_out = std::string(span) + ".SUBTRACT";
  s.add<Subtract>(pa + "_" + pc, q, {a, c});
  s.add<Subtract>(pa + "_" + pb, q, {a, b});
  s.add<ASw>(pa + "_X", q, {ADM, pa + "_" + pb + ".SUBTRACT", pa + "_" + pc + ".SUBTRACT"});
  s.add<ASw>(pc + "_SUBTR", q, {ADM, b, c});
  s.add<Subtract>(span, q, {max, pc + "_SUBTR.A_SW"});
  s.add<Divide>(p + "_A", q, {pa + "_X.A_SW", span_out});
  s.add<ACompare>(pa + "_LT_" + p + "D", q, {d_z, p + "_A.DIVIDE"});
  s.add<Subtract>(pb + "_" + pc, q, {b, c});
  s.add<ASw>(pb + "_X", q, {ADM, 0.001, pb + "_" + pc + ".SUBTRACT"});
  s.add<Divide>(p + "_B", q, {pb + "_X.A_SW", span_out});
  s.add<ACompare>(pb + "_LT_" + p + "D", q, {d_z, p + "_B.DIVIDE"});
}

TC_SHEET(CNFG_CHECK_EXT, "config_checks") {
  // Point D of the previous pass and the error, one pass late.
  s.wire(s.block<ZMinus1>("HP_D_Z", RateGroup::R160).IN, "HP_D.A_MUX_HSS");
  s.wire(s.block<ZMinus1>("S_D_Z", RateGroup::R160).IN, "S_D.A_SW");
  s.wire(s.block<ZMinus1B>("ERROR_Z", RateGroup::R160).IN, "ERROR.OR");

  // _R160_TASK_64: HP flows of A and B.
  PassSeq q{RateGroup::R160, 64, 1000};
  normalise(s, q, "HP", "MAX_HP_FLW", HA, HB, HC, HP_MAX);

  // _R160_TASK_65: S values of A and B likewise, against point D.
  q = {RateGroup::R160, 65, 1000};
  normalise(s, q, "S", "MAX_PWR", SA, SB, SC, S_MAX);
  s.add<Or<4>>("ADM_ERROR", q,
               {"HPA_LT_HPD.A_COMPARE", "HPB_LT_HPD.A_COMPARE", "SA_LT_SD.A_COMPARE", "SB_LT_SD.A_COMPARE"});

  // The map's lines must cross the right way: compare the products of the
  // normalised spans (the order depends on the turbine type).
  s.add<Divide>("HPB_NORM", q, {"HPB_HPC.SUBTRACT", HP_MAX});
  s.add<Divide>("SA_NORM", q, {"SA_SC.SUBTRACT", S_MAX});
  s.add<Multiply<2>>("HPB_SA", q, {"HPB_NORM.DIVIDE", "SA_NORM.DIVIDE"});
  s.add<Divide>("HPA_NORM", q, {"HPA_HPC.SUBTRACT", HP_MAX});
  s.add<Divide>("SB_NORM", q, {"SB_SC.SUBTRACT", S_MAX});
  s.add<Multiply<2>>("HPA_SB", q, {"HPA_NORM.DIVIDE", "SB_NORM.DIVIDE"});
  s.add<CrossSw>("SEL_GT_LT", q, {ADM, "HPA_SB.MULTIPLY", "HPB_SA.MULTIPLY"});
  s.add<ACompare>("CALC_ERR", q, {"SEL_GT_LT.NC", "SEL_GT_LT.NO"});

  // Point C below A and B (extraction turbines), the admission checks, and a
  // point C with a negative flow at a positive S (with hysteresis).
  s.add<ACompare>("SV_GT_SA", q, {SC, SA});
  s.add<ACompare>("SV_GT_SB", q, {SC, SB});
  s.add<ACompare>("HPV_GT_HPA", q, {HC, HA});
  s.add<ACompare>("HPV_GT_HPB", q, {HC, HB});
  s.add<Or<4>>("EXT_ERROR", q,
               {"SV_GT_SA.A_COMPARE", "SV_GT_SB.A_COMPARE", "HPV_GT_HPA.A_COMPARE", "HPV_GT_HPB.A_COMPARE"});
  s.add<BSw>("EXT_ERR", q, {ADM, 0, "EXT_ERROR.OR"});
  s.add<BSw>("HPCHPB_ERR", q, {ADM, "ADM_ERROR.OR", 0});
  s.add<ACompare>("HPC_LT_0", q, {0, HC, 0.1});
  s.add<ACompare>("SC_GT_0", q, {SC, 0, 0.1});
  s.add<And<2>>("INV_PT_C", q, {"HPC_LT_0.A_COMPARE", "SC_GT_0.A_COMPARE"});

  // Extraction limits of an admission and extraction turbine.
  s.add<ACompare>("MAX_EXT_GT_MAX_HP", q, {P_MAX, HP_MAX});
  s.add<And<2>>("EXT_ADM_ERR1", q, {"MAX_EXT_GT_MAX_HP.A_COMPARE", ADM_EXT});
  s.add<ACompare>("EXT_LT_0", q, {0, P_MAX});
  s.add<And<2>>("EXT_ADM_ERR2", q, {"EXT_LT_0.A_COMPARE", ADM_EXT});

  // After the standard-mode check of CNFG_CHECK_MAP: the whole error, and the
  // HP flow of point D by turbine type.
  q = {RateGroup::R160, 65, 1500};
  s.add<Or<7>>("ERROR", q,
               {"CNFG_CHECK_MAP.MODE0_ERROR.OR", "CALC_ERR.A_COMPARE", "EXT_ERR.B_SW", "HPCHPB_ERR.B_SW",
                "INV_PT_C.AND", "EXT_ADM_ERR1.AND", "EXT_ADM_ERR2.AND"});
  s.add<Subtract>("HPB_HPD", q, {"HP_B.DIVIDE", "HP_D_Z.ZMINUS1"});
  s.add<Subtract>("HPC_HPB", q, {HC, HB});
  s.add<ASw>("HPC_X", q, {ADM, "HPC_HPB.SUBTRACT", 0});
  s.add<Divide>("HP_C", q, {"HPC_X.A_SW", "MAX_HP_FLW.SUBTRACT"});
  s.add<Subtract>("HPC_HPA", q, {"HP_C.DIVIDE", "HP_A.DIVIDE"});
  s.add<Negate>("NEG_HPC", q, {"HP_C.DIVIDE"});
  s.add<Add<3>>("HPD_ADM", q, {"HP_A.DIVIDE", "HP_B.DIVIDE", "NEG_HPC.NEGATE"});
  s.add<Negate>("NEG_PA", q, {"MAP.PA_MAX_ADM.A_SW"});
  s.add<Divide>("HPD_EXTADM", q, {"NEG_PA.NEGATE", "MAX_HP_FLW.SUBTRACT"});
  // 1 admission only, 2 extraction only (0), 3 admission and extraction.
  s.add<AMuxHss<3>>("HP_D", q,
                    {0, ADM, "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", ADM_EXT, "HPD_ADM.ADD", 0,
                     "HPD_EXTADM.DIVIDE"});

  // _R160_TASK_66: S value of point D, where the LP line through B meets the
  // HP flow of D (admission only: between A and C).
  q = {RateGroup::R160, 66, 140};
  s.add<Subtract>("SC_SB", q, {SC, SB});
  s.add<ASw>("SC_X", q, {ADM, "SC_SB.SUBTRACT", 0});
  s.add<Divide>("S_C", q, {"SC_X.A_SW", "MAX_PWR.SUBTRACT"});
  s.add<Subtract>("SC_SA", q, {"S_C.DIVIDE", "S_A.DIVIDE"});
  s.add<Divide>("MLP_ADM", q, {"HPC_HPA.SUBTRACT", "SC_SA.SUBTRACT"});
  s.add<Divide>("MLP_NOADM", q, {"HP_B.DIVIDE", "S_B.DIVIDE"});
  s.add<ASw>("M_LP_0", q, {ADM, "MLP_ADM.DIVIDE", "MLP_NOADM.DIVIDE"});
  s.add<Subtract>("SD_ADM", q, {"S_A.DIVIDE", "S_C.DIVIDE"});
  s.add<Divide>("SLOPEX", q, {"HPB_HPD.SUBTRACT", "M_LP_0.A_SW"});
  s.add<Subtract>("S_D_CALCX", q, {"S_B.DIVIDE", "SLOPEX.DIVIDE"});
  s.add<ASw>("S_D", q, {ADM, "SD_ADM.SUBTRACT", "S_D_CALCX.SUBTRACT"});

  // _R160_TASK_54 (early in the next pass): the error, unless no steam map is
  // used (no map, switched off, or a single-valve turbine).
  q = {RateGroup::R160, 54, 1100};
  auto& no_map = s.add<Or<3>>("NO_MAP", q, {"K_VALS.NO_MAP_USED.B_NAME"});
  s.tunable(no_map.IN[1], false);
  s.wire(no_map.IN[2], "IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME");
  s.add<BSw>("MAP_ENTRY_ERR", q, {"NO_MAP.OR", 0, "ERROR_Z.ZMINUS1_B"});
}

}  // namespace

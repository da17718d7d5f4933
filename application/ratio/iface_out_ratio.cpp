// IFACE_OUT_RATIO: the tags through which the ratio limiter publishes its
// demands, terms, limit flags and mode to the valve drivers, the process
// controllers, the display and the links, the limiter-in-control flags, the
// turbine-type flags derived from the configured type, and the display values
// of the steam map's exhaust limit; with the copies of the LP demand and the
// mode-0 flag that the valve sheets take.
#include <initializer_list>
#include <string>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* LIM = "RATIO_LIM.RATIO_LIM2.";

// The limiter's flags, each published under the limiter's own name for it.
void limiter_flags(SheetDecl& s, PassSeq& q, std::initializer_list<const char*> flags) {
  for (const char* flag : flags) s.add<BName>(flag, q, {std::string(LIM) + flag});
}

TC_SHEET(IFACE_OUT_RATIO, "ratio") {
  // _R10_TASK_9: off ratio control while the transfer ramp stands at 0.
  PassSeq off{RateGroup::R10, 9, 200};
  s.add<BName>("OFF_RATIO", off, {"RATIO_XFER.RATIO_XFER.P_LIM_2"});

  // _R10_TASK_14, after the limiter call (keys shared with RATIO_LIM).
  PassSeq terms{RateGroup::R10, 14, 600};
  s.add<AName>("S_TERM", terms, {"RATIO_LIM.SPD_SW.A_SW"});
  s.add<AName>("P_TERM", terms, {"RATIO_LIM.EXTRACT_SW.A_SW"});
  // The HP demand as the auto-tuner hands it on (equal to the limiter's
  // demand without a tuning test).
  PassSeq hp{RateGroup::R10, 14, 800};
  s.add<AName>("HP_DMD", hp, {"OPTI_RATIO.RUN_OPTI_RATIO.HP_OUT"});
  PassSeq status{RateGroup::R10, 14, 900};
  s.add<AName>("INL_TERM", status, {"RATIO_LIM.INLET_SW.A_SW"});
  s.add<AName>("EXH_TERM", status, {"RATIO_LIM.EXH_SW.A_SW"});
  std::string alt_mode = LIM;
  alt_mode += "ALT_MODE_ACT";
  s.add<BName>("ALT_MODE_ENABLED", status, {alt_mode});
  PassSeq flags{RateGroup::R10, 14, 1100};
  limiter_flags(s, flags, {"MAX_S_LMT", "MAP_LIMITD", "MODE_XFER_INH"});
  PassSeq lp_ctrl{RateGroup::R10, 14, 1300};
  s.add<BName>("LP_LMTR_CTRL", lp_ctrl, {"RATIO_LIM.LP_LIM_CTRL.B_SW"});
  s.add<Not>("LP_LIM_NOT_CNTL", lp_ctrl, {"RATIO_LIM.LP_LIM_CTRL.B_SW"});
  PassSeq mode0{RateGroup::R10, 14, 1500};
  s.add<BName>("MODE_0_ENABLED", mode0, {"RATIO_LIM.MODE_0_ACTIVE.NOT"});
  app.sheet("IFACE_IN_VLV").add<BName>("MODE_0_ENABLED", mode0, {"RATIO_LIM.MODE_0_ACTIVE.NOT"});
  PassSeq hp_ctrl{RateGroup::R10, 14, 1700};
  s.add<BName>("HP_LMTR_CTRL", hp_ctrl, {"RATIO_LIM.HP_LMTR_CTRL.AND"});
  limiter_flags(s, hp_ctrl, {"K_ILLEGAL", "MAX_P_LMT", "MIN_FLW_LMT", "MIN_P_LMT"});

  // _R10_TASK_15: the LP demand after the auto-tuner.
  PassSeq lp{RateGroup::R10, 15, 100};
  s.add<AName>("LP_DMD", lp, {"OPTI_RATIO.RUN_OPTI_RATIO.LP_OUT"});

  // _R10_TASK_27, after the mode shown: the active mode and the HP maximum flag.
  // _R10_TASK_8, before the map errors of the active mode: the mode of the
  // previous pass.
  PassSeq prev_mode{RateGroup::R10, 8, 450};
  s.add<IName>("MODE_Z", prev_mode, {"RATIO_LIM.MODE_Z.ZMINUS1_I"});

  PassSeq shown{RateGroup::R10, 27, 110};
  s.add<IName>("MODE", shown, {"RATIO_LIM.MODE_I.I_SW"});
  limiter_flags(s, shown, {"MAX_HP_LMT"});

  // _R10_TASK_28, after the extraction controller's activation flags: the P
  // feedback that the extraction controller and demand follow.
  PassSeq p_fdbk{RateGroup::R10, 28, 125};
  s.add<AName>("P_FDBK", p_fdbk, {"RATIO_LIM.FDBK_CALC.P_FDBK"});
  // The P feedback of the previous pass, followed by the extraction demand's
  // tracking while another mode is active.
  auto& p_fdbk_z = s.block<ZMinus1>("P_FDBK_Z", RateGroup::R10);
  s.wire(p_fdbk_z.IN, "P_FDBK.A_NAME");

  // _R10_TASK_28: the LP and HP minimum and LP maximum limit flags.
  PassSeq limits{RateGroup::R10, 28, 190};
  limiter_flags(s, limits, {"MAX_LP_LMT", "MIN_LP_LMT", "MIN_HP_LMT"});

  // Turbine-type flags (type 0 single valve, 1 extraction, 2 admission,
  // 3 extraction and admission). _R160_TASK_20: the single-valve flag, from
  // the type compare of the previous 160 ms pass.
  PassSeq single{RateGroup::R160, 20, 100};
  s.add<BName>("SINGLE_VALVE", single, {"IFACE_OUT_RATIO.EXT_INT.LT"});
  // _R160_TASK_32: the other flags.
  PassSeq types{RateGroup::R160, 32, 100};
  s.add<ICompare>("EXT_INT", types, {"IFACE_IN_RATIO.TURBINE_TYPE.I_NAME", 1});
  s.add<BName>("EXTRACTION_ONLY", types, {"EXT_INT.EQ"});
  s.add<ICompare>("ADM_INT", types, {"IFACE_IN_RATIO.TURBINE_TYPE.I_NAME", 2});
  s.add<BName>("ADMISSION_ONLY", types, {"ADM_INT.EQ"});
  s.add<BName>("ADMISS_EXTRACT", types, {"ADM_INT.GT"});
  s.add<Or<3>>("NOT_SINGLE_VALVE", types, {"EXTRACTION_ONLY.B_NAME", "ADMISSION_ONLY.B_NAME", "ADMISS_EXTRACT.B_NAME"});
  s.add<BName>("STEAM_MAP_USED", types, {"NOT_SINGLE_VALVE.OR"});
  PassSeq adm{RateGroup::R160, 32, 300};
  s.add<Or<2>>("ADM_EA_TURB", adm, {"ADMISSION_ONLY.B_NAME", "ADMISS_EXTRACT.B_NAME"});
  s.add<BName>("ANY_ADM_TURB", adm, {"ADM_EA_TURB.OR"});

  // _R160_TASK_102: the recommended maximum of R for the display.
  PassSeq display{RateGroup::R160, 102, 300};
  s.add<Subtract>("HP_MINUS_EXT", display, {"IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME", "IFACE_IN_RATIO.P_MAX.A_NAME"});
  s.add<AMax<2>>("MAX_EXH", display, {"IFACE_IN_RATIO.HA.A_NAME", "HP_MINUS_EXT.SUBTRACT"});
  s.add<AName>("R_MAX_RCMD", display, {"MAX_EXH.A_MAX"});
}

}  // namespace

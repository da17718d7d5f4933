// LP valve driver sheet. Every 10 ms: the transfer bias between the map-derived
// and the ratio limiter's LP demand (in the HP path's task), the fully
// decoupled demand, the high and low selects with the LP valve limiter, the
// manual override, the shutdown and load-rejection selects with their rate
// limits, the minimum-limit ramp, action, stroking, linearisation and the
// -25..100 % output clamp; later in the pass the LP-limiter in-control flags.
// The action settings and the maximum lift are made at 160 ms.
#include "application/speed/adjust_points.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/driver_blocks.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(LP_DRIVER, "speed") {
  SheetDecl& out = app.sheet("IFACE_OUT_VLV");
  SheetDecl& in_vlv = app.sheet("IFACE_IN_VLV");
  SheetDecl& act = app.sheet("CNFG_ACT").instance("ACT_01");
  constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";
  constexpr const char* LMT = "IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME";
  constexpr const char* ADM = "IFACE_IN_VLV.ADM_EA_TURB.B_NAME";

  // _R10_TASK_15, after the HP2 path: the LP transfer bias.
  PassSeq q{RateGroup::R10, 15, 800};
  in_vlv.add<AName>("LP_DMD", q, {"IFACE_OUT_RATIO.LP_DMD.A_NAME"});
  s.add<Subtract>("XT_LP_DIFF", q, {"IFACE_IN_VLV.LP_DMD.A_NAME", "K_VALS.LP_EA_0.CALCULATE"});
  s.add<Multiply<2>>("XT_LP_XFER", q, {"XT_LP_DIFF.SUBTRACT", "RATIO_XFER.RATIO_XFER.RAMP"});
  s.add<Add<2>>("XT_LP_BIAS", q, {"XT_LP_XFER.MULTIPLY", "K_VALS.LP_EA_0.CALCULATE"});

  // _R10_TASK_16: the LP path.
  q = {RateGroup::R10, 16, 100};
  in_vlv.add<ASw>("EXTR_OR_EXH", q,
                  {"IFACE_IN_VLV.F_DCLP_EXH.AND", "IFACE_OUT_EXH.EXH_PID.A_NAME", "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME"});
  in_vlv.add<AName>("FULL_D_LP_DMD", q, {"EXTR_OR_EXH.A_SW"});
  s.add<ASw>("LP_DMD", q, {"IFACE_IN_VLV.FULL_DECUP.B_NAME", "IFACE_IN_VLV.FULL_D_LP_DMD.A_NAME", "XT_LP_BIAS.ADD"});
  out.add<AName>("LP_LSS_DMD", q, {"LP_DRIVER.LP_DMD.A_SW"});
  // The limiter is a minimum on extraction turbines (high select, its low
  // clamp tested on the result of the high clamp) ...
  auto& hss = s.add<Hss<2>>("LP_HSS", q, {"LP_DMD.A_SW", LMT, "MAX_VLV.A_MIN", "IFACE_IN_VLV.LP_LIM_MIN.A_NAME"});
  hss.low_after_high = true;
  // ... and a maximum on admission turbines.
  s.add<Lss<2>>("LP_LSS", q, {"LP_DMD.A_SW", LMT, 100, -100});
  s.add<ASw>("ADM_TURB", q, {ADM, "LP_LSS.LSS_BUS", "LP_HSS.HSS_BUS"});
  s.add<ASw>("ADM_TURB_A_SW", q, {"IFACE_OUT_MAN.ENABLED.B_NAME", 100, "ADM_TURB.A_SW"});
  // A shutdown closes at once; its release opens at the fast rate.
  s.add<ASw>("SD", q, {ANY_SD, -1, 101});
  auto& sd_rate = s.add<RateLimit>("SD_RATE", q, {"SD.A_SW", "IFACE_IN_VLV.LP_FST_RATE.A_NAME"});
  s.tunable(sd_rate.ENBL, true);
  out.add<AName>("LP_SD_DMD", q, {"LP_DRIVER.SD_RATE.RATE_LIMIT"});
  in_vlv.add<AName>("LD_REJECT_LP", q, {"LOAD_REJECT.LD_REJECT_LP.A_SW"});
  auto& ld = s.add<RateLimit>("LD_RJCT", q, {"IFACE_IN_VLV.LD_REJECT_LP.A_NAME", "IFACE_IN_VLV.LP_SLOW_RATE.A_NAME"});
  s.tunable(ld.ENBL, true);
  auto& lp_sd = s.add<Lss<4>>("LP_SD", q,
                              {"ADM_TURB_A_SW.A_SW", "SD_RATE.RATE_LIMIT", "IFACE_OUT_MAN.LP_MAN_OUT.A_NAME",
                               "LD_RJCT.RATE_LIMIT", "IFACE_IN_VLV.LP_LIM_MAX.A_NAME", -100});
  lp_sd.low_after_high = true;
  out.add<BName>("MAX_LP", q, {"LP_DRIVER.LP_SD.HI_LIM_I"});
  out.add<BName>("LP_LIM_SD", q, {"LP_DRIVER.LP_SD.SEL_2"});
  s.add<ASw>("LIM_MIN", q, {ANY_SD, 0, "IFACE_IN_VLV.LP_LIM_MIN.A_NAME"});
  auto& min_rate = s.add<RateLimit>("LIM_MIN_RATE", q, {"LIM_MIN.A_SW", "IFACE_IN_VLV.LP_FST_RATE.A_NAME"});
  s.tunable(min_rate.ENBL, true);
  s.add<UpperFirstLimiter>("A_LIMITER", q, {"LP_SD.LSS_BUS", "LIM_MIN_RATE.RATE_LIMIT", "IFACE_IN_VLV.LP_LIM_MAX.A_NAME"});
  s.add<PropEn>("FORWRD_REV", q, {"A_LIMITER.A_LIMITER", "REV_SP.A_SW", "REV_GAIN.A_SW", "IFACE_IN_VLV.LP_USED.B_NAME"});
  declare_linearized_output(s, q, "STRK_DRVR_LP.ENBL_STRK_LP.AND", "ACT_MUX.FRC_SEL.OUT_5", "ACTLPADJUST", "LP_ACT");
  out.add<BName>("LP_LINEAR_ALM", q, {"LP_DRIVER.LINEARIZE.LIMIT_ALM"});
  auto& used = s.add<EnabledGroup>("OR_USED:LP", q, {"OR_USED.OR"});
  s.add<ALimiter>("LP", used.members, {"LP_ACT.A_NAME", -25, 100});
  out.add<AName>("LP_DMD", q, {"LP_DRIVER.LP.A_LIMITER"});
  act.add<AName>("LP_DMD", q, {"LP_DRIVER.LP.A_LIMITER"});

  // Ends of the 10 ms pass.
  s.wire(s.block<ZMinus1>("FDBK_TO_RLIM", RateGroup::R10).IN, "A_LIMITER.A_LIMITER");
  struct Delayed {
    const char* name;
    const char* source;
  };
  for (const Delayed& d : {Delayed{"LP_SD_SEL_3_Z", "LP_SD.SEL_3"}, Delayed{"EXT_LP_LIM_Z", "LP_HSS.SEL_2"},
                           Delayed{"ADM_LP_LIM_Z", "LP_LSS.SEL_2"}, Delayed{"EXT_RL_CNTL_Z", "LP_HSS.SEL_1"},
                           Delayed{"ADM_RL_CNTL_Z", "LP_LSS.SEL_1"}})
    s.wire(s.block<ZMinus1B>(d.name, RateGroup::R10).IN, d.source);

  // _R10_TASK_20: the LP demand after the shutdown select, for the
  // extraction feedback.
  q = {RateGroup::R10, 20, 100};
  out.add<AName>("LP_SD_LSS", q, {"LP_DRIVER.LP_SD.LSS_BUS"});

  // _R10_TASK_22: the LP limiter in control, from the selects of the
  // previous pass.
  q = {RateGroup::R10, 22, 100};
  constexpr const char* F_DECUP = "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME";
  constexpr const char* RL_CTRL = "IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME";
  s.add<BSw>("TURB_TYPE", q, {ADM, "ADM_LP_LIM_Z.ZMINUS1_B", "EXT_LP_LIM_Z.ZMINUS1_B"});
  s.add<BSw>("LP_LMTR_CTRL_B_SW", q, {F_DECUP, "TURB_TYPE.B_SW", RL_CTRL});
  s.add<BName>("LP_LIM_CTRL", q, {"LP_LMTR_CTRL_B_SW.B_SW"});
  s.add<BSw>("LP_LIM_CTRL_B_SW", q, {F_DECUP, 0, RL_CTRL});
  s.add<Not>("RATIO_LIM_CNTRL", q, {"LP_LIM_CTRL_B_SW.B_SW"});
  out.add<BName>("LP_LIM_CNTRL", q, {"LP_DRIVER.LP_LIM_CTRL.B_NAME"});
  out.add<BName>("LP_RL_CNTRL", q, {"LP_DRIVER.RATIO_LIM_CNTRL.NOT"});
  s.add<BSw>("FULL_DCPL_P_CNTL", q, {ADM, "ADM_RL_CNTL_Z.ZMINUS1_B", "EXT_RL_CNTL_Z.ZMINUS1_B"});
  out.add<BName>("FULL_DCPL_P_CNTRL", q, {"LP_DRIVER.FULL_DCPL_P_CNTL.B_SW"});

  // _R160_TASK_80: action settings, maximum lift, output configured.
  q = {RateGroup::R160, 80, 300};
  s.add<BName>("REV_ACTING", q, {"IFACE_IN_VLV.INVERT_LP_DMD.B_NAME"});
  s.add<ASw>("REV_GAIN", q, {"REV_ACTING.B_NAME", 1, -1});
  s.add<ASw>("REV_SP", q, {"REV_ACTING.B_NAME", 100, 0});
  s.add<AMin<2>>("MAX_VLV", q, {"IFACE_IN_RATIO.LP_MAX_LIFT.A_NAME", 100});
  s.add<Or<1>>("OR_USED", q, {"IFACE_IN_VLV.LP_USED.B_NAME"});
}

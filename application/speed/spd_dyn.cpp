// Speed PID dynamics: whether the on-line gains apply (both breakers closed,
// or a unit that is not a generator set above the on-line level, or as a
// contact selects), the off-line and on-line single gain sets, which take the
// tuner's proposal on an accept command, and the proportional-gain factor of
// ratio control.
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

constexpr const char* SHIFT_KEY = "VANTAT92_IO.KEYPAD_T92.SHIFT";

// A gain of one set: loaded with the tuner's proposal when `load` rises and
// held within its range; the shift key enables entry at the keypad.
void gain(SheetDecl& s, PassSeq& q, const char* name, double init, double lo, double hi, const char* load,
          const char* value) {
  settings::sampled(s, q, name, init, lo, hi, {},
                    {.enter = SHIFT_KEY, .lo = lo, .hi = hi, .load = load, .value = value});
}

TC_SHEET(SPD_DYN, "speed") {
  // _R10_TASK_10, before the gain selection of the speed controller.
  PassSeq q{RateGroup::R10, 10, 140};
  auto& gt = s.add<ACompare>("SPD_GT_MIN", q, {"MPU.TURB_SPD.A_NAME", "CMPR_ONL_LVL.SAMP_TUNE"});
  s.tunable(gt.HYSTER, -50, -500, 500);
  s.add<And<2>>("ABOVE_MIN", q, {"CNFG_CHECK.N_GEN_SET.NOT", "SPD_GT_MIN.A_COMPARE"});
  app.sheet("IFACE_IN_SPEED").add<BName>("BOTH_BRKRS", q, {"IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME"});
  s.add<Or<2>>("HI_GAINS", q, {"ABOVE_MIN.AND", "IFACE_IN_SPEED.BOTH_BRKRS.B_NAME"});
  s.add<BSw>("SW_DYN", q, {"BI_MUX.ONLINE_DYN_USED.B_NAME", "BI_MUX.ONLINE_DYN_CONT.B_NAME", "HI_GAINS.OR"});

  // _R80_TASK_12.
  q = {RateGroup::R80, 12, 500};
  s.add<Not>("NOT_ONLINE", q, {"HI_GAINS.OR"});

  // _R160_TASK_57: the single gain sets, the on-line level and the gain factor.
  q = {RateGroup::R160, 57, 1000};
  constexpr const char* OFFLINE = "SPD_GAINS.ACPT_OFFLINE.AND";
  constexpr const char* ONLINE = "SPD_GAINS.INIT_1.OR";
  constexpr const char* P = "SPD_CTRL.P_CALC.DIVIDE";
  constexpr const char* I = "SPD_CTRL.SPD_PID.CALC_I";
  constexpr const char* D = "SPD_CTRL.SPD_PID.CALC_SDR";
  gain(s, q, "P_OFFLINE", 5, 0, 100, OFFLINE, P);
  gain(s, q, "I_OFFLINE", 0.5, 0.0099, 50, OFFLINE, I);
  gain(s, q, "D_OFFLINE", 5, 0.0099, 100, OFFLINE, D);
  gain(s, q, "P_ONLINE", 5, 0, 100, ONLINE, P);
  gain(s, q, "I_ONLINE", 0.5, 0.0099, 50, ONLINE, I);
  gain(s, q, "D_ONLINE", 5, 0.0099, 100, ONLINE, D);
  // The on-line level is reloaded with minimum governor by the power-up
  // pulse and held between minimum and maximum governor (minimum governor
  // when they cross).
  settings::sampled(s, q, "CMPR_ONL_LVL", 0, -1e38, 1e38, {},
                    {.enter = 0,
                     .lo = "CNFG_SETPT.MIN_GOV.A_NAME",
                     .hi = "CNFG_SETPT.MAX_GOV.A_NAME",
                     .load = "SPDC.H_SPD_SET.B_SW",
                     .value = "CNFG_SETPT.MIN_GOV.A_NAME"});

  // K5 / (K1 K5 - K2 K4): the factor that keeps the loop gain of the speed
  // PID through the steam map; a fixed selector uses the tunable instead.
  s.add<Multiply<2>>("TERM1", q, {"IFACE_OUT_RATIO.K1_SEL.A_NAME", "IFACE_OUT_RATIO.K5_SEL.A_NAME"});
  s.add<Multiply<2>>("TERM2", q, {"IFACE_OUT_RATIO.K2_SEL.A_NAME", "IFACE_OUT_RATIO.K4_SEL.A_NAME"});
  s.add<Subtract>("DEN_TERM", q, {"TERM1.MULTIPLY", "TERM2.MULTIPLY"});
  s.add<Divide>("P_GAIN_ADJ", q, {"IFACE_OUT_RATIO.K5_SEL.A_NAME", "DEN_TERM.SUBTRACT"});
  auto& force = s.add<ASw>("FORCE_GFACTOR", q);
  s.constant(force.CTRL, 1);
  s.tunable(force.NO, 1, 0.1, 2);
  s.wire(force.NC, "P_GAIN_ADJ.DIVIDE");
  s.add<Not>("MODE0_ERROR_NOT", q, {"CNFG_CHECK_MAP.MODE0_ERROR.OR"});
  s.add<And<4>>("OFF_RATIO_AND", q,
                {"IFACE_OUT_RATIO.OFF_RATIO.B_NAME", "IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT",
                 "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "MODE0_ERROR_NOT.NOT"});
  s.add<ASw>("P_GAIN_ADJ_A_SW", q, {"OFF_RATIO_AND.AND", "FORCE_GFACTOR.A_SW", 1});
}

}  // namespace

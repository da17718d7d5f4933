// HP valve driver sheet. Every 10 ms: the maximum-S protection that sets the
// upper clamp of the HP select, the five-input low select of the controllers
// that forms the speed/load demand S, then (after the ratio limiter) the
// transfer bias, the manual override, the HP select with the valve limiter,
// manual demand, load rejection and trip, pressure compensation, split-valve
// gain, forward or reverse action, stroking and the linearisation curve. The
// compensation curve, its ramp and alarm run at 40 ms, the compensation
// disable at 20 ms, the stroke-enable pulse and the protection permissive at
// 80 ms, the settings and the stroke latch at 160 ms.
#include <string>

#include "application/common/settings.h"
#include "application/speed/adjust_points.h"
#include "blocks/arith.h"
#include "blocks/driver_blocks.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "application/speed/speed_pieces.h"
#include "executive/registry.h"

namespace {

// The maximum-S limiter names its rates RATE_UP and RATE_DN.
struct MaxSRateLimit : RateLimit {
  void pins(PinList& p) {
    p.out(RATE_LIMIT, "RATE_LIMIT");
    p.in(IN, "IN");
    p.in(UP_RATE, "RATE_UP");
    p.in(DN_RATE, "RATE_DN");
    p.in(ENBL, "ENBL");
    p.hidden(MEM, "MEM");
  }
};

TC_SHEET(HP_DRIVER, "speed") {
  SheetDecl& out = app.sheet("IFACE_OUT_VLV");
  SheetDecl& in_vlv = app.sheet("IFACE_IN_VLV");

  // _R10_TASK_13, after the inlet and exhaust PIDs and before the ratio
  // limiter: maximum-S protection, then the S select.
  PassSeq q{RateGroup::R10, 13, 100};
  s.add<ACompare>("RATIO_XFER_0", q, {"RATIO_XFER.RATIO_XFER.RAMP", 0});  // A_EQUAL: transfer ramp at 0
  auto& prot = s.add<And<6>>("USE_MAX_S_PROT", q,
                             {"RESET_MAX_LIM.AND", "IFACE_OUT_SPEED.MIN_SPD_REACHED.B_NAME",
                              "IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT", "RATIO_XFER_0.A_EQUAL",
                              "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME"});
  s.tunable(prot.IN[5], true);
  s.add<ASw>("USE_MAP_LIM", q, {"IFACE_OUT_RATIO.ON_RATIO.B_NAME", 100, "RATIO_CALC.HP_MAX_S_LIM_EA.CALCULATE"});
  s.add<ASw>("USE_EA_LIM", q,
             {"IFACE_IN_VLV.ADMISS_EXTRACT.B_NAME", "USE_MAP_LIM.A_SW", "RATIO_LIM.HP_MAX_S_LIM_Z.ZMINUS1"});
  s.add<ASw>("USE_EA_LIM_A_SW", q, {"USE_MAX_S_PROT.AND", "USE_EA_LIM.A_SW", 100});
  auto& os = s.add<OneShot>("OFF_RATIO_ONE_SHOT", q, {"IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
  s.tunable(os.DLY_TIME, 0.01, 0, 0.1);
  s.add<Not>("NOT", q, {"OFF_RATIO_ONE_SHOT.ONE_SHOT"});
  s.add<And<2>>("RESET_MAX_LIM_OR", q, {"RESET_MAX_LIM.AND", "NOT.NOT"});
  auto& rate = s.add<MaxSRateLimit>("MAX_HP_RATE_LIM", q, {"USE_EA_LIM_A_SW.A_SW"});
  s.tunable(rate.UP_RATE, 1, 0.1, 5);
  s.tunable(rate.DN_RATE, 1, 0.1, 5);
  s.wire(rate.ENBL, "RESET_MAX_LIM_OR.AND");
  s.add<AMin<2>>("HP_MAX_S_LIM", q, {"MAX_HP_RATE_LIM.RATE_LIMIT", "IFACE_IN_VLV.HP_MAX_LIFT.A_NAME"});
  s.add<Lss<5>>("S_LSS", q,
                {"IFACE_IN_VLV.SPD_PID.A_NAME", "IFACE_IN_VLV.AUX_USE.A_NAME", "IFACE_IN_VLV.INL_USE.A_NAME",
                 "IFACE_IN_VLV.EXH_USE.A_NAME", "ACCEL_CTRL.ACCEL_DIS_SW.A_SW", 100, 0});
  out.add<AName>("LSS_OUT", q, {"HP_DRIVER.S_LSS.LSS_BUS"});
  for (int k = 1; k <= 4; ++k)
    out.add<BName>("ACT_LSS_SEL_" + std::to_string(k), q, {"HP_DRIVER.S_LSS.SEL_" + std::to_string(k)});
  out.add<BName>("ACT_LSS_HI_LIM_I", q, {"HP_DRIVER.S_LSS.HI_LIM_I"});

  // _R10_TASK_15, after the ratio limiter: the HP path.
  q = {RateGroup::R10, 15, 300};
  in_vlv.add<AName>("HP_DMD", q, {"IFACE_OUT_RATIO.HP_DMD.A_NAME"});
  s.add<Subtract>("XT_S_DIFF", q, {"IFACE_IN_VLV.HP_DMD.A_NAME", "S_LSS.LSS_BUS"});
  s.add<Multiply<2>>("XT_S_XFER", q, {"XT_S_DIFF.SUBTRACT", "RATIO_XFER.RATIO_XFER_SW.A_SW"});
  s.add<Add<2>>("XT_S_BIAS", q, {"S_LSS.LSS_BUS", "XT_S_XFER.MULTIPLY"});
  s.add<ASw>("MAN_OVRD", q, {"IFACE_OUT_MAN.ENABLED.B_NAME", 100, "XT_S_BIAS.ADD"});
  out.add<AName>("HP_CONTROL_VAL", q, {"HP_DRIVER.MAN_OVRD.A_SW"});
  in_vlv.add<AName>("LD_REJECT", q, {"IFACE_OUT_SPEED.LD_REJCT_LSS.A_NAME"});
  s.add<ASw>("TRIP", q, {"IFACE_IN_VLV.ANY_SD.B_NAME", 0, 101});
  // The low limit is tested separately on the result of the high clamp.
  auto& hp_lss = s.add<Lss<5>>("HP_LSS", q,
                               {"MAN_OVRD.A_SW", "IFACE_OUT_VLV.V1LMTR_VAL.A_NAME", "IFACE_OUT_MAN.HP_MAN_OUT.A_NAME",
                                "IFACE_IN_VLV.LD_REJECT.A_NAME", "TRIP.A_SW", "HP_MAX_S_LIM.A_MIN", 0});
  hp_lss.low_after_high = true;
  out.add<AName>("HP_LSS_OUT", q, {"HP_DRIVER.HP_LSS.LSS_BUS"});
  out.add<BName>("HP_LSS_SEL_3", q, {"HP_DRIVER.HP_LSS_SEL_3_Z.ZMINUS1_B"});
  out.add<BName>("HP_LSS_SEL_4", q, {"HP_DRIVER.HP_LSS.SEL_4"});
  out.add<BName>("HP_LSS_HI_LIM_I", q, {"HP_DRIVER.HP_LSS.HI_LIM_I"});
  s.add<Multiply<2>>("HP_P_COMP", q, {"HP_LSS.LSS_BUS", "P_COMP_MULT.RAMP"});
  s.add<Multiply<2>>("ACT_1", q, {"HP_P_COMP.MULTIPLY", "HP2_DRIVER.GAIN.DIVIDE"});
  s.add<AMin<2>>("HP_MAX", q, {"ACT_1.MULTIPLY", 100});
  s.add<Prop>("FORWRD_REV", q, {"HP_MAX.A_MIN", "REV_SP.A_SW", "REV_GAIN.A_SW"});
  declare_linearized_output(s, q, "STRK_LTCH.LATCH_R", "ACT_MUX.FRC_SEL.OUT_2", "ACT1ADJUST", "HP_ACT");
  // _R10_TASK_22 and _R10_TASK_24: the HP select's winner flags for the
  // valve-limiter and speed-in-control logic.
  q = {RateGroup::R10, 22, 50};
  out.add<BName>("HP_LSS_SEL_2", q, {"HP_DRIVER.HP_LSS.SEL_2"});
  q = {RateGroup::R10, 24, 50};
  out.add<BName>("HP_LSS_SEL_1", q, {"HP_DRIVER.HP_LSS.SEL_1"});

  // Ends of the 10 ms pass.
  struct Delayed {
    const char* name;
    const char* source;
    bool real;
  };
  for (const Delayed& d : {Delayed{"FDBK_TO_RLIM", "HP_LSS.LSS_BUS", true},
                           Delayed{"HP_HI_LIM_Z", "HP_LSS.HI_LIM_I", false},
                           Delayed{"HP_LSS_SEL_3_Z", "HP_LSS.SEL_3", false},
                           Delayed{"LSS_SEL_5_Z", "S_LSS.SEL_5", false},
                           Delayed{"RATIO_XFER_Z", "RATIO_XFER.RATIO_XFER.RAMP", true}}) {
    if (d.real)
      s.wire(s.block<ZMinus1>(d.name, RateGroup::R10).IN, d.source);
    else
      s.wire(s.block<ZMinus1B>(d.name, RateGroup::R10).IN, d.source);
  }

  // _R20_TASK_12: compensation disabled when not configured or the inlet
  // pressure is failed or missing.
  q = {RateGroup::R20, 12, 150};
  s.add<Or<3>>("DISABLE_P_COMP", q,
               {"P_COMP_NOT_CNFG.NOT", "AI_MUX.SIM_INL_FLT_SW.B_SW", "CNFG_CHECK.NO_INL_PRES_AI.NOT"});

  // _R40_TASK_20: the compensation curve before its ramp, the alarm after.
  q = {RateGroup::R40, 20, 115};
  auto& crv = s.add<FmaCurve<7>>("P_COMP_CRV", q, {"AI_MUX.INLET_PRES.A_NAME"});
  const char* xs[] = {"P_1.A_NAME", "P_1_ADD.ADD", "P_2.A_NAME", "P_3.A_NAME", "P_4.A_NAME", "P_5.A_NAME", "P_5_ADD.ADD"};
  const char* ys[] = {"MULT_1.A_NAME", "MULT_1.A_NAME", "MULT_2.A_NAME", "MULT_3.A_NAME",
                      "MULT_4.A_NAME", "MULT_5.A_NAME", "MULT_5.A_NAME"};
  for (int k = 0; k < 7; ++k) {
    s.wire(crv.X[k], xs[k]);
    s.wire(crv.Y[k], ys[k]);
  }
  declare_HP_DRIVER_comp_ramp(app);
  q = {RateGroup::R40, 20, 121};
  s.add<Not>("IO_LOCK_NOT", q, {"MASTER.IO_LOCK.B_NAME"});
  s.add<And<2>>("NO_AI_CNFG", q, {"CNFG_CHECK.NO_INL_PRES_AI.NOT", "IO_LOCK_NOT.NOT"});
  s.add<Or<2>>("P_COMP_ALM", q, {"P_COMP_CRV.LIMIT_ALM", "NO_AI_CNFG.AND"});
  s.add<And<2>>("P_COMP_ALM_AND", q, {"P_COMP_ALM.OR", "IFACE_IN_VLV.USE_PRESS_COMP.B_NAME"});
  out.add<BName>("P_COMP_CRV_LIMIT_ALM", q, {"HP_DRIVER.P_COMP_ALM_AND.AND"});

  // _R80_TASK_26 (synchronizer task): protection permissive and the
  // stroke-enable pulse of 1.5 s.
  q = {RateGroup::R80, 26, 500};
  s.add<Not>("NOT_RST_SEQ", q, {"SPDC.A00_STEP.SFC_STEP"});
  s.add<And<2>>("RESET_MAX_LIM", q, {"SHUTDOWNS.NOT_SD.NOT", "NOT_RST_SEQ.NOT"});
  auto& enbl = in_vlv.add<BName>("HP_STRK_ENBL", q);
  in_vlv.tunable(enbl.IN, false);
  s.add<OneShot>("YES_PLS", q, {"IFACE_IN_VLV.HP_STRK_ENBL.B_NAME", 1.5});

  // _R160_TASK_80: driver settings.
  q = {RateGroup::R160, 80, 100};
  for (int k = 1; k <= 5; ++k) {
    auto& pt = s.add<AName>("P_" + std::to_string(k), q);
    s.tunable(pt.IN, k, 0, 20000);
  }
  auto& p1 = s.add<Add<2>>("P_1_ADD", q, {"P_1.A_NAME"});
  s.tunable(p1.IN[1], 0.0001, 0, 0.1);
  auto& p5 = s.add<Add<2>>("P_5_ADD", q, {"P_5.A_NAME"});
  s.tunable(p5.IN[1], 0.0001, 0, 0.1);
  for (int k = 1; k <= 5; ++k) {
    auto& m = s.add<AName>("MULT_" + std::to_string(k), q);
    s.tunable(m.IN, 1, 0.5, 1.5);
  }
  s.add<Not>("P_COMP_NOT_CNFG", q, {"CNFG_OPERATE.USE_PRESS_COMP.B_NAME"});
  settings::real(s, q, "MIN_XY", -10, -110, 110);
  s.add<ASw>("REV_GAIN", q, {"IFACE_IN_VLV.INVERT_HP_DMD.B_NAME", 1, -1});
  s.add<ASw>("REV_SP", q, {"IFACE_IN_VLV.INVERT_HP_DMD.B_NAME", 100, 0});
  // Stroking starts only while shut down and ends when the shutdown clears.
  s.add<And<2>>("ENBL_STRK", q, {"YES_PLS.ONE_SHOT", "IFACE_IN_VLV.ANY_SD.B_NAME"});
  auto& disbl = in_vlv.add<BName>("HP_STRK_DISBL", q);
  in_vlv.tunable(disbl.IN, false);
  auto& rst = s.add<Or<6>>("RST_STRK", q,
                           {"IFACE_IN_VLV.HP_STRK_DISBL.B_NAME", "SHUTDOWNS.NOT_SD.NOT", "VANTAT92_IO.KEYPAD_T92.ESTOP",
                            "CALMODE.NOTCALMODE.B_NAME"});
  s.tunable(rst.IN[4], false);
  s.wire(rst.IN[5], "SHUTDOWNS.CONFIG_ERROR.B_NAME");
  s.add<LatchR>("STRK_LTCH", q, {"ENBL_STRK.AND", "RST_STRK.OR"});
  s.add<Not>("NOT_STRK", q, {"STRK_LTCH.LATCH_R"});
}

}  // namespace

// _R40_TASK_20, after the compensation curve: the compensation factor ramps
// towards 1.0 while compensation is disabled, else towards the curve value.
void declare_HP_DRIVER_comp_ramp(AppDecl& app) {
  SheetDecl& s = app.sheet("HP_DRIVER");
  PassSeq q{RateGroup::R40, 20, 120};
  auto& ramp = s.add<Ramp<2, 1>>("P_COMP_MULT", q);
  s.wire(ramp.P_SEL[0], "DISABLE_P_COMP.OR");
  s.preset(ramp.P_SP[0], 1.0);
  s.preset(ramp.P_SEL[1], 1);
  s.wire(ramp.P_SP[1], "P_COMP_CRV.CURVES_2");
  s.preset(ramp.R_SEL[0], 1);
  s.tunable(ramp.R_SP[0], 0.001, 0.001, 1);
  s.preset(ramp.PREV, 1.0);  // the factor starts at 1 at power-up
}

// LP valve-limiter sheet: a ramped floor under the LP valve demand. The
// limiter moves between its minimum and maximum, to a preset, or to a position
// the operator entered, at the slow, fast, tracking, entered or a forced rate.
// The chart's steps route it: off (forced to the minimum position), manual
// stroke (raise and lower commands act), the automatic start and enable
// strokes, normal shutdown and a failed process value. A snap position just
// below the present LP demand replaces the minimum while the limiter is forced
// on a loss of speed control off ratio or on the automatic and manual
// disables, so the LP valve stays where it is. An entered position outside
// the minimum ... maximum range is refused and, left out of range, replaced by
// the last accepted one. The 160 ms part forms the step flags, the rates and
// the at-limit flags; the 40 ms part lags the limiter value for the LP driver
// and the ratio limiter.
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/inverted_gate.h"
#include "blocks/lags.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";
constexpr const char* DSBL_DI = "RMT_LOCAL.DSBL_DI.NOT";
constexpr const char* LIM_MIN = "IFACE_IN_VLV.LP_LIM_MIN.A_NAME";
constexpr const char* LIM_MAX = "IFACE_IN_VLV.LP_LIM_MAX.A_NAME";
constexpr const char* SLOW_RATE = "IFACE_IN_VLV.LP_SLOW_RATE.A_NAME";
constexpr const char* EXTRACTION_ONLY = "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME";
constexpr int kStored = 2, kPulse = 5;
constexpr float kStepRate = 32500;  // percent per second: a jump

std::string vlv(const char* pin) { return std::string("IFACE_IN_VLV.") + pin; }

void declare_LP_LIMTER(AppDecl& app) {
  SheetDecl& s = app.sheet("LP_LIMTER");

  // _R10_TASK_33: the snap position, a margin below the present LP demand
  // and never below the minimum, and the loss of speed control off ratio on
  // an extraction-only turbine.
  PassSeq q{RateGroup::R10, 33, 200};
  auto& snap = s.add<Subtract>("LP_SNAP_POS", q, {"IFACE_OUT_VLV.LP_SD_LSS.A_NAME"});
  s.tunable(snap.IN_2, 2, 0.5, 5);
  s.add<AMax<2>>("LP_SNAP_POS_LIM", q, {"LP_SNAP_POS.SUBTRACT", LIM_MIN});
  s.add<And<3>>("SPD_LOST", q, {"RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT", "RATIO_XFER.ON_RATIO.NOT", EXTRACTION_ONLY});

  // _R80_TASK_28: snap requests, commands, the entered position and the ramp.
  q = {RateGroup::R80, 28, 100};
  auto& snap_os = s.add<OneShot>("SNAP_OS", q, {"OFF_MAP_OPEN_LP.AND"});
  s.tunable(snap_os.DLY_TIME, 0.16, 0.08, 0.4);
  s.wire(snap_os.RST, 0);
  s.add<BSw>("EXT_DSBL_LP_SNAP", q, {"CNFG_EXTRACT.USE_AUTO_ENBL.OR", "SNAP_OS.ONE_SHOT", 0});
  s.wire(s.block<ZMinus1B>("LP_LIM_NOT_MAX_Z", RateGroup::R80).IN, "IFACE_OUT_VLV.LP_LIM_NOT_MAX.NOT");
  s.add<And<4>>("MANUAL_EXT_DISABLE", q,
                {"CNFG_EXTRACT.NO_AUTO_ENBL.AND", "AUTO_STROKE.B_NAME", "LP_LIM_NOT_DELAY.DELAY",
                 "LP_LIM_NOT_MAX_Z.ZMINUS1_B"});
  auto& snap_man = s.add<OneShot>("SNAP_OS_MAN", q, {"MANUAL_EXT_DISABLE.AND"});
  s.tunable(snap_man.DLY_TIME, 0.16, 0.08, 0.4);
  s.wire(snap_man.RST, 0);
  s.add<Or<3>>("EXT_DSBL_OR_LST_SPD", q, {"EXT_DSBL_LP_SNAP.B_SW", "SPD_LOST.AND", "SNAP_OS_MAN.ONE_SHOT"});
  s.add<Or<3>>("OR_FRC", q, {"EXT_DSBL_OR_LST_SPD.OR", ANY_SD, "OFF.B_NAME"});

  // Lower: display, Modbus, a held setting, and the contact seen closed in
  // two passes running, latched by its closing until a raise pulse, the
  // contacts are disabled or a normal shutdown; in manual stroke only, but
  // the steps and the controlled stop lower in any case.
  auto& close = s.add<Or<3>>("CLOSE", q, {"MOD_BW.BW_CMD.SEL_65", 0, vlv("LP_VLIM_LWR.B_NAME")});
  s.constant(close.IN[1], 0);
  s.add<Delay>("DI_LWR_DLY", q, {"BI_MUX.LP_VLV_LIM_CLOSE.B_NAME", 0.08, 0.08});
  s.add<BAction>("PLS_LW", q, {kPulse, 0, "DI_LWR_DLY.DELAY", 0, 0, 0});
  s.add<BAction>("CLS_LTCH_D", q, {kStored, 0, "PLS_LW.B_ACTION", "RSE_PLS.B_ACTION", DSBL_DI, "NSD.B_NAME"});
  s.add<And<2>>("VLV_LMT_CL", q, {"DI_LWR_DLY.DELAY", "CLS_LTCH_D.B_ACTION"});
  s.add<Or<2>>("CLS_LMTR", q, {"CLOSE.OR", "VLV_LMT_CL.AND"});
  s.add<And<2>>("CLS_LMTR_AND", q, {"CLS_LMTR.OR", "MANUAL.B_NAME"});
  s.add<Or<6>>("LOWER", q,
               {"OR_FRC.OR", "CNTRL_STOP.CLS_LP_LMTR.AND", "CLS_LMTR_AND.AND", "AUTO_ENABLE_SW.NO",
                "EXT_ADM_PV_FAIL.NO", "NSD_ACTIVE.NC"});

  // The lower target: the snap position while a snap is held, else 0, when
  // forced; the minimum otherwise.
  s.add<Delay>("HOLD_SNAP_VAL", q, {"EXT_DSBL_OR_LST_SPD.OR", 0, 0.08});
  s.add<ASw>("SNAP_OR_MIN_POS", q, {"HOLD_SNAP_VAL.DELAY", "LP_SNAP_POS_LIM.A_MAX", 0});
  s.add<ASw>("MIN_POS", q, {"OR_FRC.OR", "SNAP_OR_MIN_POS.A_SW", LIM_MIN});

  // Raise: the same sources, the contact acting at once; in manual stroke
  // only, besides the steps that raise.
  auto& open = s.add<Or<3>>("OPEN", q, {vlv("LP_VLIM_RSE.B_NAME"), "MOD_BW.BW_CMD.SEL_64", 0});
  s.constant(open.IN[2], 0);
  s.add<BAction>("PLS_RW", q, {kPulse, 0, "BI_MUX.LP_VLV_LMT_OPEN.B_NAME", 0, 0, 0});
  s.add<BAction>("OPN_LTCH_D", q, {kStored, 0, "PLS_RW.B_ACTION", "LWR_PLS.B_ACTION", DSBL_DI, "NSD.B_NAME"});
  s.add<And<2>>("VLV_LMT_OP", q, {"BI_MUX.LP_VLV_LMT_OPEN.B_NAME", "OPN_LTCH_D.B_ACTION"});
  s.add<Or<2>>("OPN_LMTR", q, {"OPEN.OR", "VLV_LMT_OP.AND"});
  s.add<And<2>>("AND_RAISE", q, {"OPN_LMTR.OR", "MANUAL.B_NAME"});
  s.add<Or<5>>("RAISE", q,
               {"AUTO_STROKE.B_NAME", "AND_RAISE.AND", "AUTO_ENABLE_SW.NC", "NSD_ACTIVE.NO", "EXT_ADM_PV_FAIL.NC"});

  // The entered position: an entry left out of range for the set time is
  // replaced by the last accepted position.
  auto& entr = s.add<SampledTune>("ENTR_LP_LIM_SP", q);
  s.tunable(entr.TUNE, 0, -1e30, 1e30);
  s.constant(entr.ENBL_ENTER, 1);
  s.wire(entr.LO_LIM, -1);
  s.wire(entr.HI_LIM, 1e38);
  s.wire(entr.LOAD, "SAMPLE_Z.ZMINUS1_B");
  s.wire(entr.LOAD_VAL, "ENTR_SP_Z.ZMINUS1");
  s.add<ACompare>("SP_MIN", q, {LIM_MIN, "ENTR_LP_LIM_SP.SAMP_TUNE", 0});
  s.add<AndInv<0b10, 2>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE", "SP_MIN.A_EQUAL"});
  s.add<ACompare>("SP_MAX", q, {"ENTR_LP_LIM_SP.SAMP_TUNE", LIM_MAX, 0});
  s.add<AndInv<0b10, 2>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE", "SP_MAX.A_EQUAL"});
  s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"});
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"});

  // Go-to: a valid entry accepted by the operator's command; the latch holds
  // until the go-to ends (previous pass).
  s.add<And<2>>("GOTO_CMD", q, {vlv("LP_TUNED_OK.B_NAME"), "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "H_SER_Z.ZMINUS1_B"});
  s.add<ASw>("ENTR_LP_LIM_SP_A_SW", q, {"H_SER_OK.ONE_SHOT", "ENTR_LP_LIM_SP.SAMP_TUNE", "ENTR_SP_Z.ZMINUS1"});

  // The automatic start stroke runs fast until the load sequence completes
  // (not in calibration), the enable stroke while it lowers on ratio control.
  s.add<And<3>>("PRE_START", q, {"AUTO_STROKE.B_NAME", "CALMODE.NOTCALMODE.B_NAME", "LOAD.NOT_COMPLE.NOT"});
  s.add<Or<2>>("USE_FAST", q, {"PRE_START.AND", "LP_TO_MIN.AND"});

  // The ramp: lower to the minimum position, the preset, raise to the
  // maximum, go to the entered position.
  auto& r = s.add<Ramp<4, 4>>("LP_RAMP", q);
  s.wire(r.DFLT_RATE, SLOW_RATE);
  const Src rate_sel[4] = {"OR_FRC.OR", "USE_FAST.OR", "NSD.B_NAME", "H_SER_LAT.LATCH_R"};
  const Src rate_sp[4] = {kStepRate, vlv("LP_FST_RATE.A_NAME"), "TRACK_RATE.HSS_BUS", "ENTRD_RATE.SAMP_TUNE"};
  for (std::size_t k = 0; k < 4; ++k) {
    s.wire(r.R_SEL[k], rate_sel[k]);
    s.wire(r.R_SP[k], rate_sp[k]);
  }
  s.wire(r.P_SEL[0], "LOWER.OR");
  s.constant(r.P_SEL[1], 0);
  s.wire(r.P_SEL[2], "RAISE.OR");
  s.wire(r.P_SEL[3], "H_SER_LAT.LATCH_R");
  s.wire(r.P_SP[0], "MIN_POS.A_SW");
  s.tunable(r.P_SP[1], 0, 0, 100);
  s.wire(r.P_SP[2], LIM_MAX);
  s.wire(r.P_SP[3], "ENTR_LP_LIM_SP_A_SW.A_SW");
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R80).IN, "ENTR_LP_LIM_SP_A_SW.A_SW");

  // _R80_TASK_28, after the chart's 80 ms terms: what ends a go-to, and the
  // time an invalid entry is tolerated.
  q = {RateGroup::R80, 28, 500};
  s.add<Not>("H_SER_OK_NOT", q, {"H_SER_OK.ONE_SHOT"});
  s.add<And<2>>("AT_ENTERED", q, {"H_SER_OK_NOT.NOT", "LP_RAMP.P_LIM_4"});
  s.add<Or<7>>("H_SER_DIS", q,
               {"LPLM.R_L.OR", "AT_ENTERED.AND", ANY_SD, vlv("CSD_ENABLED.B_NAME"), "EXT_ADM_PV_FLD.B_NAME",
                "LOWER.OR", "RAISE.OR"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R80).IN, "LIMITED.DELAY");
  s.wire(s.block<ZMinus1B>("H_SER_Z", RateGroup::R80).IN, "H_SER_DIS.OR");

  // _R40_TASK_20: the lag of the limiter ramp and its copy into the valve
  // interface sheet.
  q = {RateGroup::R40, 20, 140};
  auto& lag = s.add<Lag>("RAMP_LAG", q, {0, "LP_LIMTER.LP_RAMP.RAMP"});
  s.named(lag.DERIV);
  s.tunable(lag.LAG_TAU, 0, 0, 10);
  app.sheet("IFACE_OUT_VLV").add<AName>("LP_LMT_LAGGED", q, {"LP_LIMTER.RAMP_LAG.LAG"});

  // _R160_TASK_106, ahead of the chart: the rates, the compares on the
  // lagged value, the step flags and the routing of the steps to raise or
  // lower, the at-maximum delay and the lowering of the enable stroke.
  q = {RateGroup::R160, 106, 200};
  s.add<BSw>("H_V2_ENT_S", q, {vlv("HOLD_LP_CHANGES.B_NAME"), 0, "RESET.PWR_UP_RST.ONE_SHOT"});
  auto& er = s.add<SampledTune>("ENTRD_RATE", q);
  s.tunable(er.TUNE, 5, 0.099, 100);
  s.wire(er.ENBL_ENTER, 0);
  s.wire(er.LO_LIM, 0.099);
  s.wire(er.HI_LIM, 100);
  s.wire(er.LOAD, "H_V2_ENT_S.B_SW");
  s.wire(er.LOAD_VAL, SLOW_RATE);
  s.add<Add<2>>("FASTER_R", q, {SLOW_RATE, 1});
  s.add<Hss<2>>("TRACK_RATE", q, {"ENTRD_RATE.SAMP_TUNE", "FASTER_R.ADD", 200, 5});
  s.add<ACompare>("CP_MAX", q, {"RAMP_LAG.LAG", LIM_MAX, 0});
  s.add<Or<2>>("AT_MAX", q, {"CP_MAX.A_COMPARE", "CP_MAX.A_EQUAL"});
  s.add<ACompare>("CP_MIN", q, {LIM_MIN, "RAMP_LAG.LAG", 0});
  s.add<Or<2>>("AT_MIN", q, {"CP_MIN.A_COMPARE", "CP_MIN.A_EQUAL"});
  s.add<BName>("OFF", q, {"LPLM.A00_STEP.SFC_STEP"});
  s.add<BName>("MANUAL", q, {"LPLM.A01_STEP.SFC_STEP"});
  s.add<BName>("AUTO_STROKE", q, {"LPLM.A02_STEP.SFC_STEP"});
  s.add<BName>("AUTO_ENABLE", q, {"LPLM.A02B_STEP.SFC_STEP"});
  s.add<BName>("NSD", q, {"LPLM.A03_STEP.SFC_STEP"});
  s.add<BName>("EXT_ADM_PV_FLD", q, {"LPLM.A04_STEP.SFC_STEP"});
  s.add<RouteSw<VarType::Bool>>("AUTO_ENABLE_SW", q, {"IFACE_OUT_VLV.ANY_ADM_MAP_USED.AND", "AUTO_ENABLE.B_NAME"});
  s.add<RouteSw<VarType::Bool>>("NSD_ACTIVE", q, {"IFACE_OUT_VLV.NO_ADM_MAP.B_NAME", "NSD.B_NAME"});
  s.add<RouteSw<VarType::Bool>>("EXT_ADM_PV_FAIL", q, {"IFACE_IN_EXT.PV_FLD_LP_MAX.AND", "EXT_ADM_PV_FLD.B_NAME"});
  s.add<ACompare>("CP_MX_STR", q, {"LP_RAMP.RAMP", LIM_MAX, 0});
  s.add<Or<2>>("OR_MAX", q, {"CP_MX_STR.A_COMPARE", "CP_MX_STR.A_EQUAL"});
  s.add<Delay>("DLY_MAX", q, {"OR_MAX.OR", 1.0, 0});
  s.add<And<2>>("FULL_DCPL_EXT", q, {"IFACE_OUT_VLV.FULL_DCPL_P_CNTRL.B_NAME", EXTRACTION_ONLY});
  auto& not_cntl = s.add<Delay>("LP_LIM_NOT_DELAY", q, {"IFACE_OUT_RATIO.LP_LIM_NOT_CNTL.NOT"});
  s.tunable(not_cntl.DLY_TIME, 0.5, 0.16, 1);
  s.wire(not_cntl.NEG_DTIME, 0);
  s.add<BSw>("ON_RATIO_B_SW", q,
             {"IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", "FULL_DCPL_EXT.AND", "IFACE_OUT_RATIO.ON_RATIO.B_NAME"});
  s.add<And<3>>("LP_TO_MIN", q, {"AUTO_ENABLE.B_NAME", "ON_RATIO_B_SW.B_SW", "CNFG_EXTRACT.USE_AUTO_ENBL.OR"});
  s.add<BAction>("LWR_PLS", q, {kPulse, 0, "CLS_LMTR.OR", 0, 0, 0});
  s.add<BAction>("RSE_PLS", q, {kPulse, 0, "OPN_LMTR.OR", 0, 0, 0});

  // _R160_TASK_106, after the chart's conditions: the automatic stroke while
  // the extraction controller or demand has just been switched off, on an
  // extraction-only turbine with the limiter below its maximum; it starts
  // the snap that keeps the LP valve where it is.
  q = {RateGroup::R160, 106, 900};
  s.add<And<4>>("OFF_MAP_OPEN_LP", q,
                {"AUTO_STROKE.B_NAME", "LPLM.A01_C6.B_ACTION", EXTRACTION_ONLY, "IFACE_OUT_VLV.LP_LIM_NOT_MAX.NOT"});
}

}  // namespace

TC_REGISTER_SHEET(LP_LIMTER, "speed", declare_LP_LIMTER);

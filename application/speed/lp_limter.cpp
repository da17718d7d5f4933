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
#include "application/common/family_valve_limiter.h"
#include "application/common/rates.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";
constexpr const char* LIM_MIN = "IFACE_IN_VLV.LP_LIM_MIN.A_NAME";
constexpr const char* LIM_MAX = "IFACE_IN_VLV.LP_LIM_MAX.A_NAME";
constexpr const char* SLOW_RATE = "IFACE_IN_VLV.LP_SLOW_RATE.A_NAME";
constexpr const char* EXTRACTION_ONLY = "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME";
constexpr float kStepRate = 32500;  // percent per second: a jump

std::string vlv(const char* pin) {
  std::string name = "IFACE_IN_VLV.";
  name += pin;
  return name;
}

// _R10_TASK_33: the snap position, a margin below the present LP demand and
// never below the minimum, and the loss of speed control off ratio on an
// extraction-only turbine; then, at `q`, the snap requests.
void snap(SheetDecl& s, PassSeq& q) {
  PassSeq q10{RateGroup::R10, 33, 200};
  auto& snap = s.add<Subtract>("LP_SNAP_POS", q10, {"IFACE_OUT_VLV.LP_SD_LSS.A_NAME"});
  s.tunable(snap.IN_2, 2, 0.5, 5);
  s.add<AMax<2>>("LP_SNAP_POS_LIM", q10, {"LP_SNAP_POS.SUBTRACT", LIM_MIN});
  s.add<And<3>>("SPD_LOST", q10,
                {"RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT", "RATIO_XFER.ON_RATIO.NOT", EXTRACTION_ONLY});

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
}

// Lower commands act in manual stroke only, but the steps and the controlled
// stop lower in any case. The lower target: the snap position while a snap is
// held, else 0, when forced; the minimum otherwise.
void lower(SheetDecl& s, PassSeq& q) {
  s.add<And<2>>("CLS_LMTR_AND", q, {"CLS_LMTR.OR", "MANUAL.B_NAME"});
  s.add<Or<6>>("LOWER", q,
               {"OR_FRC.OR", "CNTRL_STOP.CLS_LP_LMTR.AND", "CLS_LMTR_AND.AND", "AUTO_ENABLE_SW.NO",
                "EXT_ADM_PV_FAIL.NO", "NSD_ACTIVE.NC"});
  s.add<Delay>("HOLD_SNAP_VAL", q, {"EXT_DSBL_OR_LST_SPD.OR", 0, 0.08});
  s.add<ASw>("SNAP_OR_MIN_POS", q, {"HOLD_SNAP_VAL.DELAY", "LP_SNAP_POS_LIM.A_MAX", 0});
  s.add<ASw>("MIN_POS", q, {"OR_FRC.OR", "SNAP_OR_MIN_POS.A_SW", LIM_MIN});
}

// Raise commands act in manual stroke, besides the steps that raise.
void raise(SheetDecl& s, PassSeq& q) {
  s.add<Or<5>>("RAISE", q,
               {"AUTO_STROKE.B_NAME", "AND_RAISE.AND", "AUTO_ENABLE_SW.NC", "NSD_ACTIVE.NO", "EXT_ADM_PV_FAIL.NC"});
}

void ramp(SheetDecl& s, PassSeq& q) {
  // The automatic start stroke runs fast until the load sequence completes
  // (not in calibration), the enable stroke while it lowers on ratio control.
  s.add<And<3>>("PRE_START", q, {"AUTO_STROKE.B_NAME", "CALMODE.NOTCALMODE.B_NAME", "LOAD.NOT_COMPLE.NOT"});
  s.add<Or<2>>("USE_FAST", q, {"PRE_START.AND", "LP_TO_MIN.AND"});

  // The ramp: lower to the minimum position, the preset, raise to the
  // maximum, go to the entered position.
  auto& r = s.add<Ramp<4, 4>>("LP_RAMP", q);
  s.wire(r.DFLT_RATE, SLOW_RATE);
  rates::ramp_rates(s, r,
                    {{"OR_FRC.OR", kStepRate},
                     {"USE_FAST.OR", vlv("LP_FST_RATE.A_NAME")},
                     {"NSD.B_NAME", "TRACK_RATE.HSS_BUS"},
                     {"H_SER_LAT.LATCH_R", "ENTRD_RATE.SAMP_TUNE"}});
  s.wire(r.P_SEL[0], "LOWER.OR");
  s.constant(r.P_SEL[1], 0);
  s.wire(r.P_SEL[2], "RAISE.OR");
  s.wire(r.P_SEL[3], "H_SER_LAT.LATCH_R");
  s.wire(r.P_SP[0], "MIN_POS.A_SW");
  s.tunable(r.P_SP[1], 0, 0, 100);
  s.wire(r.P_SP[2], LIM_MAX);
  s.wire(r.P_SP[3], "ENTR_LP_LIM_SP_A_SW.A_SW");
}

void go_to_ends(SheetDecl& s, PassSeq& q) {
  s.add<Or<7>>("H_SER_DIS", q,
               {"LPLM.R_L.OR", "AT_ENTERED.AND", ANY_SD, vlv("CSD_ENABLED.B_NAME"), "EXT_ADM_PV_FLD.B_NAME",
                "LOWER.OR", "RAISE.OR"});
}

// The compares on the lagged value, the step flags and the routing of the
// steps to raise or lower, the at-maximum delay and the lowering of the
// enable stroke.
void steps(SheetDecl& s, PassSeq& q) {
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
}

// _R160_TASK_106, after the chart's conditions: the automatic stroke while
// the extraction controller or demand has just been switched off, on an
// extraction-only turbine with the limiter below its maximum; it starts the
// snap that keeps the LP valve where it is.
void off_map(SheetDecl& s, PassSeq& q) {
  q = {RateGroup::R160, 106, 900};
  s.add<And<4>>("OFF_MAP_OPEN_LP", q,
                {"AUTO_STROKE.B_NAME", "LPLM.A01_C6.B_ACTION", EXTRACTION_ONLY, "IFACE_OUT_VLV.LP_LIM_NOT_MAX.NOT"});
}

void declare_LP_LIMTER(AppDecl& app) {
  family_valve_limiter::declare(
      app, {.sheet = "LP_LIMTER",
            .ramp = "LP_RAMP",
            .entered = "ENTR_LP_LIM_SP",
            .q80 = {RateGroup::R80, 28, 100},
            .forcing = snap,
            .mod_lower = "MOD_BW.BW_CMD.SEL_65",
            .mod_raise = "MOD_BW.BW_CMD.SEL_64",
            .lower_cmd = "IFACE_IN_VLV.LP_VLIM_LWR.B_NAME",
            .raise_cmd = "IFACE_IN_VLV.LP_VLIM_RSE.B_NAME",
            .lower_contact = "BI_MUX.LP_VLV_LIM_CLOSE.B_NAME",
            .raise_contact = "BI_MUX.LP_VLV_LMT_OPEN.B_NAME",
            .close_reset = "NSD.B_NAME",  // a normal shutdown also ends a latched contact
            .open_reset = "NSD.B_NAME",
            .lower = lower,
            .manual = "MANUAL.B_NAME",
            .raise = raise,
            .entry_min = LIM_MIN,
            .entry_max = LIM_MAX,
            .tuned_ok = "IFACE_IN_VLV.LP_TUNED_OK.B_NAME",
            .ramp_piece = ramp,
            .q80_end = {RateGroup::R80, 28, 500},  // after the chart's 80 ms terms
            .go_to_ends = go_to_ends,
            .q40 = {RateGroup::R40, 20, 140},
            .lagged = "LP_LMT_LAGGED",
            .q160 = {RateGroup::R160, 106, 200},  // ahead of the chart
            .ahead_of_rates = nullptr,
            .hold = "H_V2_ENT_S",
            .hold_changes = "IFACE_IN_VLV.HOLD_LP_CHANGES.B_NAME",
            .slow_rate = SLOW_RATE,
            .after_rates = steps,
            .last = off_map});
}

}  // namespace

TC_REGISTER_SHEET(LP_LIMTER, "speed", declare_LP_LIMTER);

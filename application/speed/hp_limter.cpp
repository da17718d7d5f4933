// HP valve-limiter sheet: a ramped ceiling over the HP valve demand. The
// limiter moves between 0 and its maximum, or to a position the operator
// entered, at the valve-limiter rate, the tracking rate of a normal shutdown,
// the entered rate or a forced jump. Lower commands (display, Modbus, the
// debounced contact, controlled stop) act in every step of the limiter chart;
// raise commands and the raise contact only in manual stroke. An entered
// position outside 0 ... maximum is refused and, left out of range, replaced
// by the last accepted one. The 160 ms part forms the maximum (the smaller
// start maximum during start and idle), the rates, the at-maximum flags and
// the command pulses; the 40 ms part lags the limiter value for the HP
// select and the ratio limiter.
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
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
constexpr const char* VLV_LIM_MAX = "IFACE_IN_VLV.VLV_LIM_MAX.A_NAME";
constexpr int kStored = 2, kPulse = 5;
constexpr float kStepRate = 32500;  // percent per second: a jump

std::string vlv(const char* pin) { return std::string("IFACE_IN_VLV.") + pin; }

void declare_HP_LIMTER(AppDecl& app) {
  SheetDecl& s = app.sheet("HP_LIMTER");

  // _R80_TASK_24: commands, the entered position and the ramp.
  PassSeq q{RateGroup::R80, 24, 300};
  s.add<Or<2>>("OR_FRC", q, {ANY_SD, "HPLM.A00_STEP.SFC_STEP"});
  // Lower: display, Modbus, a held setting, and the contact seen closed in
  // two passes running, latched by its closing until a raise pulse or the
  // contacts are disabled.
  auto& close = s.add<Or<3>>("CLOSE", q, {"MOD_BW.BW_CMD.SEL_8", 0, vlv("VLIM_LWR.B_NAME")});
  s.constant(close.IN[1], 0);
  s.add<Delay>("DI_LWR_DLY", q, {"BI_MUX.VLV_LMT_CLS_CONT.B_NAME", 0.08, 0.08});
  s.add<BAction>("PLS_LW", q, {kPulse, 0, "DI_LWR_DLY.DELAY", 0, 0, 0});
  s.add<BAction>("CLS_LTCH_D", q, {kStored, 0, "PLS_LW.B_ACTION", "RSE_PLS.B_ACTION", DSBL_DI, 0});
  s.add<And<2>>("VLV_LMT_CL", q, {"DI_LWR_DLY.DELAY", "CLS_LTCH_D.B_ACTION"});
  s.add<Or<2>>("CLS_LMTR", q, {"CLOSE.OR", "VLV_LMT_CL.AND"});
  s.add<Or<3>>("LOWER", q, {"CLS_LMTR.OR", "OR_FRC.OR", "CNTRL_STOP.CLS_LMTR.AND"});
  // Raise: the same sources, the contact acting at once; in manual stroke
  // only.
  auto& open = s.add<Or<3>>("OPEN", q, {vlv("VLIM_RSE.B_NAME"), "MOD_BW.BW_CMD.SEL_7", 0});
  s.constant(open.IN[2], 0);
  s.add<BAction>("PLS_RW", q, {kPulse, 0, "BI_MUX.VLV_LMT_OPN_CONT.B_NAME", 0, 0, 0});
  s.add<BAction>("OPN_LTCH_D", q,
                 {kStored, 0, "PLS_RW.B_ACTION", "LWR_PLS.B_ACTION", DSBL_DI, "HPLM.A03_STEP.SFC_STEP"});
  s.add<And<2>>("VLV_LMT_OP", q, {"BI_MUX.VLV_LMT_OPN_CONT.B_NAME", "OPN_LTCH_D.B_ACTION"});
  s.add<Or<2>>("OPN_LMTR", q, {"OPEN.OR", "VLV_LMT_OP.AND"});
  s.add<And<2>>("AND_RAISE", q, {"OPN_LMTR.OR", "HPLM.A01_STEP.SFC_STEP"});
  s.add<Or<2>>("RAISE", q, {"HPLM.A02_STEP.SFC_STEP", "AND_RAISE.AND"});

  // The entered position: an entry left out of range for the set time is
  // replaced by the last accepted position.
  auto& entr = s.add<SampledTune>("ENTR_HP_LIM_SP", q);
  s.tunable(entr.TUNE, 0, -1e30, 1e30);
  s.constant(entr.ENBL_ENTER, 1);
  s.wire(entr.LO_LIM, -1);
  s.wire(entr.HI_LIM, 1e38);
  s.wire(entr.LOAD, "SAMPLE_Z.ZMINUS1_B");
  s.wire(entr.LOAD_VAL, "ENTR_SP_Z.ZMINUS1");
  s.add<ACompare>("SP_MIN", q, {0, "ENTR_HP_LIM_SP.SAMP_TUNE", 0});
  s.add<AndInv<0b10, 2>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE", "SP_MIN.A_EQUAL"});
  s.add<ACompare>("SP_MAX", q, {"ENTR_HP_LIM_SP.SAMP_TUNE", "MAX_DMD.A_SW", 0});
  s.add<AndInv<0b10, 2>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE", "SP_MAX.A_EQUAL"});
  s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"});
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"});

  // Go-to: a valid entry accepted by the operator's command; the latch holds
  // until the go-to ends (previous pass).
  s.add<And<2>>("GOTO_CMD", q, {vlv("TUNED_OK.B_NAME"), "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "H_SER_Z.ZMINUS1_B"});
  s.add<ASw>("ENTR_HP_LIM_SP_A_SW", q, {"H_SER_OK.ONE_SHOT", "ENTR_HP_LIM_SP.SAMP_TUNE", "ENTR_SP_Z.ZMINUS1"});

  // The ramp: lower to 0, raise to the maximum, go to the entered position.
  auto& r = s.add<Ramp<4, 3>>("HP_RAMP", q);
  s.wire(r.DFLT_RATE, "SLOW_RATE.A_NAME");
  const Src rate_sel[3] = {"OR_FRC.OR", "HPLM.A03_STEP.SFC_STEP", "H_SER_LAT.LATCH_R"};
  const Src rate_sp[3] = {kStepRate, "TRACK_RATE.HSS_BUS", "ENTRD_RATE.SAMP_TUNE"};
  for (std::size_t k = 0; k < 3; ++k) {
    s.wire(r.R_SEL[k], rate_sel[k]);
    s.wire(r.R_SP[k], rate_sp[k]);
  }
  const Src pos_sel[4] = {"LOWER.OR", 0, "RAISE.OR", "H_SER_LAT.LATCH_R"};
  const Src target[4] = {0, 0, "MAX_DMD.A_SW", "ENTR_HP_LIM_SP_A_SW.A_SW"};
  for (std::size_t k = 0; k < 4; ++k) {
    s.wire(r.P_SEL[k], pos_sel[k]);
    s.wire(r.P_SP[k], target[k]);
  }
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R80).IN, "ENTR_HP_LIM_SP_A_SW.A_SW");

  // _R80_TASK_26 (synchronizer task), after the HP stroke-enable pulse: what
  // ends a go-to, and the time an invalid entry is tolerated.
  q = {RateGroup::R80, 26, 600};
  s.add<Not>("H_SER_OK_NOT", q, {"H_SER_OK.ONE_SHOT"});
  s.add<And<2>>("AT_ENTERED", q, {"H_SER_OK_NOT.NOT", "HP_RAMP.P_LIM_4"});
  s.add<Or<6>>("H_SER_DIS", q,
               {"HPLM.R_L.OR", "AT_ENTERED.AND", ANY_SD, "CNTRL_STOP.NSD_ENABLED.AND", "RAISE.OR", "LOWER.OR"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R80).IN, "LIMITED.DELAY");
  s.wire(s.block<ZMinus1B>("H_SER_Z", RateGroup::R80).IN, "H_SER_DIS.OR");

  // _R40_TASK_20: the lag of the limiter ramp and its copy into the valve
  // interface sheet.
  q = {RateGroup::R40, 20, 130};
  auto& lag = s.add<Lag>("RAMP_LAG", q, {0, "HP_LIMTER.HP_RAMP.RAMP"});
  s.named(lag.DERIV);
  s.tunable(lag.LAG_TAU, 0, 0, 10);
  app.sheet("IFACE_OUT_VLV").add<AName>("V1LMTR_VAL", q, {"HP_LIMTER.RAMP_LAG.LAG"});

  // _R160_TASK_105, ahead of the chart: the maximum, the shutdown-at-maximum
  // flag, the rates and the command pulses.
  q = {RateGroup::R160, 105, 100};
  s.add<Or<5>>("SEQ_LIM", q,
               {vlv("STRT_SEQ_RST.B_NAME"), vlv("SD_SEQ_SD.B_NAME"), vlv("STRT_SEQ_TO_IDL1.B_NAME"),
                vlv("STRT_SEQ_AT_IDL1.B_NAME"), "IFACE_OUT_SPEED.BELOW_MIN.B_NAME"});
  s.add<Or<2>>("OR_IDLE", q, {"IFACE_OUT_SPEED.BELOW_MIN.B_NAME", "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"});
  // Without an idle step the start maximum applies from the reset until the
  // start sequence completes; it keeps its value otherwise.
  auto& no_idle = s.add<EnabledGroup>("NO_IDLE:HP_CTRL", q, {"SPDC.NO_IDLE.AND"});
  auto& ctrl = s.add<BActionN<3, 3>>("HP_CTRL", no_idle.members,
                                     {1, 0, "OR_IDLE.OR", vlv("SD_SEQ_SD.B_NAME"), vlv("STRT_SEQ_RST.B_NAME")});
  s.wire(ctrl.RST[0], vlv("STRT_SEQ_CMPL.B_NAME"));
  s.wire(ctrl.RST[1], vlv("STRT_SEQ_OVSPD.B_NAME"));
  s.wire(ctrl.RST[2], vlv("STRT_SEQ_OVSPD_RST.B_NAME"));
  s.add<BSw>("SW_NO_IDLE", q, {"SPDC.NO_IDLE.AND", "HP_CTRL.B_ACTION", "SEQ_LIM.OR"});
  s.add<AMin<2>>("MN_DMD", q, {VLV_LIM_MAX, vlv("LIM_MAX_AT_START.A_NAME")});
  s.add<ASw>("MAX_DMD", q, {"SW_NO_IDLE.B_SW", "MN_DMD.A_MIN", VLV_LIM_MAX});
  s.add<ACompare>("CP_MX_STR", q, {"HP_RAMP.RAMP", "MAX_DMD.A_SW", 0});
  s.add<Or<2>>("OR_HH", q, {"CP_MX_STR.A_COMPARE", "CP_MX_STR.A_EQUAL"});
  s.add<Not>("OVERR_ON", q, {"MPU_OVRD.OVRD_OFF_2.A_COMPARE"});
  s.add<And<5>>("AND_USE_SD", q,
                {"OR_HH.OR", vlv("SD_AT_MAX.B_NAME"), "START.NOT_MAN.NOT", "IFACE_OUT_START.STARTED.B_NAME",
                 "OVERR_ON.NOT"});
  s.add<Delay>("DLY_SDMAX", q, {"AND_USE_SD.AND", 1.0, 0});
  s.add<ACompare>("CP_MAX", q, {"RAMP_LAG.LAG", VLV_LIM_MAX, 0});
  s.add<Or<2>>("AT_MAX", q, {"CP_MAX.A_COMPARE", "CP_MAX.A_EQUAL"});
  s.add<AName>("SLOW_RATE", q, {"CNFG_START.VLV_LIM_RATE.A_NAME"});
  s.add<BSw>("H_V1_ENT_S", q, {vlv("HOLD_CHANGES.B_NAME"), 0, "RESET.PWR_UP_RST.ONE_SHOT"});
  auto& er = s.add<SampledTune>("ENTRD_RATE", q);
  s.tunable(er.TUNE, 5, 0.099, 100);
  s.wire(er.ENBL_ENTER, 0);
  s.wire(er.LO_LIM, 0.099);
  s.wire(er.HI_LIM, 100);
  s.wire(er.LOAD, "H_V1_ENT_S.B_SW");
  s.wire(er.LOAD_VAL, "SLOW_RATE.A_NAME");
  s.add<Add<2>>("FASTER_R", q, {"SLOW_RATE.A_NAME", 1});
  s.add<Hss<2>>("TRACK_RATE", q, {"ENTRD_RATE.SAMP_TUNE", "FASTER_R.ADD", 200, 5});
  s.add<BAction>("LWR_PLS", q, {kPulse, 0, "CLS_LMTR.OR", 0, 0, 0});
  s.add<BAction>("RSE_PLS", q, {kPulse, 0, "OPN_LMTR.OR", 0, 0, 0});
}

}  // namespace

TC_REGISTER_SHEET(HP_LIMTER, "speed", declare_HP_LIMTER);

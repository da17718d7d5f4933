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
#include "application/common/family_valve_limiter.h"
#include "application/common/rates.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";
constexpr const char* VLV_LIM_MAX = "IFACE_IN_VLV.VLV_LIM_MAX.A_NAME";
constexpr float kStepRate = 32500;  // percent per second: a jump

std::string vlv(const char* pin) { return std::string("IFACE_IN_VLV.") + pin; }

void forcing(SheetDecl& s, PassSeq& q) { s.add<Or<2>>("OR_FRC", q, {ANY_SD, "HPLM.A00_STEP.SFC_STEP"}); }

// Lower commands act in every step of the chart.
void lower(SheetDecl& s, PassSeq& q) {
  s.add<Or<3>>("LOWER", q, {"CLS_LMTR.OR", "OR_FRC.OR", "CNTRL_STOP.CLS_LMTR.AND"});
}

void raise(SheetDecl& s, PassSeq& q) { s.add<Or<2>>("RAISE", q, {"HPLM.A02_STEP.SFC_STEP", "AND_RAISE.AND"}); }

// The ramp: lower to 0, raise to the maximum, go to the entered position.
void ramp(SheetDecl& s, PassSeq& q) {
  auto& r = s.add<Ramp<4, 3>>("HP_RAMP", q);
  s.wire(r.DFLT_RATE, "SLOW_RATE.A_NAME");
  rates::ramp_rates(s, r,
                    {{"OR_FRC.OR", kStepRate},
                     {"HPLM.A03_STEP.SFC_STEP", "TRACK_RATE.HSS_BUS"},
                     {"H_SER_LAT.LATCH_R", "ENTRD_RATE.SAMP_TUNE"}});
  rates::ramp_targets(
      s, r, {{"LOWER.OR", 0}, {0, 0}, {"RAISE.OR", "MAX_DMD.A_SW"}, {"H_SER_LAT.LATCH_R", "ENTR_HP_LIM_SP_A_SW.A_SW"}});
}

void go_to_ends(SheetDecl& s, PassSeq& q) {
  s.add<Or<6>>("H_SER_DIS", q,
               {"HPLM.R_L.OR", "AT_ENTERED.AND", ANY_SD, "CNTRL_STOP.NSD_ENABLED.AND", "RAISE.OR", "LOWER.OR"});
}

// Ahead of the chart: the maximum (the smaller start maximum during start and
// idle), the shutdown-at-maximum flag and the at-maximum flags.
void maximum(SheetDecl& s, PassSeq& q) {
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
}

void declare_HP_LIMTER(AppDecl& app) {
  family_valve_limiter::declare(
      app, {.sheet = "HP_LIMTER",
            .ramp = "HP_RAMP",
            .entered = "ENTR_HP_LIM_SP",
            .q80 = {RateGroup::R80, 24, 300},
            .forcing = forcing,
            .mod_lower = "MOD_BW.BW_CMD.SEL_8",
            .mod_raise = "MOD_BW.BW_CMD.SEL_7",
            .lower_cmd = "IFACE_IN_VLV.VLIM_LWR.B_NAME",
            .raise_cmd = "IFACE_IN_VLV.VLIM_RSE.B_NAME",
            .lower_contact = "BI_MUX.VLV_LMT_CLS_CONT.B_NAME",
            .raise_contact = "BI_MUX.VLV_LMT_OPN_CONT.B_NAME",
            .close_reset = 0,
            .open_reset = "HPLM.A03_STEP.SFC_STEP",
            .lower = lower,
            .manual = "HPLM.A01_STEP.SFC_STEP",
            .raise = raise,
            .entry_min = 0,
            .entry_max = "MAX_DMD.A_SW",
            .tuned_ok = "IFACE_IN_VLV.TUNED_OK.B_NAME",
            .ramp_piece = ramp,
            .q80_end = {RateGroup::R80, 26, 600},  // synchronizer task, after the HP stroke-enable pulse
            .go_to_ends = go_to_ends,
            .q40 = {RateGroup::R40, 20, 130},
            .lagged = "V1LMTR_VAL",
            .q160 = {RateGroup::R160, 105, 100},  // ahead of the chart
            .ahead_of_rates = maximum,
            .hold = "H_V1_ENT_S",
            .hold_changes = "IFACE_IN_VLV.HOLD_CHANGES.B_NAME",
            .slow_rate = "SLOW_RATE.A_NAME",
            .after_rates = nullptr,
            .last = nullptr});
}

}  // namespace

TC_REGISTER_SHEET(HP_LIMTER, "speed", declare_HP_LIMTER);

// Sheet RATE_TIME: the idle hold times and the start ramp rates, and which
// idle hold the display shows.
//
// Each hold time and rate is interpolated between its hot and its cold setting
// by the shutdown timer's cold fraction, or, where the measured temperatures
// decide, taken as the setting of the machine's class. The hold times go to
// the chart in seconds. At 80 ms the chart's idle steps (or the waiting at an
// idle level while the reference is held) set a display flag per idle level,
// which stays until the chart moves on.
#include <string>

#include "application/sequencing/sequence_signals.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using seq_signals::TIMER_ON;
std::string step(const std::string& name) { return "SPDC." + name + ".SFC_STEP"; }

// One hold time or rate: its settings, the blocks of the table and the value
// the temperature classification selects.
struct Value {
  const char* setting;  // setting prefix in IFACE_IN_START
  const char* cold;
  const char* hot;
  const char* mlt1;
  const char* mlt2;
  const char* interp;
  const char* in_use;
  const char* seconds;  // holds only
  const char* by_class;
};
const Value kValues[] = {
    {"IDLE1_DLY", "LODLY_COLD", "LO_DLY_HOT", "MLT_L_DLY1", "MLT_L_DLY2", "DLY_LOW", "DLY_LOW_A_SW", "LO_DLY_SEC",
     "TURB_TEMP.DLY_IDLE1.A_NAME"},
    {"IDLE2_DLY", "HIDLY_COLD", "HI_DLY_HOT", "MLT_H_DLY1", "MLT_H_DLY2", "DLY_HI", "DLY_HI_A_SW", "HI_DLY_SEC",
     "TURB_TEMP.IDLE2_DLY.A_MUX_N_1"},
    {"IDLE3_DLY", "HHDLY_COLD", "HH_DLY_HOT", "MLT_HHDLY1", "MLT_HHDLY2", "DLY_HH", "DLY_HH_A_SW", "HH_DLY_SEC",
     "TURB_TEMP.DLY_IDLE3.A_NAME"},
    {"RATE_IDLE2", "LO_HI_COLD", "LO_HI_HOT", "MLT_L_RTE1", "MLT_L_RTE2", "RTE_LOW", "RTE_LOW_A_SW", "",
     "TURB_TEMP.RTE_IDLE2.A_NAME"},
    {"RATE_IDLE3", "HI_MN_COLD", "HI_MIN_HOT", "MLT_H_RTE1", "MLT_H_RTE2", "RTE_HI", "RTE_HI_A_SW", "",
     "TURB_TEMP.RTE_IDLE3.A_NAME"},
    {"RATE_RATED", "HH_MN_COLD", "HH_MIN_HOT", "MLT_HHRTE1", "MLT_HHRTE2", "RTE_HH", "RTE_HH_A_SW", "",
     "TURB_TEMP.RTE_RATED.A_NAME"},
    {"IR_RATE", "IR_MN_COLD", "IR_MIN_HOT", "MLT_IRRTE1", "MLT_IRRTE2", "RTE_IR", "RTE_IR_A_SW", "",
     "TURB_TEMP.RTE_IR.A_NAME"},
};

TC_SHEET(RATE_TIME, "sequencing") {
  // _R160_TASK_98, after the start permissives: the settings, ...
  PassSeq q{RateGroup::R160, 98, 2000};
  for (const Value& v : kValues) {
    const std::string set = std::string("IFACE_IN_START.") + v.setting;
    s.add<AName>(v.cold, q, {set + "_COLD.A_NAME"});
    s.add<AName>(v.hot, q, {set + "_HOT.A_NAME"});
  }
  // ... the interpolation by the cold fraction while the timer enable is on, ...
  auto& interp = s.add<EnabledGroup>("TIMER:MLT_L_DLY1", q, {TIMER_ON});
  for (const Value& v : kValues) {
    s.add<Multiply<2>>(v.mlt1, interp.members, {std::string(v.cold) + ".A_NAME", "TURB_TIME.COLD_TIMER.A_MAX"});
    s.add<Multiply<2>>(v.mlt2, interp.members, {std::string(v.hot) + ".A_NAME", "TURB_TIME.HOT_TIMER.SUBTRACT"});
    s.add<Add<2>>(v.interp, interp.members, {std::string(v.mlt1) + ".MULTIPLY", std::string(v.mlt2) + ".MULTIPLY"});
  }
  // ... the value in use, ...
  for (const Value& v : kValues)
    s.add<ASw>(v.in_use, q, {"IFACE_IN_START.USE_TURB_TEMP.B_NAME", v.by_class, std::string(v.interp) + ".ADD"});
  s.add<ASw>("NO_IDLE", q, {"SPDC.NO_IDLE.AND", "CNFG_START.RATE_MIN_SPD.A_NAME", "RTE_HH_A_SW.A_SW"});
  // ... and the hold times in seconds for the chart.
  auto& secs = s.add<EnabledGroup>("TIMER:LO_DLY_SEC", q, {TIMER_ON});
  for (const Value& v : kValues)
    if (*v.seconds) s.add<Multiply<2>>(v.seconds, secs.members, {std::string(v.in_use) + ".A_SW", 60});
  SheetDecl& out = app.sheet("IFACE_OUT_START");
  for (const Value& v : kValues)
    if (*v.seconds) out.add<AName>(v.seconds, q, {std::string("RATE_TIME.") + v.seconds + ".MULTIPLY"});

  // _R80_TASK_19, before the remaining-time select of AUTO_START: waiting at
  // an idle level, ...
  q = {RateGroup::R80, 19, 2600};
  s.add<BSw>("LT_L2_SW", q, {"CNFG_START.IDLE_2_ASEQ.AND", "SPDC.LT_L2.A_COMPARE", "SPDC.LT_MIN_GOV.A_COMPARE"});
  s.add<And<3>>("WAITING_IDLE_1", q, {"SPDC.GT_L1.A_COMPARE", "LT_L2_SW.B_SW", step("A12_STEP")});
  s.add<Or<2>>("A02_STEP_OR", q, {step("A02_STEP"), "WAITING_IDLE_1.AND"});
  s.add<BSw>("LT_L3_SW", q, {"CNFG_START.IDLE_2_3.AND", "SPDC.LT_L3.A_COMPARE", "SPDC.LT_MIN_GOV.A_COMPARE"});
  s.add<And<3>>("WAITING_IDLE_2", q, {"SPDC.GT_L2.A_COMPARE", "LT_L3_SW.B_SW", step("A12_STEP")});
  s.add<Or<2>>("A04_STEP_OR", q, {step("A04_STEP"), "WAITING_IDLE_2.AND"});
  s.add<ACompare>("GT_L3", q, {"IFACE_OUT_SPEED.SPD_REF.A_NAME", "IFACE_IN_SPEED.IDLE_3.A_NAME", 0});
  s.add<And<3>>("WAITING_IDLE_3", q, {"GT_L3.A_COMPARE", "SPDC.LT_MIN_GOV.A_COMPARE", step("A12_STEP")});
  s.add<Or<2>>("A06_STEP_OR", q, {step("A06_STEP"), "WAITING_IDLE_3.AND"});
  // ... the display flags, set on entering the hold and cleared when the
  // chart moves on.
  for (const char* n : {"A02", "A04", "A06"})
    s.add<OneShot>(std::string(n) + "_STEP_ONE_SHOT", q, {std::string(n) + "_STEP_OR.OR", 0.16, 0});
  s.add<Or<6>>("HIDE_ANY_TIMER", q,
               {"SPDC.MV_REF.OR", step("A07_STEP"), step("A08_STEP"), step("Z00_STEP"), step("Z01_STEP"),
                step("A00ASTEP")});
  s.add<Or<2>>("HIDE_IDLE1_TIMER", q, {step("A03_STEP"), "HIDE_ANY_TIMER.OR"});
  s.add<Or<2>>("HIDE_IDLE2_TIMER", q, {step("A05_STEP"), "HIDE_ANY_TIMER.OR"});
  s.add<LatchR>("DISPLAY_IDLE1_TIMER", q, {"A02_STEP_ONE_SHOT.ONE_SHOT", "HIDE_IDLE1_TIMER.OR"});
  s.add<LatchR>("DISPLAY_IDLE2_TIMER", q, {"A04_STEP_ONE_SHOT.ONE_SHOT", "HIDE_IDLE2_TIMER.OR"});
  s.add<LatchR>("DISPLAY_IDLE3_TIMER", q, {"A06_STEP_ONE_SHOT.ONE_SHOT", "HIDE_ANY_TIMER.OR"});
  for (const char* n : {"1", "2", "3"})
    out.add<BName>(std::string("DISPLAY_IDLE") + n + "_TMR", q,
                   {std::string("RATE_TIME.DISPLAY_IDLE") + n + "_TIMER.LATCH_R"});

  // After the remaining-time select: the time left for the display.
  q = {RateGroup::R80, 19, 2800};
  out.add<AName>("IDLE_TIME_REM", q, {"AUTO_START.MUX_T_LEFT.A_MUX_HSS"});
}

}  // namespace

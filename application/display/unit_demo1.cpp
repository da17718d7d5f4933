// Sheet UNIT_DEMO1: the demonstration mode. While the speed simulator runs, a
// five-step chart starts the simulated unit, raises its speed, trips it at
// maximum governor, resets it and returns, and names the display page of each
// stage. The emergency-stop key returns the chart to its first step.
//
// Placement: _R80_TASK_1, keys 1300 ... (the mode latch, after the
// simulator's enable); _R80_TASK_2, keys 4000 ... (commands); _R80_TASK_50,
// keys 1000 ... (page text and chart transitions; the steps change at the end
// of the 80 ms pass); _R160_TASK_137, keys 500 ... (the step timers).
#include <string>

#include "blocks/action_n.h"
#include "blocks/bool_list.h"
#include "blocks/charts.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* ESTOP = "VANTAT92_IO.KEYPAD_T92.ESTOP";
constexpr const char* SIM_ON = "SPEED_SIM.ENA__SIM.B_NAME";

// A 1.0 s pulse on the rising edge of `trigger`.
void pulse(SheetDecl& s, PassSeq& q, const char* name, const char* trigger) {
  s.add<OneShot>(name, q, {trigger, 1.0});
}

TC_SHEET(UNIT_DEMO1, "display") {
  // Demonstration mode: a latch whose reset wins, ended at once when the
  // simulator stops.
  PassSeq q{RateGroup::R80, 1, 1300};
  s.add<Not>("NOT_IN_SIM", q, {"SPEED_SIM.ENA_SIM.B_ACTION"});
  auto& ena = s.add<BActionN<2, 3>>("ENA_DEMO", q);
  s.wire(ena.ACT_Q, 2);
  s.wire(ena.IN[0], "SPEED_SIM.INTERNAL_SIM.OUT_3");
  s.tunable(ena.IN[1], false);
  s.wire(ena.RST[0], "SPEED_SIM.INTERNAL_SIM.OUT_4");
  s.tunable(ena.RST[1], false);
  s.wire(ena.RST[2], "NOT_IN_SIM.NOT");
  s.add<BName>("DEMO_MODE", q, {"ENA_DEMO.B_ACTION"});

  // Commands of the demonstration: start, trip at maximum governor, reset, raise.
  q = {RateGroup::R80, 2, 4000};
  s.add<And<4>>("READY", q, {"DEMO_MODE.B_NAME", "SPDC.A00_STEP.SFC_STEP", "DELAY.DELAY", SIM_ON});
  pulse(s, q, "DEMO_START", "READY.AND");
  s.add<And<3>>("ENA_TRIP", q, {"SPDC.SPEED_REF.P_LIM_9", "DEMO_MODE.B_NAME", SIM_ON});
  auto& maxgov = s.add<Delay>("AT_MAXGOV", q, {"ENA_TRIP.AND"});
  s.tunable(maxgov.DLY_TIME, 10, 1, 60);
  pulse(s, q, "DEMO_TRIP", "AT_MAXGOV.DELAY");
  pulse(s, q, "DEMO_RESET", "DELAY4.DELAY");
  s.add<And<3>>("DEMO_RAZ", q, {SIM_ON, "DEMO_MODE.B_NAME", "DELAY3.DELAY"});
  s.add<BoolList<4>>("B_CMDS", q,
                     {"DEMO_START.ONE_SHOT", "DEMO_TRIP.ONE_SHOT", "DEMO_RESET.ONE_SHOT", "DEMO_RAZ.AND"});

  // Page of the stage, then the chart's transitions.
  q = {RateGroup::R80, 50, 9000};
  // The steps change only at the end of the pass: reading them before their
  // own blocks sees the state of this pass.
  auto& curv = s.add<Delay>("GO2_CURV", q, {prev("DEMO_STEP2.SFC_STEP")});
  s.tunable(curv.DLY_TIME, 10, 2, 30);
  auto& pages = s.add<BToStr<5>>("DEMO_PAGES", q,
                                 {prev("DEMO_STEP1.SFC_STEP"), "GO2_CURV.DELAY", prev("DEMO_STEP3.SFC_STEP"),
                                  prev("DEMO_STEP4.SFC_STEP"), prev("DEMO_STEP5.SFC_STEP")});
  pages.text = {"Overview_Page", "Start_Curve_Page", "Speed_Control_Page", "TRIP_View_Page", "TRIP_View_Page2"};
  pages.dflt = "Off";
  s.add<IName>("DEMO_PAGE", q, {"DEMO_PAGES.MSG_SEL"});
  pulse(s, q, "START_DONE", "MESSAGE_START.START_COMP.B_NAME");
  s.add<And<2>>("GO2READY", q, {"DELAY5.DELAY", "SHUTDOWNS.NOT_SD.NOT"});
  auto& step1 = s.add<SfcStep<1>>("DEMO_STEP1", q, {"DEMO_START.ONE_SHOT"});
  s.step(step1, true, {"DEMO_STEP2"});
  auto& step2 = s.add<SfcStep<2>>("DEMO_STEP2", q, {"START_DONE.ONE_SHOT", ESTOP});
  s.step(step2, false, {"DEMO_STEP3", "DEMO_STEP1"});
  auto& step3 = s.add<SfcStep<2>>("DEMO_STEP3", q, {"DEMO_TRIP.ONE_SHOT", ESTOP});
  s.step(step3, false, {"DEMO_STEP4", "DEMO_STEP1"});
  auto& step4 = s.add<SfcStep<2>>("DEMO_STEP4", q, {"DEMO_RESET.ONE_SHOT", ESTOP});
  s.step(step4, false, {"DEMO_STEP5", "DEMO_STEP1"});
  auto& step5 = s.add<SfcStep<2>>("DEMO_STEP5", q, {"GO2READY.AND", ESTOP});
  s.step(step5, false, {"DEMO_STEP1", "DEMO_STEP1"});

  // Step timers, 160 ms.
  q = {RateGroup::R160, 137, 500};
  struct Timer {
    const char* name;
    const char* step;
    double init, max;
  };
  for (const Timer& t : {Timer{"DELAY", "DEMO_STEP1.SFC_STEP", 15, 120}, Timer{"DELAY3", "DEMO_STEP3.SFC_STEP", 10, 120},
                         Timer{"DELAY4", "DEMO_STEP4.SFC_STEP", 10, 120}, Timer{"DELAY5", "DEMO_STEP5.SFC_STEP", 5, 100}}) {
    auto& d = s.add<Delay>(t.name, q, {t.step});
    s.tunable(d.DLY_TIME, t.init, 2, t.max);
  }
}

}  // namespace

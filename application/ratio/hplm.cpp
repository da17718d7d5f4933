// HPLM: the HP valve limiter's chart, one step per mode of the limiter: off
// (forced to 0), manual stroke (raise commands act), automatic open stroke
// (raised to the maximum) and normal shutdown (tracking rate, lower and go-to
// only). A start pulse opens the limiter automatically, or leaves it to the
// operator in semi-automatic start; reaching the maximum, a command or a
// go-to hands it to manual; a shutdown turns it off.
#include <string>
#include <vector>

#include "application/common/chart.h"
#include "application/ratio/valve_limiter_chart.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace valve_limiter_chart;

TC_SHEET(HPLM, "ratio") {
  // _R160_TASK_105, after the limiter's 160 ms part: the conditions, then
  // the steps.
  PassSeq q{RateGroup::R160, 105, 500};
  chart::condition(s, "A00_C2", q, {"START.PULSE.ONE_SHOT"}, {"START.SEMI_AUTO.AND"});
  chart::condition(s, "A00_C3", q, {"START.PULSE.ONE_SHOT"}, {"START.MAN_START.B_NAME", "START.AUTO_START.AND"});
  s.add<Delay>("DLY", q, {"A00_STEP.SFC_STEP", 0, 2.0});
  chart::condition(s, "A01_C4", q, {STRT_SEQ_RST}, {"DLY.DELAY"});
  chart::condition(s, "A01_C5", q, {"START.V1_STRT.ONE_SHOT"},
                   {vlv("STRT_SEQ_CMPL"), vlv("STRT_SEQ_OVSPD"), vlv("STRT_SEQ_OVSPD_RST"), vlv("STRT_SEQ_RUN_BK"),
                    "START.SEMI_AUTO.AND", "START.MAN_START.B_NAME", "A02_STEP.SFC_STEP", "SPD_REF.CP_DEV.A_COMPARE"});
  s.add<Or<2>>("R_L", q, {"HP_LIMTER.CLS_LMTR.OR", "HP_LIMTER.OPN_LMTR.OR"});
  chart::condition(s, "A02_C4", q, {"R_L.OR", "HP_LIMTER.H_SER_OK.ONE_SHOT"}, {"A01_STEP.SFC_STEP"});
  s.wire(s.block<ZMinus1B>("ZATMAX", RateGroup::R160).IN, "HP_LIMTER.AT_MAX.OR");
  chart::condition(s, "A02_C5", q, {"ZATMAX.ZMINUS1_B"}, {0});
  valve_limiter_chart::shutdown_conditions(s, q);

  const auto b = chart::action;
  chart::step(s, "A00_STEP", q, {b("A00_C2"), b("A00_C3")}, {"A02_STEP", "A01_STEP"}, true);
  chart::step(s, "A01_STEP", q, {ANY_SD, NSD, b("A01_C4"), b("A01_C5")},
              {"A00_STEP", "A03_STEP", "A00_STEP", "A02_STEP"});
  chart::step(s, "A02_STEP", q, {ANY_SD, NSD, b("A02_C4"), b("A02_C5")},
              {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP"});
  chart::step(s, "A03_STEP", q, {ANY_SD, b("A03_C3"), b("A03_C4")}, {"A00_STEP", "A00_STEP", "A01_STEP"});
}

}  // namespace

// Sheet TURB_TIME: how hot the machine is by the time since its last trip.
//
// A shutdown timer (WARMSDTMR, 0 % = hot, 100 % = cold) stays at 0 % for the
// hot time after a trip, then ramps to 100 % over the warm span; a start pulse
// stops it, and running at minimum governor and at least the reset level for
// the reset count time brings it back to 0 %. Operator, contact and Modbus
// commands may select hot or cold outright where a hot-start contact is
// configured. COLD_TIMER (0 = hot, 1 = cold) interpolates the start delays and
// rates; the remaining hot, cold and reset times and the hours since the trip
// go to the display.
#include "application/common/action_q.h"
#include "application/sequencing/sequence_signals.h"
#include "blocks/arith.h"
#include "blocks/autotune_sup.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/trip_history.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using seq_signals::ANY_SD;
using seq_signals::TIMER_ON;
constexpr const char* RUN_CMD = "START.RUN_CMD.LATCH_R";
constexpr const char* HOT_USED = "BI_MUX.SEL_HOT_USED.B_NAME";

TC_SHEET(TURB_TIME, "sequencing") {
  // The timer was at 0 % in the previous pass.
  auto& at_hot = s.block<ZMinus1B>("WARMSDTMR_P_LIM_1", RateGroup::R160);
  s.wire(at_hot.IN, "WARMSDTMR.P_LIM_1");

  // _R160_TASK_72.
  PassSeq q{RateGroup::R160, 72, 100};
  // The timer runs from a trip (or the chart's first run step) until the next
  // start pulse, and counts while the speed is below idle.
  s.add<Or<2>>("SD_OR_RST", q, {ANY_SD, "SPDC.A00_STEP.SFC_STEP"});
  auto& en_strt = s.add<EnabledGroup>("TIMER:TMR_STRT", q, {TIMER_ON});
  s.add<Latch>("TMR_STRT", en_strt.members, {"SD_OR_RST.OR", "START.PULSE.ONE_SHOT"});
  s.add<And<2>>("COUNT_UP", q, {"TMR_STRT.LATCH", "MPU.SPD_LT_IDL.NOT"});

  // Spans and rates from the hot and cold hours and the reset minutes.
  s.add<Multiply<2>>("SECONDS_HOT", q, {"CNFG_START.HOT_START_HOURS.A_NAME", 3600});
  s.add<Subtract>("SUB_HOT", q, {"CNFG_START.COLD_START_HOURS.A_NAME", "CNFG_START.HOT_START_HOURS.A_NAME"});
  s.add<AMax<2>>("MS_DV", q, {"SUB_HOT.SUBTRACT", 0.001});
  s.add<Divide>("COLD_TIME", q, {0.027777, "MS_DV.A_MAX"});
  s.add<Divide>("HOT", q, {1.66667, "CNFG_START.HOT_RST_TIMER.A_NAME"});
  s.add<Multiply<2>>("SECONDS_WARM", q, {3600, "MS_DV.A_MAX"});
  s.add<Add<2>>("TOTAL_SECONDS", q, {"SECONDS_WARM.MULTIPLY", "SECONDS_HOT.MULTIPLY"});

  // Hot phase: the ramp to cold starts after the hot time, or at once when
  // the timer had already left 0 %.
  s.add<ASw>("USE_HOT_TIME", q, {"WARMSDTMR_P_LIM_1.ZMINUS1_B", "SECONDS_HOT.MULTIPLY", 0});
  s.add<Delay>("RAMP_COLD", q, {"COUNT_UP.AND", "USE_HOT_TIME.A_SW", 0});

  // Count-back to hot while running at minimum governor and the reset level.
  s.add<ACompare>("COMP_MNGOV", q, {"MPU.TURB_SPD.A_NAME", "CNFG_SETPT.MIN_GOV.A_NAME", 0});
  auto& reset_cold = s.add<Or<2>>("RESET_COLD", q, {"SPDC.A08_STEP.SFC_STEP"});
  s.tunable(reset_cold.IN[1], false);
  s.add<ACompare>("COMP_RST", q, {"IFACE_OUT_SPEED.SPEED_REF.A_NAME", "CNFG_START.HOT_RST_LEVEL.A_NAME", 0});
  s.add<And<3>>("AT_RST_SPD", q, {"COMP_MNGOV.A_COMPARE", "RESET_COLD.OR", "COMP_RST.A_COMPARE"});
  auto& en_rst = s.add<EnabledGroup>("TIMER:RST_COUNT", q, {TIMER_ON});
  auto& rst_count = s.add<Delay>("RST_COUNT", en_rst.members, {"AT_RST_SPD.AND"});
  s.tunable(rst_count.DLY_TIME, 5.0, 0, 50);
  s.constant(rst_count.NEG_DTIME, 0);
  s.add<BName>("HOT_START", q, {"RST_COUNT.DELAY"});

  // The shutdown timer: back to 0 % at the reset rate, up to 100 % after the
  // hot phase at the warm rate, else it holds.
  auto& tmr = s.add<Ramp<2, 1>>("WARMSDTMR", q);
  s.wire(tmr.DFLT_RATE, "COLD_TIME.DIVIDE");
  s.wire(tmr.R_SEL[0], "RST_COUNT.DELAY");
  s.wire(tmr.R_SP[0], "HOT.DIVIDE");
  s.wire(tmr.P_SEL[0], "RST_COUNT.DELAY");
  s.wire(tmr.P_SP[0], 0);
  s.wire(tmr.P_SEL[1], "RAMP_COLD.DELAY");
  s.wire(tmr.P_SP[1], 100);

  // Hot or cold by command: rising edges select hot, falling contact edges and
  // the cold commands select cold.
  s.add<BAction>("PLS_HOT_CONT", q, {action_q::kPulse, 0, "IFACE_IN_START.SEL_HOT_CONT.B_NAME", 0, 0, 0});
  s.add<BAction>("PLS_HOT_CMD", q, {action_q::kPulse, 0, "IFACE_IN_START.SEL_HOT.B_NAME", 0, 0, 0});
  s.add<BAction>("PLS_HOT_MB", q, {action_q::kPulse, 0, "MOD_BW.BW_CMD.SEL_92", 0, 0, 0});
  s.add<Or<3>>("OR_HOT", q, {"PLS_HOT_CONT.B_ACTION", "PLS_HOT_CMD.B_ACTION", "PLS_HOT_MB.B_ACTION"});
  s.add<Not>("SEL_COLD_CONT", q, {"IFACE_IN_START.SEL_HOT_CONT.B_NAME"});
  s.add<BAction>("PLS_COLD_CONT", q, {action_q::kPulse, 0, "SEL_COLD_CONT.NOT", 0, 0, 0});
  s.add<BAction>("PLS_COLD_CMD", q, {action_q::kPulse, 0, "IFACE_IN_START.SEL_COLD.B_NAME", 0, 0, 0});
  s.add<BAction>("PLS_COLD_MB", q, {action_q::kPulse, 0, "MOD_BW.BW_CMD.SEL_93", 0, 0, 0});
  s.add<Or<3>>("OR_COLD", q, {"PLS_COLD_CONT.B_ACTION", "PLS_COLD_CMD.B_ACTION", "PLS_COLD_MB.B_ACTION"});
  s.add<LatchR>("SEL_HOT", q, {"OR_HOT.OR", "OR_COLD.OR"});
  s.add<ASw>("BI_HOT", q, {"SEL_HOT.LATCH_R", 0, 100});

  // The cold fraction: by command with a hot-start contact, by the timer where
  // a start sequence uses hot/cold rates, else cold.
  s.add<And<2>>("IR_HOTCOLD", q, {"CNFG_START.IDLE_RATED_SEQ.B_NAME", "CNFG_START.USE_HOTCOLD.OR"});
  s.add<Or<3>>("IR_OR_AUTO_HOTCOLD", q, {"IR_HOTCOLD.AND", "CNFG_START.AUTO_SEQ.B_NAME", HOT_USED});
  s.add<ASw>("IR_USE_HOTCOLD", q, {"IR_OR_AUTO_HOTCOLD.OR", "WARMSDTMR.RAMP", 100});
  s.add<ASw>("SW_HOTCOLD", q, {HOT_USED, "BI_HOT.A_SW", "IR_USE_HOTCOLD.A_SW"});
  s.add<Divide>("DIV_TIMER", q, {"SW_HOTCOLD.A_SW", 100});
  s.add<AMax<2>>("COLD_TIMER", q, {"DIV_TIMER.DIVIDE", 0});
  s.add<Subtract>("HOT_TIMER", q, {1, "COLD_TIMER.A_MAX"});

  // Elapsed and remaining times.
  s.add<And<2>>("HOT_ACTIVE", q, {"WARMSDTMR_P_LIM_1.ZMINUS1_B", "COUNT_UP.AND"});
  s.add<IntToReal>("HOT_REM", q, {"RAMP_COLD.R_TIME"});
  s.add<ASw>("HOT_ACTIVE_SW", q, {"HOT_ACTIVE.AND", "HOT_REM.OUT_1", "SECONDS_HOT.MULTIPLY"});
  s.add<ASw>("HOT_SEC_REM", q, {"WARMSDTMR_P_LIM_1.ZMINUS1_B", "HOT_ACTIVE_SW.A_SW", 0});
  s.add<Subtract>("HOT_ELAP", q, {"SECONDS_HOT.MULTIPLY", "HOT_SEC_REM.A_SW"});
  s.add<Multiply<3>>("WARM_ELAP", q, {"SECONDS_WARM.MULTIPLY", 0.01, "WARMSDTMR.RAMP"});
  s.add<Add<2>>("TOTAL_ELAP", q, {"HOT_ELAP.SUBTRACT", "WARM_ELAP.MULTIPLY"});
  s.add<Subtract>("COLD_SEC_REM", q, {"TOTAL_SECONDS.ADD", "TOTAL_ELAP.ADD"});
  s.add<Multiply<3>>("HOT_RST_REM", q, {0.01, "WARMSDTMR.RAMP", "CNFG_START.HOT_RST_TIMER.A_NAME"});

  // Minutes since the trip (at most 12000), reset 0.5 s into a run command;
  // 12000 while the timer enable is off. The hours are frozen at the start.
  auto& en_min = s.add<EnabledGroup>("TIMER:MINUTES", q, {TIMER_ON});
  s.add<Delay>("RST_DLY", en_min.members, {RUN_CMD, 0.5, 0});
  auto& minutes = s.add<Ramp<2, 1>>("MINUTES", en_min.members);
  s.wire(minutes.DFLT_RATE, 0.016667);
  s.wire(minutes.R_SEL[0], "RST_DLY.DELAY");
  s.wire(minutes.R_SP[0], 12000);
  s.wire(minutes.P_SEL[0], "RST_DLY.DELAY");
  s.wire(minutes.P_SP[0], 0);
  s.wire(minutes.P_SEL[1], ANY_SD);
  s.wire(minutes.P_SP[1], 12000);
  s.code(
      RateGroup::R160, 72, q.position,
      [&en_min, &minutes] {
        if (!on(*en_min.EN)) *minutes.RAMP = *minutes.PREV = 12000.0f;
      },
      "TURB_TIME.MINUTES_OFF");
  ++q.position;
  s.add<Divide>("COUNT_HRS", q, {"MINUTES.RAMP", 60});
  s.add<SampleHold<1>>("SAMPLE", q, {RUN_CMD, "COUNT_HRS.DIVIDE"});
  s.add<ASw>("TRIP_TIME", q, {RUN_CMD, "SAMPLE.OUT_1", "COUNT_HRS.DIVIDE"});
}

}  // namespace

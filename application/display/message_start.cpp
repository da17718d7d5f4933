// Sheet MESSAGE_START: the start-up texts of the display: the start-inhibit
// reason, the automatic start sequence prompt, the start chart's position,
// the controlled stop, the idle/rated prompt and position, and the hot, warm
// or cold start class with its text.
//
// Placement: _R80_TASK_44 (3 s pulses of the idle and rated commands, keys
// 100-199); _R160_TASK_72 (hot-start compare, key 900, after the turbine
// timer sheet); _R160_TASK_118 (prompts and positions: keys 700-799 after the
// time-out chain and the save and lock pieces of MASTER, 810-899 after
// SPDC.REM_ACT, with 813-829 left to SPDC.SR__GE_RAT); _R160_TASK_119 (start
// class and inhibit reason, keys 10-19, first in the pass, ahead of the
// message-code conversion that reads them).
#include <array>

#include "application/display/text_chain.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using display::text_chain;
using display::TextRow;

constexpr const char* COLD_TIMER = "TURB_TIME.COLD_TIMER.A_MAX";
constexpr const char* IN_CRIT = "IFACE_OUT_START.IN_CRIT.B_NAME";
constexpr const char* RATED = "IDLE_RATE.RATED.LATCH_R";
constexpr const char* A01 = "SPDC.A01_STEP.SFC_STEP";
constexpr const char* A02 = "SPDC.A02_STEP.SFC_STEP";
constexpr const char* A08 = "SPDC.A08_STEP.SFC_STEP";

// Start chart position; position 2 is never driven.
constexpr std::array<TextRow, 12> kAutoStart = {{
    {IN_CRIT, "\"In Crit Band\""},
    {nullptr, ""},
    {A08, "Startup Completed"},
    {"SPDC.A02ASTEP.SFC_STEP", "\"Halted\""},
    {"SPDC.A12_STEP.SFC_STEP", "\"Waiting for Idle Permissives\""},
    {A01, "\"Mvg Low Idle\""},
    {A02, "\"At Low Idle\""},
    {"SPDC.A03_STEP.SFC_STEP", "\"Mvg To Idle2\""},
    {"SPDC.A04_STEP.SFC_STEP", "\"At Idle2\""},
    {"SPDC.A05_STEP.SFC_STEP", "\"Mvg to Idle3\""},
    {"SPDC.A06_STEP.SFC_STEP", "\"At Idle3\""},
    {"SPDC.A07_STEP.SFC_STEP", "\"Mvg to Rated\""},
}};

// Idle/rated position; position 6 is never driven.
constexpr std::array<TextRow, 11> kIdleRated = {{
    {IN_CRIT, "In Crit Band"},
    {"IAND_RTE.AND", "Rated selected"},
    {"SPDC.A07_STEP.SFC_STEP", "Mvg to Rated"},
    {A02, "At Idle Spd"},
    {A01, "Mvg to Idle"},
    {nullptr, ""},
    {"IDLE_IH.AND", "Idle inhibited"},
    {"RATED_IH.AND", "Rated inhibited"},
    {"SPDC.A11_STEP.SFC_STEP", "Mvg to Idle"},
    {"SPDC.SR__GE_RAT.A_EQUAL", "At Rated Spd"},
    {"START_COMP.B_NAME", "Startup Completed"},
}};

// Start-inhibit reason: the first-out selections of the start sheet.
constexpr std::array<TextRow, 6> kStartInhibit = {{
    {"START.STRT_IH.SEL_1", "Turbine Tripped"},
    {"START.STRT_IH.SEL_2", "No Start Configured"},
    {"START.STRT_IH.SEL_3", "BI Permissibe Not Met"},
    {"START.STRT_IH.SEL_4", "Redundant Communication Error"},
    {"START.STRT_IH.SEL_5", "Configuration Error"},
    {"START.STRT_IH.SEL_6", "In Critical Band"},
}};

TC_SHEET(MESSAGE_START, "display") {
  // _R80_TASK_44: 3 s pulses of the go-to-idle and go-to-rated commands.
  PassSeq q{RateGroup::R80, 44, 100};
  s.add<OneShot>("SH_OFFCMD", q, {"IDLE_RATE.IDLE_PLS.OR", 3.0, 0});
  s.add<OneShot>("SH_ONCMD", q, {"IDLE_RATE.RATED_PLS.OR", 3.0, 0});

  // _R160_TASK_72, after the turbine timer sheet: the hot-start class (cold
  // timer at 0).
  q = {RateGroup::R160, 72, 900};
  s.add<ACompare>("HOT_MESS", q, {COLD_TIMER, 0.0, 0});

  // _R160_TASK_118: the automatic start sequence prompt, latched once the
  // start completes until a shutdown; the start chart position; the
  // controlled stop; the cold-start class; the idle/rated prompt.
  q = {RateGroup::R160, 118, 700};
  s.add<Latch>("AS_SEQ_CMP", q, {A08, "IFACE_IN_START.ANY_SD.B_NAME"});
  text_chain<2>(s, "AUTO_MSG", q,
                {{{"AS_SEQ_CMP.LATCH", "Auto Start Seq Cmpltd"},
                  {"AUTO_SEQ.CONTINUE.LATCH_R", "\"Press No to Halt     \""}}},
                "\"Press Yes to Continue\"");
  text_chain<12>(s, "AUTO_STRT", q, kAutoStart, "Not Active");
  text_chain<1>(s, "CNTRL_STOP", q, {{{"CNTRL_STOP.NSD_ENABLED.AND", "In Control"}}}, "Stopped");
  s.add<ACompare>("COLD_MESS", q, {COLD_TIMER, 1.0, 0});
  s.add<And<2>>("GOTO_IDLE", q, {RATED, "IDLE_RTD.USE_IDLE.B_NAME"});
  text_chain<2>(s, "F_IDLE_RTD", q,
                {{{"GOTO_IDLE.AND", "\"No to Go to Idle  \""}, {"IDLE_RATE.RATE_LACT.NOT", "Yes to Go to Rated"}}},
                "\"Yes=Rated No=Idle \"");
  s.add<Or<4>>("OR_STRT", q, {A01, A02, "SPDC.A00_STEP.SFC_STEP", "SPDC.A00ASTEP.SFC_STEP"});
  s.add<And<2>>("IAND_RTE", q, {"OR_STRT.OR", RATED});

  // _R160_TASK_118, after SPDC.REM_ACT: a go-to-idle or go-to-rated command
  // after the start has completed is shown as inhibited for its 3 s pulse
  // while the control-mode chart has left its first step or the generator
  // breaker is closed; the idle/rated position.
  q = {RateGroup::R160, 118, 810};
  s.add<Or<2>>("OR_NOPERM", q, {"SPDC.REM_ACT.NOT", "BI_MUX.GEN_BRKR_CONT.B_NAME"});
  s.add<And<3>>("IDLE_IH", q, {"OR_NOPERM.OR", "SH_OFFCMD.ONE_SHOT", A08});
  s.add<And<3>>("RATED_IH", q, {"OR_NOPERM.OR", A08, "SH_ONCMD.ONE_SHOT"});
  // Keys 813-829 are left to SPDC's rated-speed compare that IDL_RTD reads.
  q.position = 830;
  s.add<BName>("START_COMP", q, {A08});
  text_chain<11>(s, "IDL_RTD", q, kIdleRated, "Not Active");

  // _R160_TASK_119, first: the start class (1 cold, 2 warm, 3 hot; hot wins),
  // or the temperature sheet's class where the turbine temperature is used,
  // with its text; the start-inhibit reason.
  q = {RateGroup::R160, 119, 10};
  s.add<ISw>("SEL_COLD", q, {"COLD_MESS.A_EQUAL", 1, 2});
  s.add<ISw>("SEL_HOT", q, {"HOT_MESS.A_EQUAL", 3, "SEL_COLD.I_SW"});
  text_chain<6>(s, "START_INH_MSG", q, kStartInhibit, "Ok to Start");
  s.add<ISw>("TEMP_SEL", q, {"IFACE_IN_START.USE_TURB_TEMP.B_NAME", "TURB_TEMP.SEL_HOT.I_SW", "SEL_HOT.I_SW"});
  auto& temp = s.add<IToStr<3>>("TURB_TEMP", q, {"TEMP_SEL.I_SW"});
  temp.text = {"COLD", "WARM", "HOT"};
  temp.dflt = "Error";
}

}  // namespace

// Sheet COND_MON: the turbine's condition record that survives restarts. Six
// event counters (starts, hot starts, shutdowns, shutdowns at the two load
// levels, overspeed trips), three run-hour totals and the peak speed and
// acceleration are kept in the condition-monitor value log. At start the
// value-log process gives the stored values back to the log block's outputs;
// half a second into the power-up pulse the counters load them and the hour
// accumulators restart from them. A save is asked for after a trip from
// speed, periodically and on request; an operator can replace the stored
// values by entered ones (the rewrite sequence).
#include <array>
#include <string>

#include "blocks/block_port.h"
#include "blocks/arith.h"
#include "blocks/convert.h"
#include "blocks/datalog_blocks.h"
#include "blocks/hmi.h"
#include "blocks/int_to_an.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// Event counter loaded from the value log: the COUNTER block with an integer
// PRESET, which at start stands at its preset (0 until the log has been read).
struct PresetCounter : CounterOf<VarType::Int> {
  void init() { *COUNTER = static_cast<float>(*PRESET); }
};

// The periodic-save clock: hours since the last periodic save, restarting at
// 1.0 h (not 0) while RST is 1, so that after the first period the saves come
// one hour earlier.
struct SaveHours : ElapHours {
  void pass() {
    ElapHours::pass();
    if (on(*RST)) *OUT_1 = 1.0f;
  }
};

// The log block: on the pass in which TRIGGER rises while no write is pending,
// the eleven inputs go to OUT_1 ... OUT_11 and to the logged copies, and the
// write request is set; the value-log process writes the copies, clears the
// request, sets RESULT and counts the write in COUNT. A rise that comes while
// a write is pending is taken once the request has been cleared, if TRIGGER
// still stands. B_ENABLE 0 stops everything, the edge memory included.
struct NvMemLog {
  static constexpr const char* type_name = "NV_MEM_LOG";
  std::array<PinR, NV_MEM_LOG_VALUES> OUT;
  PinI COUNT;
  PinB ALM;
  PinB B_ENABLE, TRIGGER;
  std::array<PinR, NV_MEM_LOG_VALUES> IN;
  std::array<PinR, NV_MEM_LOG_VALUES> LOGGED;
  PinB EDGE;
  PinI WRITE_REQ, RESULT;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    p.out(TC_PINS(COUNT, ALM));
    p.in(TC_PINS(B_ENABLE, TRIGGER));
    in_list(p, IN, "IN_");
    hidden_list(p, LOGGED, "LOGGED_");
    p.hidden(TC_PINS(EDGE, WRITE_REQ, RESULT));
  }
  void init() {
    NvMemLogCells c;
    for (int k = 0; k < NV_MEM_LOG_VALUES; ++k) {
      c.out[k] = OUT[k].get();
      c.logged[k] = LOGGED[k].get();
    }
    c.count = COUNT.get();
    c.write_request = WRITE_REQ.get();
    c.result = RESULT.get();
    block_port.nv_mem_log(c);
  }
  void pass() {
    if (!on(*B_ENABLE)) return;
    if (!on(*TRIGGER)) {
      *EDGE = 0;
      return;
    }
    if (on(*EDGE) || *WRITE_REQ != 0) return;
    *EDGE = 1;
    for (int k = 0; k < NV_MEM_LOG_VALUES; ++k) *OUT[k] = *LOGGED[k] = *IN[k];
    *WRITE_REQ = 1;
  }
};

// The six counters: the number of their output of the log block (and of their
// preset, delay, entered value and published count), the counter, its count
// input and its published copy.
struct CountRow {
  const char* n;        // suffix of RST_, WAIT_CNT_, PRIORCNT, SEL_CNT_, COUNT_
  const char* counter;  // counter block
  const char* input;    // its count input
  const char* shown;    // published copy
};
constexpr CountRow kCounts[] = {
    {"1", "START_TURB", "START_OS.ONE_SHOT", "STRT_TURB"},
    {"2", "STARTS_HOT", "HOTSTART_OS.ONE_SHOT", "STRTS_HOT"},
    {"3", "SD_CNT", "SD_OS.ONE_SHOT", "SD_NUM"},
    {"4", "SDWLOAD1_CNT", "ABV_LVL1.AND", "SDLOAD1_NUM"},
    {"5", "SDWLOAD2_CNT", "ABV_LVL2.AND", "SDLOAD2_NUM"},
    {"11", "OSPD_CNT", "OSPD_OS.ONE_SHOT", "OSPD_NUM"},
};

// The three run-hour totals, each a chain of blocks: the accumulator and its
// enable, its time in seconds, the stored total's output of the log block,
// the total in hours and in seconds, the entered value, the delayed total, the
// published select, whole hours as an integer and as a real, the display copy,
// the time value, its calendar fields and the minutes.
struct HoursRow {
  const char *accum, *enable, *seconds, *slot, *calc, *back, *set, *wait, *sel, *ihours, *rhours, *shown, *totime,
      *hms, *mins;
};
constexpr HoursRow kHours[] = {
    {"TRUNACCUM", "TURB_RUN.AND", "TRUNANALOG", "OUT_6", "TRUNCALC", "TRUNCVTBK", "TRUNSET", "WAIT_TMR_1",
     "SEL_TMR_1", "RIHOURS", "RHOURS", "TRUNHRS", "TRUNTOTIME", "TRUN_HMS", "TRUNMINS"},
    {"TRUNLDACCUM", "TURB_RUNLD.AND", "TRUNLD", "OUT_7", "TRUNLDCALC", "TRUNCVTBK2", "TRUNLDSET", "WAIT_TMR_2",
     "SEL_TMR_2", "RLDIHOURS", "RLDHOURS", "TRUNLDHRS", "TRUNLDTOTIME", "TRUNLD_HMS", "TRUNLDMINS"},
    {"TRUNLD2ACCUM", "TURB_RUNLD2.AND", "TRUNLD2", "OUT_8", "TRUNLD2CALC", "TRUNCVTBK3", "TRUNLD2SET",
     "WAIT_TMR_3", "SEL_TMR_3", "RLD2IHOURS", "RLD2HOURS", "TRUNLD2HRS", "TRUNLD2TOTIME", "TRUNLD2_HMS",
     "TRUNLD2MINS"},
};

std::string str(const char* a, const std::string& b) { return a + b; }

TC_SHEET(COND_MON, "sequencing") {
  constexpr const char* WRITE_OS = "WRITE_OS.ONE_SHOT";

  // _R160_TASK_136: event inputs and their pulses.
  PassSeq q{RateGroup::R160, 136, 1000};
  s.add<BName>("START", q, {"START.STARTED.LATCH"});
  s.add<BName>("HOT_START", q, {"MESSAGE_START.HOT_MESS.A_EQUAL"});
  s.add<BName>("SD_IN", q, {"DATALOG_SLOW.TURB_TRIP.B_NAME"});
  s.add<BName>("WRITE", q, {"DATALOG_SLOW.TURB_TRIP.B_NAME"});
  s.add<BName>("OSPD_IN", q, {"SHUTDOWNS.ANY.SEL_3"});
  s.add<BName>("LOAD_LVL1", q, {"DATALOG_SLOW.LOAD_LEVEL1.B_NAME"});
  s.add<BName>("LOAD_LVL2", q, {"DATALOG_SLOW.LOAD_LEVEL2.B_NAME"});
  s.add<And<2>>("AND", q, {"START.B_NAME", "HOT_START.B_NAME"});
  s.add<OneShot>("START_OS", q, {"START.B_NAME", 1.0, 0});
  s.add<OneShot>("HOTSTART_OS", q, {"AND.AND", 1.0, 0});
  s.add<OneShot>("SD_OS", q, {"SD_IN.B_NAME", 1.0, 0});
  s.add<OneShot>("OSPD_OS", q, {"OSPD_IN.B_NAME", 1.0, 0});
  s.add<And<2>>("ABV_LVL1", q, {"SD_OS.ONE_SHOT", "LOAD_LVL1.B_NAME"});
  s.add<And<2>>("ABV_LVL2", q, {"SD_OS.ONE_SHOT", "LOAD_LVL2.B_NAME"});

  // The rewrite sequence: the entered values replace the live ones for 5 s,
  // the log is written after 1 s, the counters and accumulators reload after
  // 2 s, the sequence ends after 6 s.
  auto& cmd = s.add<HmiVal<1, 1>>("REWRITE_NV_CMD", q);
  s.tunable(cmd.IN[0], false);
  s.add<Latch>("BEGIN", q, {"REWRITE_NV_CMD.OUT_1", "LAST.ZMINUS1_B"});
  s.wire(s.block<ZMinus1B>("LAST", RateGroup::R160).IN, "END.DELAY");
  s.add<OneShot>("WRITE_OS", q, {"BEGIN.LATCH", 5.0, 0});
  s.add<Delay>("RSET_DELAY", q, {"BEGIN.LATCH", 1.0, 0});
  s.add<OneShot>("NV_WRITE", q, {"RSET_DELAY.DELAY", 4.0, 0});
  s.add<Delay>("SAVE_DELAY", q, {"BEGIN.LATCH", 2.0, 0});
  s.add<OneShot>("COUNT_CLR", q, {"SAVE_DELAY.DELAY", 3.0, 0});
  s.add<Delay>("END", q, {"BEGIN.LATCH", 6.0, 0});

  // Periodic save: NV_TRIG restarts at 1.0 h the pass after it reached the
  // period.
  s.add<SaveHours>("NV_TRIG", q, {1, "LOOP1.ZMINUS1_B"});
  auto& period = s.add<ACompare>("RSTNVTRIG", q, {"NV_TRIG.OUT_1"});
  s.tunable(period.IN_2, 24.0, 0.25, 72.0);
  s.wire(s.block<ZMinus1B>("LOOP1", RateGroup::R160).IN, "RSTNVTRIG.A_COMPARE");

  // Save after a trip at or above idle-1 speed.
  s.add<ACompare>("ABV_MIN", q, {"DATALOG_SLOW.SPEED.A_NAME", "IFACE_IN_SPEED.IDLE_1.A_NAME", 0});
  s.add<And<2>>("SD_WRITE", q, {"WRITE.B_NAME", "ABV_MIN.A_COMPARE"});
  s.add<Delay>("WAIT4COUNT", q, {"SD_WRITE.AND", 1.0, 0});

  // The save request and, 5 s into its follow-up pulse, the reload.
  auto& save = s.add<Or<4>>("SAVE", q, {"WAIT4COUNT.DELAY", "NV_WRITE.ONE_SHOT", "RSTNVTRIG.A_COMPARE"});
  s.tunable(save.IN[3], false);
  // The save pulse is forced off, and spent, during the power-up pulse.
  auto& trig = s.add<OneShot>("TRIGNV", q, {"SAVE.OR"});
  s.tunable(trig.DLY_TIME, 1.0, 1.0, 10.0);
  s.wire(trig.RST, "PWRUPOS.ONE_SHOT");
  auto& dyn = s.add<OneShot>("RST_DYN", q, {"TRIGNV.ONE_SHOT"});
  s.tunable(dyn.DLY_TIME, 5.2, 2.0, 20.0);
  auto& reset_dly = s.add<Delay>("RESET_DLY", q, {"RST_DYN.ONE_SHOT"});
  s.tunable(reset_dly.DLY_TIME, 5.0, 2.0, 20.0);
  auto& trig_dly = s.add<Delay>("TRIG_DLY", q, {"PWRUPOS.ONE_SHOT"});
  s.tunable(trig_dly.DLY_TIME, 0.5, 0.0, 6.0);
  auto& rset = s.add<Or<4>>("RSET", q, {"TRIG_DLY.DELAY", "COUNT_CLR.ONE_SHOT", "RESET_DLY.DELAY"});
  s.tunable(rset.IN[3], false);
  s.add<BName>("RESET", q, {"RSET.OR"});

  // Counters, their presets from the log and the published counts.
  for (const CountRow& c : kCounts) {
    const std::string n = c.n;
    s.add<AToInt>("RST_" + n, q, {"NV_MEM_LOG.OUT_" + n});
    s.add<PresetCounter>(c.counter, q, {c.input, "RESET.B_NAME", "RST_" + n + ".OUT_1", 0});
    s.wire(s.block<ZMinus1>("WAIT_CNT_" + n, RateGroup::R160).IN, str(c.counter, ".COUNTER"));
  }
  for (const CountRow& c : kCounts) {
    const std::string n = c.n;
    auto& prior = s.add<IToAnN<1>>("PRIORCNT" + n, q);
    s.tunable(prior.IN[0], 0, 0, 999999);
    s.add<ASw>("SEL_CNT_" + n, q, {WRITE_OS, "PRIORCNT" + n + ".OUT_1", "WAIT_CNT_" + n + ".ZMINUS1"});
    s.add<AName>("COUNT_" + n, q, {"SEL_CNT_" + n + ".A_SW"});
    s.add<AName>(c.shown, q, {"SEL_CNT_" + n + ".A_SW"});
  }

  // Run hours above idle, and above the two load levels.
  auto& run = s.add<And<2>>("TURB_RUN", q, {"NV_MEM.ABV_IDLE.A_COMPARE"});
  s.tunable(run.IN[1], true);
  s.add<And<2>>("TURB_RUNLD", q, {"NV_MEM.ABV_IDLE.A_COMPARE", "LOAD_LVL1.B_NAME"});
  s.add<And<2>>("TURB_RUNLD2", q, {"NV_MEM.ABV_IDLE.A_COMPARE", "LOAD_LVL2.B_NAME"});
  for (const HoursRow& h : kHours) {
    s.add<ElapHours>(h.accum, q, {h.enable, "RESET.B_NAME"});
    s.add<TToAn>(h.seconds, q, {str(h.accum, ".ELAP_TIME")});
    auto& calc = s.add<Calculate<2>>(h.calc, q, {str(h.seconds, ".T_TO_AN"), str("NV_MEM_LOG.", h.slot)});
    calc.expr = [](const std::array<float, 2>& in) { return in[0] / 3600.0f + in[1]; };
    s.add<Multiply<2>>(h.back, q, {str(h.calc, ".CALCULATE"), 3600.0});
    s.wire(s.block<ZMinus1>(h.wait, RateGroup::R160).IN, str(h.calc, ".CALCULATE"));
    auto& set = s.add<AName>(h.set, q);
    s.tunable(set.IN, 0.0, 0.0, 100000000.0);
    s.add<ASw>(h.sel, q, {WRITE_OS, str(h.set, ".A_NAME"), str(h.wait, ".ZMINUS1")});
    s.add<AToInt>(h.ihours, q, {str(h.sel, ".A_SW")});
    s.add<IToAnN<1>>(h.rhours, q, {str(h.ihours, ".OUT_1")});
    s.add<AName>(h.shown, q, {str(h.rhours, ".OUT_1")});
    s.add<AToT>(h.totime, q, {str(h.back, ".MULTIPLY")});
    s.add<TimeFields>(h.hms, q, {str(h.totime, ".A_TO_T")});
    s.add<AName>(h.mins, q, {str(h.hms, ".MIN")});
  }

  // Peaks, cleared while entered values are written.
  s.add<ASw>("PEAK_SPD", q, {WRITE_OS, 0.0, "OSPD.SPEED_HOLD.HSS_BUS"});
  s.add<ASw>("PEAK_ACCEL", q, {WRITE_OS, 0.0, "ACCEL.MAX_RATE.A_NAME"});

  // _R80_TASK_20, after the controlled-stop flags: the power-up pulse and the
  // capture for the value log.
  q = {RateGroup::R80, 20, 6000};
  s.add<OneShot>("PWRUPOS", q, {1, 10.0, 0});
  s.add<Not>("NOTPWRUPOS", q, {"PWRUPOS.ONE_SHOT"});
  s.add<And<2>>("OKTOTRIG", q, {"NOTPWRUPOS.NOT", "TRIGNV.ONE_SHOT"});
  s.add<BName>("OKTOTRIGNV", q, {"OKTOTRIG.AND"});
  auto& log = s.block<NvMemLog>("NV_MEM_LOG", q);
  s.tunable(log.B_ENABLE, true);
  s.wire(log.TRIGGER, "OKTOTRIG.AND");
  const char* const logged[NV_MEM_LOG_VALUES] = {
      "COUNT_1.A_NAME", "COUNT_2.A_NAME", "COUNT_3.A_NAME", "COUNT_4.A_NAME",  "COUNT_5.A_NAME", "SEL_TMR_1.A_SW",
      "SEL_TMR_2.A_SW", "SEL_TMR_3.A_SW", "PEAK_SPD.A_SW",  "PEAK_ACCEL.A_SW", "COUNT_11.A_NAME"};
  for (int k = 0; k < NV_MEM_LOG_VALUES; ++k) s.wire(log.IN[k], logged[k]);
}

}  // namespace

// Sheet SHUTDOWNS: the 55 latched trips and their list (list 1 of the service
// readers), the trip state ANY_SD and its negation, the trip pulses, the trip
// relay with its options, the first-out number, the six-slot first-out history
// with its times, the latest trip with its first-out text, the emergency-stop
// key, the acknowledge, the test and spare trips and the trip LED with its
// test. Also the relay tags of BO_MUX that copy the trip state.
//
// Placement of the 10 ms pass: shutdowns 1-3 end _R10_TASK_4 (after the contact
// multiplexer and the clock), 4-22 _R10_TASK_5, 23-47 _R10_TASK_6, 48-55 with
// the list and the trip state _R10_TASK_7; NOT_SD _R10_TASK_20; the trip relay
// _R10_TASK_23; the first-out real _R10_TASK_27; the trip pulse, the
// emergency-stop key and the history _R10_TASK_35.
#include <cstdio>
#include <string>

#include "application/common/settings.h"
#include "application/relay_out/bo_mux_trip_tags.h"
#include "application/sequencing/latch_lists.h"
#include "application/sequencing/sequence_signals.h"
#include "application/sequencing/shutdown_table.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/convert.h"
#include "blocks/latch_list.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/shutdown_block.h"
#include "blocks/timers.h"
#include "blocks/trip_history.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

using namespace shutdowns;

namespace {

using seq_signals::RESET_PULSE;
constexpr const char* TRIP_STATE = "ANY_SD.B_NAME";

// The list: acknowledge, first-out reset and event log, served as list 1.
using ShutdownList = LatchList<kShutdownCount, LATCH_ACK | LATCH_FIRST_RST | LATCH_EVENT_LOG>;

std::string sd_name(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "SD_%02d", n);
  return buf;
}

void add_shutdown(SheetDecl& s, PassSeq& q, const SdRow& r) {
  const std::string name = sd_name(r.number);
  switch (r.kind) {
    case SdKind::Plain: s.add<ShutdownBlock<1>>(name, q, {r.source, RESET_PULSE}); break;
    case SdKind::Ovrd: s.add<ShutdownBlock<2, 0b01>>(name, q, {kPowerUpOverride, r.source, RESET_PULSE}); break;
    case SdKind::Contact: s.add<ShutdownBlock<2, 0b11>>(name, q, {kPowerUpOverride, r.source, RESET_PULSE}); break;
    case SdKind::NotSim: s.add<ShutdownBlock<2, 0b10>>(name, q, {r.source, kSpeedSim, RESET_PULSE}); break;
    case SdKind::Tunable: {
      auto& b = s.add<ShutdownBlock<1, 0, true>>(name, q, {r.source, RESET_PULSE});
      s.tunable(b.OVRD, false);
      break;
    }
  }
}

TC_SHEET(SHUTDOWNS, "sequencing") {
  // _R10_TASK_4: the power-up override (an untriggered 0.5 s pulse from start),
  // before the contact inputs' power-up window that follows it in the same
  // pass; shutdowns 1 to 3 end the task function.
  PassSeq q{RateGroup::R10, 4, 3190};
  auto& ovrd = s.add<OneShot>("PWR_UP_OVRD", q, {1, 0.5, 0});
  s.tunable(ovrd.DLY_TIME, 0.5, 0.01, 5.0);
  q = {RateGroup::R10, 4, 9000};
  for (int n = 1; n <= 3; ++n) add_shutdown(s, q, kShutdowns[n - 1]);
  q = {RateGroup::R10, 5, 1000};
  for (int n = 4; n <= 22; ++n) add_shutdown(s, q, kShutdowns[n - 1]);
  q = {RateGroup::R10, 6, 1000};
  for (int n = 23; n <= 47; ++n) add_shutdown(s, q, kShutdowns[n - 1]);
  q = {RateGroup::R10, 7, 1000};
  for (int n = 48; n <= 55; ++n) add_shutdown(s, q, kShutdowns[n - 1]);

  // The list after the last shutdown, then the trip state.
  auto& list =
      latch_list<ShutdownList>(s, q, 1, kShutdowns, sd_name, [](int n) { return kShutdowns[n - 1].time_source; });
  s.wire(list.RST, "DLY_SDREAC.B_ACTION");
  s.wire(list.ACK, "ACKNOWLEDG.OR");
  s.tunable(list.FA_RST, false);
  s.wire(list.CLOCK, kClock);
  s.add<BName>("ANY_SD", q, {"ANY.LATCH_AE"});
  s.add<BName>("CONFIG_ERROR", q, {"ANY.SEL_12"});
  s.add<IName>("FIRST_OUT", q, {"ANY.FIRST_ALM"});

  // _R10_TASK_20: no shutdown latched.
  q = {RateGroup::R10, 20, 500};
  s.add<Not>("NOT_SD", q, {"ANY.LATCH_AE"});

  // _R10_TASK_23: the trip pulse and the trip relay. Unless external trips are
  // set to operate it, the relay stays energised when the first-out is external
  // trip 1 (SD_01) or external trips 2 to 10 (SD_15 ... SD_23).
  q = {RateGroup::R10, 23, 20};
  s.add<OneShot>("SD_PLS", q, {TRIP_STATE, 0.5, 0});
  s.add<Latch>("REL_LATCH", q, {"SD_PLS.ONE_SHOT", "RESET.RST.ONE_SHOT"});
  s.add<BSw>("SD_REL_SW", q, {"RST_CLRTRP.B_NAME", "REL_LATCH.LATCH", TRIP_STATE});
  s.add<ICompare>("TRIP1_EQ", q, {"ANY.FIRST_ALM", 1});
  s.add<ICompare>("TRIP2_EQ", q, {"ANY.FIRST_ALM", 15});
  s.add<ICompare>("TRIP10_EQ", q, {"ANY.FIRST_ALM", 23});
  s.add<Or<2>>("TRIP2_GT_EQ", q, {"TRIP2_EQ.GT", "TRIP2_EQ.EQ"});
  s.add<Or<2>>("TRIP10_LT_EQ", q, {"TRIP10_EQ.LT", "TRIP10_EQ.EQ"});
  s.add<And<2>>("TRIPS2_10", q, {"TRIP2_GT_EQ.OR", "TRIP10_LT_EQ.OR"});
  s.add<Nor<2>>("N_EXT_TRIP", q, {"TRIPS2_10.AND", "TRIP1_EQ.EQ"});
  s.add<BSw>("XTRNL_TRIP", q, {"CNFG_OPERATE.EXT_TRIPS_RELAY.B_NAME", 1, "N_EXT_TRIP.NOR"});
  s.add<And<2>>("TRIP_RELAY", q, {"SD_REL_SW.B_SW", "XTRNL_TRIP.B_SW"});
  s.add<Not>("RELY_NOT", q, {"TRIP_RELAY.AND"});
  // The relay function list's tags of the trip state, right after.
  declare_BO_MUX_trip_tags(app);

  // _R10_TASK_27: the first-out number as a real, for the logs.
  q = {RateGroup::R10, 27, 210};
  s.add<IntToReal>("SD_FRSTOT1", q, {"ANY.FIRST_ALM"});
  s.add<AName>("SD_FRSTOUT", q, {"SD_FRSTOT1.OUT_1"});

  // _R10_TASK_35: the 1 s trip pulse that blocks the list's reset, then (on
  // SD_LOGIC) the emergency-stop key, and the first-out history.
  q = {RateGroup::R10, 35, 100};
  s.add<OneShot>("SD_SHOOT", q, {"ANY.LATCH_AE", 1.0, 0});

  // History counter: 1 at start, +1 on each new trip state once 10 s have
  // passed since start; a seventh trip brings it back to 1 in the next pass.
  auto& dly = s.add<Delay>("DLYPWRUPR", q, {0, 10.0, 0.0});
  s.tunable(dly.TRIGGER, true);
  s.add<And<2>>("INIT_SD", q, {"DLYPWRUPR.DELAY", TRIP_STATE});
  auto& start = s.add<Or<2>>("STARTCNT", q, {0, "COUNTER_CMP_OUT_Z.ZMINUS1_B"});
  s.tunable(start.IN[0], false);
  auto& counter = s.add<Counter>("COUNTER", q, {"INIT_SD.AND", "STARTCNT.OR", 1.0, 7.0});
  s.preset(counter.COUNTER, 1.0);
  auto& cmp_z = s.block<ZMinus1B>("COUNTER_CMP_OUT_Z", RateGroup::R10);
  s.wire(cmp_z.IN, "COUNTER.CMP_OUT");

  // The six slots: first-out number and time of the trip that filled each.
  q = {RateGroup::R10, 35, 300};
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    s.add<ACompare>("COUNTER" + n, q, {"COUNTER.COUNTER", k, 0});
    s.add<And<2>>("SD" + n, q, {TRIP_STATE, "COUNTER" + n + ".A_EQUAL"});
    s.add<EdgeHold>("HOLD_SD" + n, q, {"SD" + n + ".AND", "SD_FRSTOUT.A_NAME"});
    s.add<BAction>("SD" + n + "_RST", q, {5, 0.0, "SD" + n + ".AND", 0, 0, 0});
    s.add<LatchR>("SD" + n + "_LCH", q, {"SD" + n + ".AND", "SD" + n + "_RST.B_ACTION"});
    s.add<TSw>("SD" + n + "_TIME", q, {"SD" + n + "_LCH.LATCH_R", prev("SD" + n + "_TIME.T_SW"), kClock});
    s.add<TName>("TIME_STAMP_SD" + n, q, {"SD" + n + "_TIME.T_SW"});
  }
  auto& ints = s.add<AToIntN<6>>("LAST5SD", q);
  for (int k = 0; k < 6; ++k) s.wire(ints.IN[k], "HOLD_SD" + std::to_string(k + 1) + ".OUT_1");
  auto& recent = s.add<RecentFirst<6>>("LAST_5_SD", q);
  for (int k = 0; k < 6; ++k) {
    s.wire(recent.IN[k], "LAST5SD.OUT_" + std::to_string(k + 1));
    s.wire(recent.SEL[k], "COUNTER" + std::to_string(k + 1) + ".A_COMPARE");
  }

  // _R20_TASK_17: the list's reset, held off during the trip pulse.
  q = {RateGroup::R20, 17, 900};
  s.add<BAction>("DLY_SDREAC", q, {1, 0.0, RESET_PULSE, "SD_SHOOT.ONE_SHOT", 0, 0});

  // _R40_TASK_7: the first-out number as a real for the 40 ms group.
  q = {RateGroup::R40, 7, 200};
  s.add<IntToReal>("FIRSTOUT_A", q, {"FIRST_OUT.I_NAME"});

  // _R80_TASK_19: the test trip of the service tool or the demonstration.
  q = {RateGroup::R80, 19, 820};
  s.add<Or<2>>("TUNABLE_TRIP_OR", q, {"TUNABLE_TRIP.B_NAME", "UNIT_DEMO1.B_CMDS.LIST_2"});

  // _R160_TASK_12: settings, the acknowledge, the reset-clears-trip option and
  // the trip LED with its 5 s test.
  q = {RateGroup::R160, 12, 100};
  settings::boolean(s, q, "TUNABLE_TRIP", false);
  settings::boolean(s, q, "UNUSED", false);
  auto& ack = s.add<Or<2>>("ACKNOWLEDG", q, {"MOD_BW.BW_CMD.SEL_42", 0});
  s.tunable(ack.IN[1], false);
  s.add<BName>("RST_CLRTRP", q, {"CNFG_OPERATE.RST_CLRS_TRIP.B_NAME"});
  list_led(s, q, "ANY.LATCH_AE", "TRIPPED_LED");

  // _R160_TASK_119: the latest trip, captured once per trip state, and the
  // text of the newest first-out.
  q = {RateGroup::R160, 119, 100};
  s.add<EdgeHold>("LAST_TRIP", q, {TRIP_STATE, "SD_FRSTOUT.A_NAME"});
  s.add<AToInt>("LAST_TRIP_INT", q, {"LAST_TRIP.OUT_1"});
  auto& fo = s.add<SMuxN1<kShutdownCount>>("SD_FO_NOW", q, {"LAST_5_SD.I_OUT_1"});
  for (int k = 0; k < kShutdownCount; ++k) s.text_tunable(fo.IN[k], kShutdowns[k].first_out_text);
}

}  // namespace

// Sheet ALARMS: the 136 alarm latches and their list (list 2 of the service
// readers), the horn with its automatic acknowledge, the jump to a new alarm,
// the first-out alarm, the blinking alarm LED with its delayed reset and its
// test, the test and spare conditions, and the Modbus link alarm flags.
//
// Placement of the 40 ms pass, latches in entry order: 1-53 _R40_TASK_2 (after
// the input-fault terms), 54-71 _R40_TASK_3, 80-87 _R40_TASK_6 (after the PV3
// alarm block), 88 early in _R40_TASK_7, 89-102 later in _R40_TASK_7 (after
// the rotation check that 109 reads in the same pass), 104-136 _R40_TASK_8;
// 72-79 and 103 in _R40_TASK_20 right after the analog alarm blocks and the
// pressure-compensation alarm they read in the same pass; the list, the horn,
// the summary and the blink select at the end of _R40_TASK_20, after every
// latch. The actuator-alarm suppression runs in _R10_TASK_20 after the trip
// state's negation; the 160 ms pieces in _R160_TASK_11 after the blinker.
#include <string>

#include "application/common/settings.h"
#include "application/sequencing/alarm_table.h"
#include "application/sequencing/latch_lists.h"
#include "application/sequencing/sequence_signals.h"
#include "blocks/alarm_latch.h"
#include "blocks/latch_list.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/trip_history.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

using namespace alarms;

namespace {

using seq_signals::RESET_PULSE;
constexpr const char* CLOCK = "VANTAT92_IO.RTC.TOD";

// The list: acknowledge (the horn's automatic acknowledge) and event log,
// served as list 2.
using AlarmList = LatchList<kAlarmCount, LATCH_ACK | LATCH_EVENT_LOG>;

std::string alm_name(int n) {
  std::string s = std::to_string(n);
  return "ALM_" + std::string(3 - s.size(), '0') + s;
}

void add_latch(SheetDecl& s, PassSeq& q, const AlmRow& r) {
  const std::string name = alm_name(r.number);
  switch (r.kind) {
    case AlmKind::Plain: {
      auto& b = s.add<AlarmLatch<ALARM_OVRD>>(name, q, {r.source, 0, RESET_PULSE});
      s.tunable(b.OVRD, false);
      break;
    }
    case AlmKind::Inhibit: s.add<AlarmLatch<ALARM_INHIBIT>>(name, q, {r.source, r.inhibit, RESET_PULSE}); break;
    case AlmKind::Delayed: {
      auto& b = s.add<AlarmLatch<ALARM_OVRD | ALARM_DELAY>>(name, q, {r.source, 0, RESET_PULSE, 10.0});
      s.tunable(b.OVRD, false);
      s.tunable(b.DLY_TIME, 10.0, 1.0, 60.0);
      break;
    }
  }
}

void add_latches(SheetDecl& s, PassSeq q, int first, int last) {
  for (int n = first; n <= last; ++n) add_latch(s, q, kAlarms[n - 1]);
}

TC_SHEET(ALARMS, "sequencing") {
  // _R10_TASK_20, after the trip state's negation: the actuator-output alarms
  // stay off for a moment after the trip state ends.
  PassSeq q{RateGroup::R10, 20, 510};
  auto& sd_ovrd = s.add<OneShot>("RST_SD_OVRD", q, {"SHUTDOWNS.NOT_SD.NOT", 0.2, 0});
  s.tunable(sd_ovrd.DLY_TIME, 0.2, 0.0, 1.0);

  // The latches.
  add_latches(s, {RateGroup::R40, 2, 1000}, 1, 53);
  add_latches(s, {RateGroup::R40, 3, 1000}, 54, 71);
  add_latches(s, {RateGroup::R40, 6, 500}, 80, 87);
  add_latches(s, {RateGroup::R40, 7, 60}, 88, 88);
  add_latches(s, {RateGroup::R40, 7, 3000}, 89, 102);
  add_latches(s, {RateGroup::R40, 8, 100}, 104, 136);
  add_latches(s, {RateGroup::R40, 20, 1000}, 72, 79);
  add_latches(s, {RateGroup::R40, 20, 1100}, 103, 103);

  // End of _R40_TASK_20: the list after every latch, then the horn's
  // automatic acknowledge, the summary and the blink select.
  q = {RateGroup::R40, 20, 5000};
  auto& list = latch_list<AlarmList>(s, q, 2, kAlarms, alm_name, [](int) { return CLOCK; });
  s.wire(list.RST, RESET_PULSE);
  s.wire(list.ACK, "HORN_Z.ZMINUS1_B");
  s.wire(list.CLOCK, CLOCK);

  // The horn is acknowledged by itself ACK_D.DLY_TIME after it sounds.
  auto& ack = s.add<Delay>("ACK_D", q, {"ANY.HORN", 0.2, 0.0});
  s.tunable(ack.DLY_TIME, 0.2, 0.0, 2.0);
  s.wire(s.block<ZMinus1B>("HORN_Z", RateGroup::R40).IN, "ACK_D.DELAY");

  s.add<Not>("ALL_CLEAR", q, {"ANY.LATCH_AE"});
  s.add<BName>("ANY_ALM", q, {"ANY.LATCH_AE"});
  auto& jump = s.add<OneShot>("ANY_HORN_ONE_SHOT", q, {"ANY.HORN", 3.0, 0});
  s.tunable(jump.DLY_TIME, 3.0, 1.0, 60.0);
  s.add<And<2>>("NEW_ALARM", q, {"S_ALARMS.S3.B_NAME", "ANY_HORN_ONE_SHOT.ONE_SHOT"});
  s.add<BName>("JUMP_NEW_ALARM", q, {"NEW_ALARM.AND"});
  s.add<IName>("FIRST_OUT", q, {"ANY.FIRST_ALM"});
  s.add<IntToReal>("FIRSTOUT_A", q, {"FIRST_OUT.I_NAME"});

  // The LED blinks from a new alarm until the delayed reset has ended, and
  // shows steady while alarms stay latched.
  s.add<Latch>("BLNK_LTCH", q, {"ANY.HORN", "RST_DLY.DELAY"});
  s.add<And<3>>("USE_BLNK", q, {"BLNK_LTCH.LATCH", "S_ALARMS.S2.B_NAME", "RESET.RST_NOT.NOT"});
  s.add<BSw>("BLINK", q, {"USE_BLNK.AND", "EN_BLINK.AND", "ANY.LATCH_AE"});

  // _R160_TASK_11, after the blinker: the blink enable, the test and spare
  // conditions, the delayed reset, the alarm LED with its 5 s test, and the
  // Modbus link alarm flags.
  q = {RateGroup::R160, 11, 1600};
  s.add<And<2>>("EN_BLINK", q, {"ANY.LATCH_AE", "F_KEY.BLINK_OFF.ONE_SHOT"});
  settings::boolean(s, q, "S1", false);
  settings::boolean(s, q, "TUNABLE_ALARM", false);
  settings::boolean(s, q, "UNUSED", false);
  s.add<OneShot>("RST_B_OS", q, {"RESET.RST.ONE_SHOT", 1.0, 0});
  auto& rst_dly = s.add<Delay>("RST_DLY", q, {"RST_B_OS.ONE_SHOT", 0.5, 0.0});
  s.tunable(rst_dly.DLY_TIME, 0.5, 0.1, 2.0);
  list_led(s, q, "BLINK.B_SW", "ALARM_LED");

  // A link can deliver commands only while its port is in use, its alarm is
  // not latched and it may write; with none able, ANY_MOD1_ALM.
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    s.add<Not>("PORT" + n + "_NO_WRITE", q, {"MOD.PORT" + n + "_ENBL_WRT.AND"});
    s.add<Or<3>>("LINK" + n + "_ALM_USED", q,
                 {"MOD.NO_PORT" + n + ".NOT", "ANY.SEL_" + std::to_string(45 + k), "PORT" + n + "_NO_WRITE.NOT"});
  }
  s.add<And<3>>("ANY_MOD1_ALM", q, {"LINK1_ALM_USED.OR", "LINK2_ALM_USED.OR", "LINK3_ALM_USED.OR"});
  s.add<Not>("NOT_LNK1_F", q, {"ANY_MOD1_ALM.AND"});
  s.add<OneShot>("LK1_NT_PLS", q, {"NOT_LNK1_F.NOT", 1.0, 0});
}

}  // namespace

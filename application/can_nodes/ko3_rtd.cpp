// RTD node sheet (node 3 of network B): for each of the eight channels the
// node block RTD_n (channel word to a filtered temperature in degrees
// Celsius, with substitute, gain and offset, range latches and faults), the
// channel block CNFG_RTD_n (RTD_CHANNEL) around it, the unit switch RTDn
// (degrees Fahrenheit or Celsius, as the node's unit selection says) and the
// two-level alarm block RTD_n_EVENT that watches the switched temperature;
// and the sensor set-up words that the node receives at its
// (re)initialisation.
#include <string>

#include "application/analog_in/ai_alarm_levels.h"
#include "application/analog_in/rtd_channel.h"
#include "application/can_nodes/ko_node_status.h"
#include "blocks/rtd_node.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* kStatus = "CNFG_CAN2.KO_NODE3_RTD_8C.";
constexpr const char* kUnitF = "CNFG_CAN2.USE_DEG_F.B_NAME";

std::string channel(int n) { return "CNFG_RTD_" + std::to_string(n); }
std::string node_block(int n) { return "KO3_RTD.RTD_" + std::to_string(n); }

// The node block of channel n, fed by its channel block's settings.
void node_rtd(SheetDecl& s, PassSeq& q, int n) {
  const std::string c = "KO3_RTD." + channel(n) + ".";
  auto& b = s.add<KoRtd>("RTD_" + std::to_string(n), q);
  s.tunable(b.LATCH_DLY, 0.2, 0, 10000);
  s.tunable(b.OVRD, false);
  s.wire(b.GAIN, c + "GAIN.A_NAME");
  s.wire(b.OFFSET, c + "OFFSET.A_NAME");
  s.wire(b.RANGE_LO, c + "RANGE_LO.A_NAME");
  s.wire(b.RANGE_HI, c + "RANGE_HI.A_NAME");
  s.wire(b.CH_FILTR, c + "CH_FILTR.A_NAME");
  // The node's state as its 20 ms status block last left it.
  s.wire_direct(b.TIME_OUT, std::string(kStatus) + "COMM_LOST");
  s.wire_direct(b.ACTIVE, std::string(kStatus) + "ACTIVE");
  s.wire_direct(b.NODE_FLT, std::string(kStatus) + "NODE_FLT");
  s.wire(b.RESET, "RESET.RST.ONE_SHOT");
  b.sensor_word = &ko3_rtd_setup_words[2 * (n - 1)];
}

void unit_switch(SheetDecl& s, PassSeq& q, int n) {
  const std::string c = "KO3_RTD." + channel(n) + ".";
  s.add<ASw>("RTD" + std::to_string(n), q, {kUnitF, c + "TEMP_F.A_NAME", c + "TEMP_C.A_NAME"});
}

AlarmWiring event_wiring(int n) {
  const std::string k = std::to_string(n);
  return {.value = "KO3_RTD.RTD" + k + ".A_SW",
          .fault = "KO3_RTD." + channel(n) + ".CHN_FLT_OUT",
          .maximum = "KO3_RTD." + channel(n) + ".RANGE_HI.A_NAME",
          .msg_1 = "KO3_RTD_" + k + " Event1 Message",
          .msg_2 = "KO3_RTD_" + k + " Event2 Message",
          .unit_f = kUnitF};
}

void declare_KO3_RTD(AppDecl& app) {
  using enum AlarmPiece;
  SheetDecl& s = app.sheet("KO3_RTD");

  // _R80_TASK_32 ... 34: channels 1 to 8 in order, each channel's settings
  // just before its node block and its temperatures and unit switch just
  // after; the task functions change inside channels 2 and 6.
  PassSeq q{RateGroup::R80, 32, 5000};
  for (int n = 1; n <= 8; ++n) {
    SheetDecl& c = s.instance(channel(n));
    rtd_channel_settings(c, q);
    if (n == 6) q = {RateGroup::R80, 34, 100};
    node_rtd(s, q, n);
    if (n == 2) q = {RateGroup::R80, 33, 100};
    rtd_channel_temps(c, q, node_block(n));
    unit_switch(s, q, n);
  }

  // _R80_TASK_36 ... 42: each channel's function number and fault, followed
  // by its alarm block, which reads that fault; channel 8's alarm block
  // stands alone in _R80_TASK_42. The level-1 stages of the
  // alarm blocks of channels 6 (from its latch on), 7 and 8 run with the
  // network's lists in _R80_TASK_43.
  static constexpr int kFunctionTask[8] = {36, 36, 37, 38, 39, 40, 41, 41};
  for (int n = 1; n <= 8; ++n) {
    PassSeq fq{RateGroup::R80, kFunctionTask[n - 1], n == 2 || n == 8 ? 200 : 100};
    rtd_channel_function(s.instance(channel(n)), fq, node_block(n));
    if (n == 8) fq = {RateGroup::R80, 42, 100};
    SheetDecl& ev = s.instance("RTD_" + std::to_string(n) + "_EVENT");
    const AlarmWiring w = event_wiring(n);
    if (n <= 5) {
      ai_alarm_levels(ev, fq, w, Shared, Texts);
    } else {
      ai_alarm_levels(ev, fq, w, Shared, Level1Compare);
      if (n == 6) ai_alarm_levels(ev, fq, w, Level1Compare, Level1Latch);
      ai_alarm_levels(ev, fq, w, Level2, Level2Alarm);
    }
    ai_alarm_levels(ev, fq, w, Trip);
  }
  PassSeq late{RateGroup::R80, 43, 20};
  for (int n = 6; n <= 8; ++n) {
    SheetDecl& ev = s.instance("RTD_" + std::to_string(n) + "_EVENT");
    ai_alarm_levels(ev, late, event_wiring(n), n == 6 ? Level1Latch : Level1Compare, Level2);
    ai_alarm_levels(ev, late, event_wiring(n), Level2Alarm, Texts);
  }

  // Display and Modbus values of the channel blocks: channel 4 from
  // _R80_TASK_50 into 51, channels 5 to 7 in 51, channel 8 from 51 into 52,
  // channels 1 to 3 in _R80_TASK_55.
  PassSeq t50{RateGroup::R80, 50, 1000};
  rtd_channel_texts(s.instance(channel(4)), t50, 4, 1, 3);
  PassSeq t51{RateGroup::R80, 51, 100};
  rtd_channel_texts(s.instance(channel(4)), t51, 4, 4, 11);
  for (int n = 5; n <= 7; ++n) rtd_channel_texts(s.instance(channel(n)), t51, n);
  rtd_channel_texts(s.instance(channel(8)), t51, 8, 1, 9);
  PassSeq t52{RateGroup::R80, 52, 400};
  rtd_channel_texts(s.instance(channel(8)), t52, 8, 10, 11);
  PassSeq t55{RateGroup::R80, 55, 100};
  for (int n = 1; n <= 3; ++n) rtd_channel_texts(s.instance(channel(n)), t55, n);

  // The alarm blocks' message texts.
  PassSeq events{RateGroup::R80, 54, 100};
  for (int n = 1; n <= 8; ++n)
    ai_alarm_levels(s.instance("RTD_" + std::to_string(n) + "_EVENT"), events, event_wiring(n), Texts, Trip);

  // _R20_TASK_11, right after network B's network block (whose use flag it
  // reads) and ahead of node 3's status block: the sensor set-up words, rebuilt
  // from the channels' curve and resistance texts (read as the 80 ms group last
  // left them) whenever that status block (re)initialises the node in this pass.
  PassSeq setup{RateGroup::R20, 11, 20};
  auto& words = s.add<RtdSetupWords>("RTD_SETUP", setup);
  s.wire(words.NTW_USED, "CNFG_CAN2.CAN2_NTW1.NTW_USED");
  // The status block's own inputs, as it will find them later in this pass.
  s.wire(words.INIT_PERM, prev(std::string(kStatus) + "INIT_PERM"));
  s.wire(words.INIT_OS, "CNFG_CAN2.KO3_INIT_OS.ONE_SHOT");
  s.wire(words.NODE_STATUS, prev(std::string(kStatus) + "NODE_STATUS"));
  for (int n = 1; n <= 8; ++n) {
    s.wire_direct(words.CURVE[n - 1], "KO3_RTD." + channel(n) + ".CURVE_TYPE.S_MUX_N_1");
    s.wire_direct(words.OHMS[n - 1], "KO3_RTD." + channel(n) + ".OHM_VAL.S_MUX_N_1");
  }
  words.words = ko3_rtd_setup_words;
}

}  // namespace

TC_REGISTER_SHEET(KO3_RTD, "can_nodes", declare_KO3_RTD);

// Sheet CNFG_AI: the eight board analog inputs. Each board input block
// (20 ms) switches its input's loop power, calibrates and maps the current and
// latches high and low currents; the input's channel block then scales,
// filters and configures it. The 160 ms settings: the field-calibration gain
// and offset of each input, copied every pass into the working pins that the
// board input blocks apply.
#include <algorithm>
#include <string>

#include "application/analog_in/ai_channel.h"
#include "application/common/channel_number.h"
#include "application/common/settings.h"
#include "blocks/analog_in.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

using channel_number::two_digits;

void gain_and_offset(SheetDecl& s, PassSeq& q, int n) {
  const std::string ch = two_digits(n);
  auto& gain = s.add<AName>("AI_" + ch + "_GAIN", q);
  s.tunable(gain.IN, 1.0, -2.0, 10.0, {.item = "QT_AI_" + ch + "_GAIN", .write_level = 2});
  auto& offset = s.add<AName>("AI_" + ch + "_OFFSET", q);
  s.tunable(offset.IN, 0.0, -100.0, 100.0, {.item = "QT_AI_" + ch + "_OFFSET", .write_level = 2});
}

// Board input block n and, right after it, the fault step of its channel
// (_R20_TASK_1).
void board_input(SheetDecl& s, int n) {
  const std::string ch = two_digits(n);
  const std::string inst = "AI_" + ch;
  PassSeq q{RateGroup::R20, 1, 100 + 10 * (n - 1)};
  auto& b = s.add<AiVanta>("AI_" + ch + "_VANTA", q);
  b.input = n - 1;
  s.named(b.FAULT);
  s.tunable(b.VAL_4, 4, 0, 25);
  s.tunable(b.VAL_20, 20, 0, 25);
  s.tunable(b.LATCH_DLY, 0, 0, 5000);
  s.tunable(b.LO_SP_MA, 2, 0, 5);
  s.tunable(b.HI_SP_MA, 22, 20, 25);
  s.wire(b.TYPE_SEL, "CNFG_AI." + inst + ".TYPE_SEL.I_NAME");
  s.wire(b.CH_DISAB, "CNFG_AI." + inst + ".CH_DISAB.B_NAME");
  s.wire(b.GAIN, "AI_" + ch + "_GAIN.A_NAME");
  s.wire(b.OFFSET, "AI_" + ch + "_OFFSET.A_NAME");
  s.wire(b.RESET, "ANIN_LOGIC.RST_AI" + ch + ".OR");
  ai_channel_fault(s.instance(inst), q, "CNFG_AI.AI_" + ch + "_VANTA.LATCH_OR");
}

// Channel n's signal path (_R20_TASK_2 ... _R20_TASK_5, two channels each);
// the rate output of channels 2 to 8 is copied later, in _R20_TASK_17.
void board_channel_signal(SheetDecl& s, int n) {
  const std::string ch = two_digits(n);
  SheetDecl& c = s.instance("AI_" + ch);
  PassSeq q{RateGroup::R20, 2 + (n - 1) / 2, 100 + 100 * ((n - 1) % 2)};
  ai_channel_signal(c, q, "CNFG_AI.AI_" + ch + "_VANTA.AI_4_20", n == 1);
  if (n > 1) {
    PassSeq dq{RateGroup::R20, 17, 7000 + 10 * n};
    ai_channel_deriv(c, dq);
  }
}

AiFamily board_family(int n) {
  const std::string ch = two_digits(n);
  return {.cnfg_enbl = "MASTER.IO_LOCK_OR_PWR.B_NAME",
          .sample_pulse = "CALMODE.CFG_SAMPL_OK.B_NAME",
          .wiz_ena = "CNFG_WIZ.WIZARD.B_NAME",
          .wiz_funct = "CNFG_AI.WIZFUN_AI_CH" + std::to_string(n) + ".I_NAME",
          .mask = "AI_MUX.AI" + ch + "_FLTR_MASK.OR"};
}

// Function number of board channel n, steps `first` .. `last`, with the copy
// of the channel's wizard function parameter just before step 5; with
// `enable` the use compare and the enabled flag follow.
void board_function(SheetDecl& s, PassSeq& q, int n, int first, int last, bool enable) {
  SheetDecl& c = s.instance("AI_" + two_digits(n));
  const AiFamily f = board_family(n);
  if (first <= 4) ai_channel_function(c, q, f, first, std::min(last, 4));
  if (first <= 5 && last >= 5) {
    auto& wiz = s.add<IName>("WIZFUN_AI_CH" + std::to_string(n), q);
    s.tunable(wiz.IN, 1, 1, 50, {.write_level = 3});
  }
  if (last >= 5) ai_channel_function(c, q, f, std::max(first, 5), last);
  if (enable) ai_channel_enable(c, q);
}

// Text half of board channel n, the pieces `from` .. `to` at (fn, key).
void board_texts(SheetDecl& s, int n, int fn, int key, AiText from = AiText::LoopPower, AiText to = AiText::End) {
  const std::string ch = two_digits(n);
  PassSeq q{RateGroup::R160, fn, key};
  ai_channel_texts(s.instance("AI_" + ch), q, board_family(n), "AI_" + ch, "AI_" + ch + " Description", true, from,
                   to);
}

// The 160 ms half of the eight channels, where the configuration task
// functions run each piece.
void board_channels_config(SheetDecl& s) {
  // _R160_TASK_3, after the filter mask of input 3 and the wizard switch:
  // channels 1 and 2 with their enabled flags, channel 3 up to its wizard
  // function, channel 4 up to its function number; the control-input check
  // and the other masks follow (AI_MUX, from key 500).
  PassSeq q{RateGroup::R160, 3, 100};
  board_function(s, q, 1, 1, 9, true);
  q = {RateGroup::R160, 3, 200};
  board_function(s, q, 2, 1, 9, true);
  q = {RateGroup::R160, 3, 300};
  board_function(s, q, 3, 1, 5, false);
  q = {RateGroup::R160, 3, 400};
  board_function(s, q, 4, 1, 9, false);
  // _R160_TASK_4: the rest of channel 3, channel 4's enabled flag, channels
  // 5 to 7, the generic-input copy of channel 8.
  q = {RateGroup::R160, 4, 300};
  board_function(s, q, 3, 6, 9, true);
  q = {RateGroup::R160, 4, 400};
  ai_channel_enable(s.instance("AI_04"), q);
  for (int n = 5; n <= 7; ++n) {
    q = {RateGroup::R160, 4, 100 * n};
    board_function(s, q, n, 1, 9, true);
  }
  q = {RateGroup::R160, 4, 800};
  board_function(s, q, 8, 1, 1, false);
  // _R160_TASK_5: the rest of channel 8 with its enabled flag; the unit
  // texts, the range maxima and channel 1's minimum, between the function
  // tables of AI_MUX.
  q = {RateGroup::R160, 5, 100};
  board_function(s, q, 8, 2, 9, true);
  q = {RateGroup::R160, 5, 300};
  for (int n = 1; n <= 8; ++n) ai_channel_unit(s.instance("AI_" + two_digits(n)), q);
  q = {RateGroup::R160, 5, 500};
  for (int n = 1; n <= 8; ++n) ai_channel_max(s.instance("AI_" + two_digits(n)), q);
  q = {RateGroup::R160, 5, 700};
  ai_channel_min(s.instance("AI_01"), q);
  // _R160_TASK_6: the minima of channels 2 to 8, then the Modbus
  // multipliers; _R160_TASK_7: the decimals, ahead of their table.
  q = {RateGroup::R160, 6, 100};
  for (int n = 2; n <= 8; ++n) ai_channel_min(s.instance("AI_" + two_digits(n)), q);
  q = {RateGroup::R160, 6, 500};
  for (int n = 1; n <= 8; ++n) ai_channel_modbus(s.instance("AI_" + two_digits(n)), q);
  q = {RateGroup::R160, 7, 100};
  for (int n = 1; n <= 8; ++n) ai_channel_decimals(s.instance("AI_" + two_digits(n)), q);

  // Text halves, with the node channels' and the discrete and relay
  // channels' halves of the same task functions.
  using enum AiText;
  board_texts(s, 1, 181, 400, LoopPower, FunText);
  board_texts(s, 1, 182, 100, FunText, End);
  board_texts(s, 2, 138, 100);
  board_texts(s, 3, 138, 200, LoopPower, FunText);  // steps 1 to 7 after channel 2 ...
  board_texts(s, 3, 139, 100, FunText, End);        // ... the rest before node input KO4_BI.BI_1
  board_texts(s, 4, 140, 9000, LoopPower, NotGeneric);  // loop power at the end, after KO4_BI.BI_15 ...
  board_texts(s, 4, 141, 100, NotGeneric, End);         // ... the rest before KO4_BI.BI_16
  board_texts(s, 5, 144, 100);
  board_texts(s, 6, 153, 9000, LoopPower, Tag);  // after relay KO5_BO.RELAY_11 ...
  board_texts(s, 6, 154, 10, Tag, End);          // ... tag and type before KO5_BO.RELAY_12
  board_texts(s, 7, 159, 100);
  board_texts(s, 8, 159, 300);
}

TC_SHEET(CNFG_AI, "local_io") {
  for (int n = 1; n <= 8; ++n) {
    board_input(s, n);
    board_channel_signal(s, n);
  }
  board_channels_config(s);
  // _R160_TASK_61, at its end: inputs 1 and 2 and the gain of input 3.
  PassSeq q{RateGroup::R160, 61, 900};
  gain_and_offset(s, q, 1);
  gain_and_offset(s, q, 2);
  settings::real(s, q, "AI_03_GAIN", 1.0, -2.0, 10.0, {.item = "QT_AI_03_GAIN", .write_level = 2});
  // _R160_TASK_62, at its start: the offset of input 3, then inputs 4 to 8.
  q = {RateGroup::R160, 62, 10};
  settings::real(s, q, "AI_03_OFFSET", 0.0, -100.0, 100.0, {.item = "QT_AI_03_OFFSET", .write_level = 2});
  for (int n = 4; n <= 8; ++n) gain_and_offset(s, q, n);
}

}  // namespace

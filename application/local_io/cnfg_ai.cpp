// Sheet CNFG_AI: the eight board analog inputs. Each board input block
// (20 ms) switches its input's loop power, calibrates and maps the current and
// latches high and low currents; the input's channel block then scales,
// filters and configures it. The 160 ms settings: the field-calibration gain
// and offset of each input, copied every pass into the working pins that the
// board input blocks apply.
#include <string>

#include "application/analog_in/ai_channel.h"
#include "blocks/analog_in.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void gain_and_offset(SheetDecl& s, PassSeq& q, int n) {
  const std::string ch = (n < 10 ? "0" : "") + std::to_string(n);
  auto& gain = s.add<AName>("AI_" + ch + "_GAIN", q);
  s.tunable(gain.IN, 1.0, -2.0, 10.0, {.item = "QT_AI_" + ch + "_GAIN", .write_level = 2});
  auto& offset = s.add<AName>("AI_" + ch + "_OFFSET", q);
  s.tunable(offset.IN, 0.0, -100.0, 100.0, {.item = "QT_AI_" + ch + "_OFFSET", .write_level = 2});
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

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

// Channel n's 160 ms half (provisional placement: _R160_TASK_3 ...
// _R160_TASK_6, two channels each).
void board_channel_config(SheetDecl& s, int n) {
  const std::string ch = two_digits(n);
  const std::string wiz = "WIZFUN_AI_CH" + std::to_string(n);
  PassSeq q{RateGroup::R160, 3 + (n - 1) / 2, 100 + 100 * ((n - 1) % 2)};
  AiFamily f{.cnfg_enbl = "MASTER.IO_LOCK_OR_PWR.B_NAME",
             .sample_pulse = "CALMODE.CFG_SAMPL_OK.B_NAME",
             .wiz_ena = "CNFG_WIZ.WIZARD.B_NAME",
             .wiz_funct = "CNFG_AI." + wiz + ".I_NAME",
             .mask = "AI_MUX.AI" + ch + "_FLTR_MASK.OR"};
  ai_channel_config(s.instance("AI_" + ch), q, f, "AI_" + ch, "AI_" + ch + " Description");
}

void declare_CNFG_AI(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_AI");
  for (int n = 1; n <= 8; ++n) {
    board_input(s, n);
    board_channel_signal(s, n);
    board_channel_config(s, n);
  }
  // _R160_TASK_61, at its end: inputs 1 and 2 and the gain of input 3.
  PassSeq q{RateGroup::R160, 61, 900};
  gain_and_offset(s, q, 1);
  gain_and_offset(s, q, 2);
  auto& gain3 = s.add<AName>("AI_03_GAIN", q);
  s.tunable(gain3.IN, 1.0, -2.0, 10.0, {.item = "QT_AI_03_GAIN", .write_level = 2});
  // _R160_TASK_62, at its start: the offset of input 3, then inputs 4 to 8.
  q = {RateGroup::R160, 62, 10};
  auto& offset3 = s.add<AName>("AI_03_OFFSET", q);
  s.tunable(offset3.IN, 0.0, -100.0, 100.0, {.item = "QT_AI_03_OFFSET", .write_level = 2});
  for (int n = 4; n <= 8; ++n) gain_and_offset(s, q, n);
}

}  // namespace

TC_REGISTER_SHEET(CNFG_AI, "local_io", declare_CNFG_AI);

// Sheet CNFG_AO: the six board analog-output channels AO_01 .. AO_06 and their
// board output blocks AO_01_VANTA .. AO_06_VANTA.
// - 10 ms: each channel's fast half (selected value, scaling, clamp, forcing)
//   and right after it the output block of the same number, which trims,
//   limits and hands the current to the board driver and computes the output
//   counts the I/O gather writes; then the channel's readback fault and the
//   display copies. Output 1 runs in _R10_TASK_17/18, outputs 2 and 3 in
//   _R10_TASK_24, output 4 in _R10_TASK_24/25, outputs 5 and 6 in _R10_TASK_25;
//   the function switch and the value copy end the pass (_R10_TASK_36/37).
// - 160 ms: the settings of the outputs (gains, offsets, the wizard's function
//   choices, the common forcing rate) in _R160_TASK_63; each channel's
//   function number in _R160_TASK_2 (AO_01) or _R160_TASK_13 (AO_02 .. AO_06),
//   and each channel's configuration and forcing half over two consecutive
//   task functions from _R160_TASK_159 on.
#include <string>

#include "application/analog_out/ao_channel.h"
#include "application/common/channel_number.h"
#include "blocks/ao_channel.h"
#include "blocks/names.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

constexpr const char* kList = "AO_MUX.SEL_OUTS.LIST_";

using channel_number::two_digits;

// The output block of output n, placed right after the channel's output.
void output_block(SheetDecl& s, PassSeq& q, int n) {
  const std::string ao = "AO_" + two_digits(n);
  auto& out = s.block<BoardAoOut>(ao + "_VANTA", q);
  out.channel = n - 1;
  s.wire(out.MA, "CNFG_AO." + ao + ".MA_SIGNAL.A_NAME");
  s.wire(out.GAIN, ao + "_GAIN.A_NAME");
  s.wire(out.OFFSET, ao + "_OFFSET.A_NAME");
  s.tunable(out.SD, false);
  s.tunable(out.MIN_CUR, 2, 2, 3);
  s.tunable(out.MAX_CUR, 22, 20, 25);
}

// The display copies of output n.
void display_copies(SheetDecl& s, PassSeq& q, int n) {
  const std::string ao = "AO_" + two_digits(n);
  s.add<AName>(ao + "_MA", q, {ao + "_VANTA.DISPLAY"});
  s.add<AName>(ao + "_RDBK", q, {ao + "_VANTA.RDBK_RET"});
}

// The channel's readback fault, then its sheet copies.
void fault(SheetDecl& s, SheetDecl& ch, PassSeq& q, int n, bool with_source) {
  const std::string ao = "AO_" + two_digits(n);
  ao_fast_fault(ch, q, "CNFG_AO." + ao + "_VANTA.RB_RET_FLT");
  s.add<BName>(ao + "_RDBK_FLT", q, {"CNFG_AO." + ao + ".DBK_FLT.B_NAME"});
  if (with_source) s.add<BName>(ao + "_SRC_FLT", q, {ao + "_VANTA.RB_SRC_FLT"});
}

// Steps 5 and 6 of the channel and the output block; outputs 2 .. 6 go on with
// the display copies and the readback fault.
void force_and_output(SheetDecl& s, PassSeq& q, int n) {
  SheetDecl& ch = s.instance("AO_" + two_digits(n));
  ao_fast_force(ch, q, 1000.0);
  output_block(s, q, n);
  if (n == 1) {
    fault(s, ch, q, n, false);
    return;
  }
  display_copies(s, q, n);
  fault(s, ch, q, n, true);
}

AoChannelWiring board_wiring(int n) {
  return {.cnfg_enable = "MASTER.IO_LOCK_OR_PWR.B_NAME",
          .sample_pulse = "CALMODE.CFG_SAMPL_OK.B_NAME",
          .force_inhibit = "CALMODE.NOTCALMODE.B_NAME",
          .wiz_enable = "CNFG_WIZ.WIZARD.B_NAME",
          .wiz_funct = "CNFG_AO.WIZFUN_AO_CH" + std::to_string(n) + ".I_NAME",
          .tag = "AO " + two_digits(n),
          .readback_enabled = true};
}

TC_SHEET(CNFG_AO, "analog_out") {
  const auto ch = [&](int n) -> SheetDecl& { return s.instance("AO_" + two_digits(n)); };

  // 10 ms. Output 1: steps 1-4 in _R10_TASK_17; the rest first in _R10_TASK_18.
  PassSeq q{RateGroup::R10, 17, 100};
  ao_fast_select(ch(1), q, kList);
  q = {RateGroup::R10, 18, 10};
  force_and_output(s, q, 1);
  // _R10_TASK_24: output 1's display copies, outputs 2 and 3, output 4's head.
  q = {RateGroup::R10, 24, 2000};
  display_copies(s, q, 1);
  s.add<BName>("AO_01_SRC_FLT", q, {"AO_01_VANTA.RB_SRC_FLT"});
  for (int n : {2, 3}) {
    ao_fast_select(ch(n), q, kList);
    force_and_output(s, q, n);
  }
  ao_fast_select(ch(4), q, kList);
  // _R10_TASK_25: output 4's rest, outputs 5 and 6.
  q = {RateGroup::R10, 25, 1000};
  force_and_output(s, q, 4);
  for (int n : {5, 6}) {
    ao_fast_select(ch(n), q, kList);
    force_and_output(s, q, n);
  }
  // End of the pass: function switch and value copy, channels 1 to 4, then 5 and 6.
  q = {RateGroup::R10, 36, 400};
  for (int n = 1; n <= 4; ++n) ao_fast_end(ch(n), q, q);
  q = {RateGroup::R10, 37, 100};
  for (int n : {5, 6}) ao_fast_end(ch(n), q, q);

  // _R160_TASK_2, after the sample pulse and before the actuator-driver decode:
  // output 1's function number.
  q = {RateGroup::R160, 2, 300};
  ao_function(ch(1), q, board_wiring(1), true);
  // _R160_TASK_13, first: the function numbers of outputs 2 to 6.
  q = {RateGroup::R160, 13, 100};
  for (int n = 2; n <= 6; ++n) ao_function(ch(n), q, board_wiring(n), true);

  // _R160_TASK_63, first: the working copies, then the clamped forcing rate.
  q = {RateGroup::R160, 63, 100};
  for (int n = 1; n <= 6; ++n) {
    const std::string ao = "AO_" + two_digits(n);
    auto& gain = s.add<AName>(ao + "_GAIN", q);
    s.tunable(gain.IN, 1.0, 0.0, 2.0, {.item = "QT_" + ao + "_GAIN", .write_level = 2});
    auto& offset = s.add<AName>(ao + "_OFFSET", q);
    s.tunable(offset.IN, 0.0, -20.0, 20.0, {.item = "QT_" + ao + "_OFFSET", .write_level = 2});
  }
  for (int n = 1; n <= 6; ++n) {
    auto& wiz = s.add<IName>("WIZFUN_AO_CH" + std::to_string(n), q);
    s.tunable(wiz.IN, 1, 1, 55);
  }
  auto& rate = s.add<SampledTune>("AO_FORCE_RATE", q);
  s.tunable(rate.TUNE, 1.0, 0.1, 100.0, {.item = "QT_AO_FORCE_RATE"});
  s.tunable(rate.ENBL_ENTER, true);
  s.preset(rate.LO_LIM, 0.1);
  s.preset(rate.HI_LIM, 100.0);

  // _R160_TASK_159 .. _R160_TASK_165: each channel's half over two task
  // functions, split at the block named; the second piece of one channel
  // precedes the first piece of the next in their shared task function.
  const char* split[] = {"FRC_ENBL", "GOTO_VAL_SAMP", "FDBK", "FORCE_RATE", "RST_FRC", "NO_MOM_LWR"};
  for (int n = 1; n <= 6; ++n) {
    PassSeq first{RateGroup::R160, 158 + n, 500};
    PassSeq second{RateGroup::R160, 159 + n, 100};
    ao_slow_half(ch(n), first, second, split[n - 1], board_wiring(n), false);
  }
}

}  // namespace

// Sheet CNFG_BI, the board's twenty contact inputs: one board input block per
// input (BI_01_VANTA ... BI_20_VANTA, 10 ms), the emergency-stop signal of
// input 1 (ESD_BI01), the function selection of input 1 and the wizard
// functions of the board channels (160 ms).
//
// Input n (2 ... 20) runs right before the fast half of its channel block
// CNFG_BI.BI_nn, in the channel's task function: inputs 2 to 5 in _R10_TASK_2,
// 6 to 17 in _R10_TASK_3, 18 to 20 in _R10_TASK_4; the keys leave room for the
// channel's fast half after each. Its captures are enabled by the channel's
// time-stamp range flag. Input 1 has no channel: it always captures and runs
// late in _R10_TASK_4, after the contact multiplexer and the clock, followed
// by the emergency-stop signal.
#pragma once
#include <string>

#include "application/common/channel_number.h"
#include "application/common/sampled_int.h"
#include "application/discrete_in/cnfg_bi_channels.h"
#include "blocks/board_discrete.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/tunables.h"
#include "executive/declare.h"

namespace cnfg_bi_board {

using channel_number::two_digits;

// The time-stamp re-arm: the common reset pulse, as the reset sheet copies it.
inline constexpr const char* kTsReset = "RESET.TS_RESET.B_NAME";

// Task function of the fast half of board input n (2 ... 20) and the key of
// its board input block there.
// Keys 100 apart: _R10_TASK_2 1000 ... 1300 (inputs 2 ... 5, after the speed
// selection of MPU); _R10_TASK_3 200 ... 1300 (inputs 6 ... 17; the rest of
// input 5's fast half goes before them); _R10_TASK_4 100 ... 300 (inputs 18 ...
// 20).
inline PassSeq input_seq(int n) {
  if (n <= 5) return {RateGroup::R10, 2, 1000 + 100 * (n - 2)};
  if (n <= 17) return {RateGroup::R10, 3, 100 * (n - 4)};
  return {RateGroup::R10, 4, 100 * (n - 17)};
}

// Key in _R10_TASK_3 of the rest of input 5's fast half (BI_ACTIV and
// BI_SIGNAL), ahead of input 6.
inline constexpr int kInput5Rest = 100;

inline void declare(SheetDecl& s) {
  for (int n = 2; n <= 20; ++n) {
    const std::string nn = two_digits(n);
    PassSeq q = input_seq(n);
    auto& in = s.add<BoardDiscreteIn>("BI_" + nn + "_VANTA", q,
                                      {kTsReset, "CNFG_BI.BI_" + nn + ".DI_TS_FUNC_RANGE_AND"});
    in.input = n - 1;
  }

  // Input 1, after the contact multiplexer and the clock (VANTAT92_IO.RTC, key
  // 3011), before the trip edge times of BI_MUX (key 3200 on).
  PassSeq q{RateGroup::R10, 4, 3100};
  auto& in1 = s.add<BoardDiscreteIn>("BI_01_VANTA", q, {kTsReset});
  in1.input = 0;
  in1.gated = false;
  // With the invert off, an input that is off demands the emergency stop.
  s.add<Xor<2>>("BI01_ACTIV", q, {"BI_01_VANTA.BI_NOT", "INVRT_OR_SIM.OR"});
  s.add<BName>("ESD_BI01", q, {"BI01_ACTIV.XOR"});

  // Wizard functions of the board channels, each right before the wizard
  // step of its channel block CNFG_BI.BI_nn.
  for (int n = 2; n <= 20; ++n) {
    PassSeq wq{RateGroup::R160, cnfg_bi_channels::sampling_task(n, BiBlock::WizFunct),
               cnfg_bi_channels::wizard_key(n)};
    auto& wiz = s.add<IName>("WIZFUN_BI_CH" + two_digits(n), wq);
    s.tunable(wiz.IN, n == 2 ? 2 : n == 3 ? 3 : 1, 1, 100, {.write_level = 3});
  }

  // Function of input 1: 0 = emergency stop, 1 = not used; taken only at a
  // sample pulse while the I/O is locked.
  // _R160_TASK_19, after the sampling of the board channels (input 20 ends at
  // key 7005) and before the function-used list of BI_MUX (key 8000).
  PassSeq fq{RateGroup::R160, 19, 7500};
  auto& funct = s.add<IName>("BI_FUNCT", fq);
  s.tunable(funct.IN, 1, 0, 1, {.item = "BI01_FUNCT"});
  s.enumeration(funct.IN, {"BI01_FUNCT_Enum", {{0, "Emergency Stop"}, {1, "Not Used"}}, "ESD Trip"});
  settings::sampled_int(s, fq, "BI01_FUNCTION", 1, 0, 1, {}, "MASTER.IO_LOCK_OR_PWR.B_NAME",
                        {.lo = -10000000, .hi = 10000000, .load = "CALMODE.CFG_SAMPL_OK.B_NAME",
                         .value = "BI_FUNCT.I_NAME"});
  s.add<ICompare>("BI01_USED", fq, {"BI01_FUNCTION.SAMP_ITUNE", 1});
}

}  // namespace cnfg_bi_board
